// Comparing passwords and finding the cipher settings of the installation.
#include "connect/logon_cipher.h"

#include <algorithm>
#include <cctype>

#include "connect/settings_source.h"
#include "platform/ini_file.h"

namespace corvant {
namespace {

// The file name alone, for comparing a configured Driver path with this library's path.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

CipherSettings ReadSection(const SettingsSource& settings, std::string_view section) {
  CipherSettings cipher;
  cipher.key = settings.DriverValue(section, "LogonCipherKey");
  cipher.iv = settings.DriverValue(section, "LogonCipherIV");
  cipher.classId = settings.DriverValue(section, "LogonCipherClass");
  cipher.interfaceId = settings.DriverValue(section, "LogonCipherInterface");
  return cipher;
}

bool NamesThisLibrary(const SettingsSource& settings, std::string_view section, std::string_view module) {
  for (std::string_view key : {"Driver", "Driver64"}) {
    const std::string driver = settings.DriverValue(section, key);
    if (driver.empty()) continue;
    if (driver == module) return true;
    // A bare file name in the entry is looked up by the loader's search path.
    if (driver.find_first_of("/\\") == std::string::npos && driver == BaseName(module)) return true;
  }
  return false;
}

}  // namespace

CipherSettings ReadCipherSettings(const SettingsSource& settings, std::string_view driverName,
                                  std::string_view dataSourceName) {
  // Driver names arrive as given in a connection string, perhaps still braced.
  if (driverName.size() >= 2 && driverName.front() == '{' && driverName.back() == '}') {
    driverName = driverName.substr(1, driverName.size() - 2);
  }
  // The sections that may be the driver's, most specific first: the driver the connection
  // names, the data source's Driver key (a section name under unixODBC), and the driver the
  // data source list gives for the data source (Windows keeps the library's path in Driver).
  std::vector<std::string> names{std::string(driverName)};
  if (!dataSourceName.empty()) {
    names.push_back(settings.DataSourceValue(dataSourceName, "Driver"));
    names.push_back(settings.DataSourceValue(kDataSourceList, dataSourceName));
  }
  bool namedByPath = true;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    CipherSettings cipher = ReadSection(settings, name);
    if (!cipher.key.empty()) return cipher;
    namedByPath = namedByPath && name.find_first_of("/\\") != std::string::npos;
  }
  // A driver named only by its library's path (or not at all) has no section of that name:
  // the section whose Driver is this library is looked for among the listed sections.
  // Installers that cannot list sections give none, and the cipher is then not configured.
  const std::string module = settings.DriverModulePath();
  if (!namedByPath || module.empty()) return {};
  for (const auto& section : settings.DriverSections()) {
    if (NamesThisLibrary(settings, section, module)) return ReadSection(settings, section);
  }
  return {};
}

bool PasswordMatches(const CipherSettings& settings, std::string_view entered, std::string_view stored) {
  if (entered.empty() && stored.empty()) return true;
  // An empty password enciphers to an empty text, and a real cipher never gives one.
  if (entered.empty() || stored.empty()) return false;
  const std::optional<std::string> enciphered = EncipherPassword(settings, entered);
  if (!enciphered || enciphered->empty()) return false;
  return platform::EqualsNoCase(*enciphered, stored);
}

}  // namespace corvant
