// Where a connection's settings come from: the data source's section of ODBC.INI and the
// driver's section of ODBCINST.INI (both through the ODBC installer library), and the
// accounting application's settings files. Connect code reads through this interface so
// that tests can hand it settings of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvant {

class SettingsSource {
 public:
  virtual ~SettingsSource() = default;

  // A key of the data source's section of ODBC.INI; empty when missing.
  virtual std::string DataSourceValue(std::string_view dsn, std::string_view key) const = 0;
  // A key of a driver's section of ODBCINST.INI; empty when missing.
  virtual std::string DriverValue(std::string_view driver, std::string_view key) const = 0;
  // The driver sections ODBCINST.INI lists.
  virtual std::vector<std::string> DriverSections() const = 0;
  // A key of an application settings file as the profile-string functions read it: the
  // default when the key (or the file) is missing, at most bufferSize - 1 characters.
  virtual std::string AppString(std::string_view file, std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t bufferSize) const = 0;
  virtual int AppInt(std::string_view file, std::string_view section, std::string_view key,
                     int defaultValue) const = 0;
  // Full path of the driver library itself; empty when unknown.
  virtual std::string DriverModulePath() const = 0;
};

// The settings of the installation: the ODBC installer library, the configuration
// directory and the driver module.
const SettingsSource& SystemSettings();

// The application's settings file with the ledger texts, and the file with NetMessages.
std::string AppSettingsFile();
inline constexpr std::string_view kNetMessagesFile = "VORN.INI";

}  // namespace corvant
