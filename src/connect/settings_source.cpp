// The installation's settings through the ODBC installer library and the platform's
// profile-string files.
#include "connect/settings_source.h"

#include "platform/installer.h"
#include "platform/module.h"
#include "platform/profile.h"

namespace corvant {
namespace {

class InstalledSettings final : public SettingsSource {
 public:
  std::string DataSourceValue(std::string_view dsn, std::string_view key) const override {
    if (dsn.empty()) return {};
    return platform::InstallerProfileString(dsn, key, "ODBC.INI");
  }

  std::string DriverValue(std::string_view driver, std::string_view key) const override {
    if (driver.empty()) return {};
    return platform::InstallerProfileString(driver, key, "ODBCINST.INI");
  }

  std::vector<std::string> DriverSections() const override { return platform::InstallerSections("ODBCINST.INI"); }

  std::string AppString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) const override {
    return platform::ProfileString(section, key, defaultValue, bufferSize, std::string(file));
  }

  int AppInt(std::string_view file, std::string_view section, std::string_view key,
             int defaultValue) const override {
    return platform::ProfileInt(section, key, defaultValue, std::string(file));
  }

  std::string DriverModulePath() const override { return platform::ModuleFileName(); }
};

}  // namespace

const SettingsSource& SystemSettings() {
  // Built on the first call, which the language makes safe across threads, and kept until the
  // program ends, so callers may hold on to the reference.
  static const InstalledSettings settings;
  return settings;
}

std::string AppSettingsFile() {
#ifdef _WIN32
  return "c:\\documents and settings\\all users\\application data\\vorn\\accounts\\vorn.ini";
#else
  // The configuration directory's VORN.INI carries the ledger texts as well.
  return "VORN.INI";
#endif
}

}  // namespace corvant
