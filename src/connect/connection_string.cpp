// Splitting and building connection strings.
#include "connect/connection_string.h"

#include "connect/connect_settings.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>

namespace corvant {
namespace {

// Indexed by ConnKey, so the order must match that enum. Each entry must end in "=", because
// KeyIndex cuts off the last character before comparing.
constexpr std::array<std::string_view, kConnKeyCount> kKeywords = {
    "Driver=", "DSN=", "UID=", "PWD=", "DIR=", "UFID=", "AGEDDATE=", "BFCFDATE=", "PYMTDATE=",
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The size test comes first because std::equal takes its length from a alone and would read past a
// shorter b. The casts matter because toupper is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The key a keyword names, or kConnKeyCount when it is none of the nine.
std::size_t KeyIndex(std::string_view keyword) {
  for (std::size_t i = 0; i < kConnKeyCount; ++i) {
    std::string_view known = kKeywords[i];
    known.remove_suffix(1);  // the "="
    if (EqualsNoCase(keyword, known)) return i;
  }
  return kConnKeyCount;
}

// A value needs braces if the splitter would otherwise end it early or take its start for an
// opening brace. The blank counts because the splitter skips blanks when it looks for that brace.
bool NeedsBraces(std::string_view value) {
  return value.find_first_of(";}") != std::string_view::npos ||
         (!value.empty() && (value.front() == '{' || IsBlank(value.front())));
}

// Doubles each closing brace so that the splitter reads it back as one: a;b}c becomes {a;b}}c}.
std::string Braced(std::string_view value) {
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  out += '}';
  return out;
}

}  // namespace

std::string_view ConnKeyword(ConnKey key) { return kKeywords[static_cast<std::size_t>(key)]; }

std::vector<ConnAttribute> SplitConnectionString(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<ConnAttribute> attributes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ConnAttribute attribute{};
    attribute.begin = pos;
    const std::size_t equals = text.find_first_of("=;", pos);
    if (equals == std::string_view::npos || text[equals] == ';') {
      // A bare word up to the next ";".
      const std::size_t stop = equals == std::string_view::npos ? text.size() : equals;
      attribute.value = std::string(Trim(text.substr(pos, stop - pos)));
      pos = stop == text.size() ? stop : stop + 1;
    } else {
      attribute.hasEquals = true;
      attribute.keyword = std::string(Trim(text.substr(pos, equals - pos)));
      pos = equals + 1;
      std::size_t start = pos;
      while (start < text.size() && IsBlank(text[start])) ++start;
      if (start < text.size() && text[start] == '{') {
        attribute.braced = true;
        // Braced value: up to the lone "}", "}}" standing for one brace. An unclosed
        // brace takes the rest of the text, so nothing after it can become a keyword.
        pos = start + 1;
        while (pos < text.size()) {
          if (text[pos] == '}') {
            if (pos + 1 < text.size() && text[pos + 1] == '}') {
              attribute.value += '}';
              pos += 2;
              continue;
            }
            ++pos;
            break;
          }
          attribute.value += text[pos++];
        }
        const std::size_t semicolon = text.find(';', pos);  // text after the brace is dropped
        pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      } else {
        const std::size_t semicolon = text.find(';', pos);
        const std::size_t stop = semicolon == std::string_view::npos ? text.size() : semicolon;
        attribute.value = std::string(text.substr(pos, stop - pos));
        pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      }
    }
    attribute.end = pos;
    if (attribute.hasEquals || !attribute.value.empty()) attributes.push_back(std::move(attribute));
  }
  return attributes;
}

namespace {

// A keyword given again replaces the earlier value, keeping its place.
void AddDataSourceKey(std::vector<std::pair<std::string, std::string>>& keys, std::string keyword, std::string value) {
  for (auto& [existing, old] : keys) {
    if (platform::EqualsNoCase(existing, keyword)) {
      old = std::move(value);
      return;
    }
  }
  keys.emplace_back(std::move(keyword), std::move(value));
}

}  // namespace

ConnectionString ParseConnectionString(std::string_view text) {
  ConnectionString parsed;
  bool first = true;
  for (auto& attribute : SplitConnectionString(text)) {
    std::size_t key = kConnKeyCount;
    if (!attribute.hasEquals) {
      if (first) key = static_cast<std::size_t>(ConnKey::Dsn);
    } else {
      key = KeyIndex(attribute.keyword);
    }
    first = false;
    if (attribute.value.size() > kMaxConnValue) attribute.value.resize(kMaxConnValue);
    if (key == kConnKeyCount) {
      if (attribute.hasEquals && DataSourceKeyMember(attribute.keyword) != nullptr) {
        AddDataSourceKey(parsed.dataSourceKeys, std::move(attribute.keyword), std::move(attribute.value));
      }
      continue;
    }
    parsed.values[key] = std::move(attribute.value);
    parsed.braced[key] = attribute.braced;
  }
  parsed.driverOnly = parsed.Present(ConnKey::Driver) && !parsed.Present(ConnKey::Dsn);
  return parsed;
}

std::string BuildOutString(const ConnectionString& parsed) {
  std::string out;
  for (std::size_t i = 0; i < kConnKeyCount; ++i) {
    const auto key = static_cast<ConnKey>(i);
    const std::string& value = parsed.values[i];
    if (value.empty() && key != ConnKey::Uid && key != ConnKey::Pwd) continue;
    out += kKeywords[i];
    out += parsed.braced[i] || NeedsBraces(value) ? Braced(value) : value;
    out += ';';
  }
  for (const auto& [keyword, value] : parsed.dataSourceKeys) {
    out += keyword + "=" + (NeedsBraces(value) ? Braced(value) : value) + ";";
  }
  return out;
}

std::string WithoutPassword(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string out;
  std::size_t copied = 0;
  for (const auto& attribute : SplitConnectionString(text)) {
    if (attribute.hasEquals && KeyIndex(attribute.keyword) == static_cast<std::size_t>(ConnKey::Pwd)) {
      // The keyword stays as written, its value goes.
      const std::size_t equals = text.find('=', attribute.begin);
      out.append(text.substr(copied, equals + 1 - copied));
      if (attribute.end > equals + 1 && text[attribute.end - 1] == ';') out += ';';
      copied = attribute.end;
    }
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace corvant
