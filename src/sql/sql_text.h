// Small text helpers of the SQL layer: case-insensitive comparison of ASCII names.
#pragma once

#include <string>
#include <string_view>

namespace corvant {

constexpr char UpperAscii(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// The name cut to at most `limit` characters, as the name fields store it.
inline std::string CutName(std::string_view name, std::size_t limit) {
  return std::string(name.substr(0, limit));
}

}  // namespace corvant
