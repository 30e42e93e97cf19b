// The logon cipher as the writer uses it: passwords stored in ACCESS.DTA and the company
// record are enciphered exactly as the driver enciphers the password it is given at logon.
#pragma once

#include <string>

#include "company_writer/company_builder.h"

namespace corvant {

// A cipher with the key (64 hexadecimal digits) and initialisation vector (32 hexadecimal
// digits) of the installation. WriterError when the values are malformed.
PasswordCipher MakeLogonCipher(std::string keyHex, std::string ivHex);

}  // namespace corvant
