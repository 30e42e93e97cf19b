// The constant tables behind CodePage: the characters of the bytes 0x80 to 0xFF.
// Bytes 0x00 to 0x7F are ASCII in every code page the driver knows.
#pragma once

#include <array>

namespace corvant {

struct CodePageTable {
  int number;
  std::array<char16_t, 128> high;  // character of byte 0x80 + i
};

extern const CodePageTable kWindows1252Table;
extern const CodePageTable kLatin1Table;

}  // namespace corvant
