// Profile strings with the semantics of the Windows private-profile functions.
//
// A file given as a bare name ("QNWODBC.INI", "VORN.INI") is the copy in the configuration
// directory: the Windows directory on Windows; on Linux the directory named by the
// environment variable CORVANT_CONFIG_DIR, else /etc/corvant, with the file name matched
// without regard to case. A file given with a directory is used as it stands (its name,
// too, matched without regard to case on Linux).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvant::platform {

// The directory that holds the configuration files named by bare name.
std::string ConfigDirectory();

// The path a profile file name stands for (see above). On Linux an existing file whose
// name differs only in case is preferred over the exact name.
std::string ResolveProfileFile(const std::string& file);

// Like GetPrivateProfileString: the value of key in section, else the default with its
// trailing blanks removed; at most bufferSize - 1 characters (a buffer of bufferSize bytes
// holds the text and its NUL), so a buffer size of 0 gives an empty text.
std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize, const std::string& file);

// Like GetPrivateProfileInt: the leading integer of the value (decimal, or hexadecimal
// after "0x", with an optional sign); the default when the key is missing or empty;
// 0 when the value does not start with a number.
int ProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& file);

}  // namespace corvant::platform
