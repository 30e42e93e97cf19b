// Reading a bound value: its bytes, its length indicator and its number or text by its SQL
// type. A value whose data pointer is not bound lives in its own inline data, and one whose
// indicator is not bound uses its own length.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "sql/value_record.h"

namespace corvant {

inline constexpr std::uint32_t kNullLength = 0xFFFFFFFF;
inline constexpr double kEqualTolerance = 5e-9;

inline const std::byte* ValueData(const ValueRecord& v) {
  return v.data != nullptr ? static_cast<const std::byte*>(v.data)
                           : reinterpret_cast<const std::byte*>(v.inlineData.data());
}
inline std::uint32_t ValueIndicator(const ValueRecord& v) {
  return v.lengthIndicator != nullptr ? *v.lengthIndicator : v.length;
}
inline bool ValueIsNull(const ValueRecord& v) { return ValueIndicator(v) == kNullLength; }

template <class T>
T LoadAs(const std::byte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// A truth value (16-bit, non-zero true).
inline bool ValueTruth(const ValueRecord& v) { return LoadAs<std::uint16_t>(ValueData(v)) != 0; }

// A number by its own type: TINYINT unsigned, SMALLINT and INTEGER signed, FLOAT, DOUBLE,
// DATE as its day number, TIME as its seconds, TIMESTAMP as its OLE date.
double NumberAsDouble(const ValueRecord& v);
// Whether the type reads as a number at all.
bool IsNumericType(std::int16_t sqlType);

// A text value: up to its first NUL within its maximum length and its indicator.
std::string_view ValueText(const ValueRecord& v);

}  // namespace corvant
