// A reader for Windows-style ini files: "[Section]" headers and "Key=Value" lines.
// Sections and keys match without regard to case; the first match wins, as with the
// Windows profile functions. Blanks around names and values are dropped, and a value
// wholly enclosed in matching quotes loses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvant::platform {

class IniFile {
 public:
  // Parses the text of a file (CR LF or LF line ends; ';' and '#' start comment lines).
  static IniFile Parse(std::string_view text);
  // Reads and parses a file; nothing when it cannot be read.
  static std::optional<IniFile> Load(const std::string& path);

  // The value of key in section, or nothing when either is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // The keys of a section in file order (duplicates dropped), empty when it is missing.
  std::vector<std::string> Keys(std::string_view section) const;
  std::vector<std::string> Sections() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(std::string_view section) const;
  std::vector<Section> sections_;
};

// ASCII comparison without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace corvant::platform
