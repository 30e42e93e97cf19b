/*
 * Turns a key and an initialisation vector into a reusable function that enciphers passwords.
 */
#include "company_writer/password_cipher.h"

#include "company_writer/writer_error.h"
#include "connect/logon_cipher.h"

namespace corvant {

PasswordCipher MakeLogonCipher(std::string keyHex, std::string ivHex) {
  CipherSettings settings;
  settings.key = std::move(keyHex);
  settings.iv = std::move(ivHex);
  // A trial run, so that malformed settings are refused here and not at the first real password.
  if (!EncipherPassword(settings, "x")) {
    throw WriterError("the cipher key must be 64 and the IV 32 hexadecimal digits");
  }
  return [settings](std::string_view password) -> std::string {
    auto stored = EncipherPassword(settings, password);
    if (!stored) throw WriterError("the password could not be enciphered");
    return *stored;
  };
}

}  // namespace corvant
