// The password cipher of logon. The application stores passwords enciphered; the driver
// never deciphers them but enciphers the password it is given and compares the texts.
// Its four values are settings of the installation (the driver's section of ODBCINST.INI,
// on Windows the driver's registry entry), never part of the code:
//   LogonCipherKey        32 bytes as 64 hexadecimal digits
//   LogonCipherIV         32 hexadecimal digits
//   LogonCipherClass      the cipher component's class id (Windows)
//   LogonCipherInterface  the id of its cipher interface (Windows)
// On Linux the cipher is AES-256-CBC with PKCS#7 padding, shown as upper-case hexadecimal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvant {

class SettingsSource;

struct CipherSettings {
  std::string key;          // LogonCipherKey
  std::string iv;           // LogonCipherIV
  std::string classId;      // LogonCipherClass
  std::string interfaceId;  // LogonCipherInterface

  // True when there is a key to encipher with (on Windows also a component to call).
  bool Configured() const;
};

// Reads the four values from the driver's section of ODBCINST.INI: the first section with a
// key among the one named driverName (the connection string's Driver), the one the data
// source's Driver key names and the one its entry of "ODBC Data Sources" names. A driver
// named only by a path finds the listed section whose Driver is this very library.
CipherSettings ReadCipherSettings(const SettingsSource& settings, std::string_view driverName,
                                  std::string_view dataSourceName = {});

// The section of ODBC.INI that lists the data sources, each with its driver's name.
inline constexpr std::string_view kDataSourceList = "ODBC Data Sources";

// The stored form of a password: empty for an empty password; nothing when it cannot be
// enciphered (no key configured, a malformed key or IV, the component failed).
std::optional<std::string> EncipherPassword(const CipherSettings& settings, std::string_view plain);

// True when the entered password enciphers to the stored text (compared without regard to
// case). An empty stored text accepts only an empty password; without a configured cipher
// nothing else is accepted.
bool PasswordMatches(const CipherSettings& settings, std::string_view entered, std::string_view stored);

}  // namespace corvant
