/*
 * Turns the bytes of a bound value into a double or a text by its SQL type, for the comparisons
 * and arithmetic on nodes. The bytes may be unaligned, so numbers are copied out by LoadAs.
 */
#include "exec/evaluate_value.h"

#include <algorithm>

namespace corvant {

bool IsNumericType(std::int16_t t) {
  switch (t) {
    case kSqlTinyInt: case kSqlSmallInt: case kSqlInteger: case kSqlFloat: case kSqlReal:
    case kSqlDouble: case kSqlDate: case kSqlTime: case kSqlTimestamp: case kSqlBit:
      return true;
    default:
      return false;
  }
}

double NumberAsDouble(const ValueRecord& v) {
  const std::byte* at = ValueData(v);
  switch (v.sqlType) {
    case kSqlTinyInt:
    case kSqlBit: return LoadAs<std::uint8_t>(at);
    case kSqlSmallInt: return LoadAs<std::int16_t>(at);
    case kSqlInteger: return LoadAs<std::int32_t>(at);
    case kSqlFloat:
    case kSqlReal: return LoadAs<float>(at);
    case kSqlDouble:
    case kSqlTimestamp: return LoadAs<double>(at);
    case kSqlDate: return LoadAs<std::uint16_t>(at);
    case kSqlTime: return LoadAs<std::uint32_t>(at);
    // Text and other types without a number read as 0; IsNumericType tells them apart.
    default: return 0.0;
  }
}

std::string_view ValueText(const ValueRecord& v) {
  const char* text = reinterpret_cast<const char*>(ValueData(v));
  std::size_t limit = v.maxLength;
  // An unbound value cannot reach past its inline area; a maxLength of 0 there means the whole
  // area.
  if (v.data == nullptr) limit = std::min<std::size_t>(limit == 0 ? kInlineDataSize : limit, kInlineDataSize);
  const std::uint32_t indicator = ValueIndicator(v);
  // The NULL marker is not a length and must not be used as one.
  if (indicator != kNullLength && indicator < limit) limit = indicator;
  const void* nul = std::memchr(text, 0, limit);
  return {text, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : limit};
}

}  // namespace corvant
