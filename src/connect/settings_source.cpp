// The installation's settings through the ODBC installer library and the platform's
// profile-string files.
#include "connect/settings_source.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <odbcinst.h>

#include <array>
#include <mutex>

#include "platform/module.h"
#include "platform/profile.h"

namespace corvant {
namespace {

// The size includes the terminating NUL, so a single value has room for at most 1023 characters.
constexpr std::size_t kValueBuffer = 1024;

// unixODBC's installer library builds file names in static buffers: connections on
// different threads take turns with it.
std::mutex& InstallerLock() {
  static std::mutex lock;
  return lock;
}

// Shared lookup behind DataSourceValue and DriverValue. Each call reads into its own buffer, and
// the lock is held until the text has been copied into the returned string.
std::string InstallerString(const char* section, const char* key, const char* file) {
  std::array<char, kValueBuffer> buffer{};
  const std::lock_guard<std::mutex> hold(InstallerLock());
  // The default is an empty text, so a missing key and a key without a value look the same to
  // callers.
  const int length = SQLGetPrivateProfileString(section, key, "", buffer.data(),
                                                 static_cast<int>(buffer.size()), file);
  if (length <= 0) return {};
  // The text is taken up to its first NUL; the returned length only decides between empty and not
  // empty.
  return std::string(buffer.data());
}

class InstalledSettings final : public SettingsSource {
 public:
  std::string DataSourceValue(std::string_view dsn, std::string_view key) const override {
    // An empty data source name is answered here, without taking the lock or calling the installer
    // library.
    if (dsn.empty()) return {};
    // A string_view need not end in a NUL, so both names are copied into strings; these
    // temporaries live until the call returns.
    return InstallerString(std::string(dsn).c_str(), std::string(key).c_str(), "ODBC.INI");
  }

  std::string DriverValue(std::string_view driver, std::string_view key) const override {
    if (driver.empty()) return {};
    return InstallerString(std::string(driver).c_str(), std::string(key).c_str(), "ODBCINST.INI");
  }

  std::vector<std::string> DriverSections() const override {
    // A null section lists the sections, each ended by a NUL, the list by two.
    std::array<char, 8192> buffer{};
    int length = 0;
    {
      const std::lock_guard<std::mutex> hold(InstallerLock());
      length = SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), static_cast<int>(buffer.size()),
                                          "ODBCINST.INI");
    }
    std::vector<std::string> sections;
    std::size_t pos = 0;
    // A negative length is turned into 0 before it is used as a size, since the cast would
    // otherwise make it huge.
    const std::size_t end = length > 0 ? static_cast<std::size_t>(length) : 0;
    // An empty name ends the list, as do the reported length and the end of the buffer. With the
    // bytes A, NUL, B, C, NUL, NUL the names start at 0 and 2, and position 5 ends the loop.
    while (pos < end && pos < buffer.size() && buffer[pos] != '\0') {
      std::string name(buffer.data() + pos);
      // The step past the name and its NUL has to come before the move below, which leaves the
      // size of name unspecified.
      pos += name.size() + 1;
      sections.push_back(std::move(name));
    }
    return sections;
  }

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
