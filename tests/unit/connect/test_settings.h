// Settings held in memory, for connect tests that must not touch the installation's files.
#pragma once

#include <map>
#include <string>

#include "connect/settings_source.h"
#include "platform/ini_file.h"

namespace corvant {

// Tests fill the public maps directly. The maps order their keys by exact case, so lookups walk
// them and compare without regard to case instead of calling find.
class TestSettings final : public SettingsSource {
 public:
  using Section = std::map<std::string, std::string>;
  std::map<std::string, Section> dataSources;                 // by DSN
  std::map<std::string, Section> drivers;                     // by driver section
  std::map<std::string, std::map<std::string, Section>> apps;  // file -> section -> keys
  std::string modulePath = "/test/libcorvantodbc.so";
  bool listsSections = true;  // false: an installer that cannot list them (Wine's)

  // A missing section, a missing key and an empty value all come back as "".
  std::string DataSourceValue(std::string_view dsn, std::string_view key) const override {
    return Lookup(dataSources, dsn, key).value_or("");
  }
  std::string DriverValue(std::string_view driver, std::string_view key) const override {
    return Lookup(drivers, driver, key).value_or("");
  }
  // With listsSections off the list is empty, yet DriverValue still answers for a section asked
  // for by name.
  std::vector<std::string> DriverSections() const override {
    std::vector<std::string> names;
    if (!listsSections) return names;
    for (const auto& [name, section] : drivers) names.push_back(name);
    return names;
  }
  // The result holds at most bufferSize - 1 characters, as if a terminator had to fit, and the
  // default is cut in the same way.
  std::string AppString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) const override {
    std::string value(defaultValue);
    for (const auto& [name, sections] : apps) {
      if (platform::EqualsNoCase(name, file)) value = Lookup(sections, section, key).value_or(value);
    }
    // Tested before the subtraction below, which would wrap for an unsigned zero.
    if (bufferSize == 0) return {};
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
  }
  // Only an empty or missing text gives the default. A text that does not start with a number
  // gives 0 through atoi.
  int AppInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue) const override {
    const std::string text = AppString(file, section, key, "", 64);
    return text.empty() ? defaultValue : std::atoi(text.c_str());
  }
  std::string DriverModulePath() const override { return modulePath; }

 private:
  // A section that matches but lacks the key does not end the search, so another whose name
  // differs only in case can still supply it.
  static std::optional<std::string> Lookup(const std::map<std::string, Section>& sections, std::string_view name,
                                           std::string_view key) {
    for (const auto& [sectionName, section] : sections) {
      if (!platform::EqualsNoCase(sectionName, name)) continue;
      for (const auto& [k, v] : section) {
        if (platform::EqualsNoCase(k, key)) return v;
      }
    }
    return std::nullopt;
  }
};

}  // namespace corvant
