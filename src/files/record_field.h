// Reading fields out of a record safely: a field never reaches past its record, and a text
// field without its terminator ends at its field length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace corvant {

// The bytes [offset, offset + length) of a record, cut at the record's end.
inline std::span<const std::byte> FieldBytes(std::span<const std::byte> record, std::size_t offset,
                                             std::size_t length) {
  if (offset >= record.size()) return {};
  return record.subspan(offset, std::min(length, record.size() - offset));
}

// A NUL-terminated text field: up to its first zero byte, or its whole length when it has none.
inline std::string_view FieldText(std::span<const std::byte> record, std::size_t offset,
                                  std::size_t length) {
  std::span<const std::byte> bytes = FieldBytes(record, offset, length);
  const char* text = reinterpret_cast<const char*>(bytes.data());
  const void* nul = bytes.empty() ? nullptr : std::memchr(text, 0, bytes.size());
  return {text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : bytes.size()};
}

// Little-endian unsigned numbers as the files store them; 0 when the field lies outside.
inline std::uint8_t FieldU8(std::span<const std::byte> record, std::size_t offset) {
  return offset < record.size() ? std::to_integer<std::uint8_t>(record[offset]) : 0;
}

inline std::uint32_t FieldU32(std::span<const std::byte> record, std::size_t offset) {
  std::span<const std::byte> b = FieldBytes(record, offset, 4);
  if (b.size() < 4) return 0;
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

inline std::uint16_t FieldU16(std::span<const std::byte> record, std::size_t offset) {
  std::span<const std::byte> b = FieldBytes(record, offset, 2);
  if (b.size() < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned>(b[0]) | static_cast<unsigned>(b[1]) << 8);
}

// A little-endian IEEE double; 0 when the field lies outside.
inline double FieldDouble(std::span<const std::byte> record, std::size_t offset) {
  std::span<const std::byte> b = FieldBytes(record, offset, 8);
  double v = 0;
  if (b.size() == 8) std::memcpy(&v, b.data(), 8);
  return v;
}

}  // namespace corvant
