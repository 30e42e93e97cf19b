/*
 * Reads a profile value as text through ProfileString and parses its leading integer by hand,
 * keeping the low 32 bits.
 */
#include "platform/profile.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace corvant::platform {

int ProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& file) {
  const std::string text = ProfileString(section, key, "", 256, file);
  if (text.empty()) return defaultValue;
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  int base = 10;
  // Without a digit after it, "0x" gives 0; "0x1F" gives 1 * 16 + 15 = 31.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  unsigned long long value = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c)) digit = c - '0';
    else if (base == 16 && std::isxdigit(c)) digit = std::tolower(c) - 'a' + 10;
    else break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // Cutting back after each digit also keeps the 64-bit product from overflowing; 4294967297
    // ends as 1.
    if (value > 0xFFFFFFFFull) value &= 0xFFFFFFFFull;  // wraps like the 32-bit original
  }
  const auto magnitude = static_cast<std::uint32_t>(value);
  // Negating as unsigned is defined for every magnitude: 1 becomes 0xFFFFFFFF, which is returned
  // as -1.
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  return static_cast<int>(bits);
}

}  // namespace corvant::platform
