// Raw little-endian field writers over a record's bytes, for the synthetic companies that
// stream records without the builder's checks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvant {

inline void Put8(std::byte* r, std::size_t at, std::uint8_t v) { r[at] = static_cast<std::byte>(v); }
inline void Put16(std::byte* r, std::size_t at, std::uint16_t v) {
  r[at] = static_cast<std::byte>(v & 0xFF);
  r[at + 1] = static_cast<std::byte>(v >> 8);
}
inline void Put32(std::byte* r, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFF);
}
inline void PutF64(std::byte* r, std::size_t at, double v) { std::memcpy(r + at, &v, 8); }
inline double GetF64(const std::byte* r, std::size_t at) {
  double v;
  std::memcpy(&v, r + at, 8);
  return v;
}
// A text of at most width - 1 bytes; the field's other bytes stay as they are (zero).
inline void PutStr(std::byte* r, std::size_t at, std::size_t width, std::string_view s) {
  if (!s.empty()) std::memcpy(r + at, s.data(), std::min(s.size(), width - 1));
}

// An amount to the penny.
inline double Money(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace corvant
