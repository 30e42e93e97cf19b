/*
 * Parses ini text in one pass into a list of sections, each with its entries in file order, and
 * answers lookups by scanning those lists. Repeated sections and keys are all stored; the lookups,
 * not the parser, decide that the first one counts. Names keep their original spelling, since case
 * is ignored only when they are compared.
 */
#include "platform/ini_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace corvant::platform {
namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Needs two characters so that a lone quote is not taken as both opening and closing. Runs after
// Trim, so blanks inside the quotes survive.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Folds only A to Z, independent of the locale; other bytes, such as accented letters, must match
// exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a line end leaves end at npos; the text is then emptied, which ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // For "[Main]" the bracket is at 5, so 4 characters from position 1 give "Main". Without a
      // closing bracket the rest of the line is the name, and text after the bracket is ignored.
      const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      ini.sections_.push_back(Section{std::string(name), {}});
      // A push_back may move the sections, so the pointer is taken anew after each one; nothing
      // else grows the vector while it is in use.
      current = &ini.sections_.back();
      continue;
    }
    if (current == nullptr) continue;  // lines before the first section belong to none
    const std::size_t eq = line.find('=');
    // Without '=' the whole line becomes a key with an empty value. Only the first '=' splits, so
    // "a=b=c" gives key "a" and value "b=c".
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(eq + 1));
    current->entries.push_back(Entry{std::string(key), Unquote(value)});
  }
  return ini;
}

std::optional<IniFile> IniFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string lives until Parse returns, and the entries hold copies, so no view
  // outlives it.
  return Parse(text.str());
}

// Repeated sections are not merged: Get and Keys see only the entries of the first one with the
// name.
const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const Section& s : sections_) {
    if (EqualsNoCase(s.name, section)) return &s;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (s == nullptr) return std::nullopt;
  for (const Entry& e : s->entries) {
    if (EqualsNoCase(e.key, key)) return e.value;
  }
  return std::nullopt;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = Find(section);
  if (s == nullptr) return keys;
  for (const Entry& e : s->entries) {
    // Duplicates are compared without case and the first spelling is kept: "Path" followed by
    // "PATH" lists "Path" alone.
    bool seen = false;
    for (const std::string& k : keys) seen = seen || EqualsNoCase(k, e.key);
    if (!seen) keys.push_back(e.key);
  }
  return keys;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualsNoCase(n, s.name);
    if (!seen) names.push_back(s.name);
  }
  return names;
}

}  // namespace corvant::platform
