// Value and key comparison for sorting and grouping result rows, and for MIN and MAX.
//
// NULL sorts before every value. Texts compare without regard to case (letters A–Z), doubles
// and timestamps are equal when they differ by less than 5 × 10⁻⁹, integers, dates and times
// compare as numbers, and any other type compares as raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace corvant {

// Doubles closer than this are the same value.
inline constexpr double kDoubleTolerance = 5e-9;

// One key of a sort or a grouping: where its value and indicator lie in a row.
struct SortKey {
  std::int16_t sqlType = 0;
  std::uint16_t length = 0;           // the value's maximum length
  std::uint32_t valueOffset = 0;
  std::uint32_t indicatorOffset = 0;  // its 32-bit length indicator, 0xFFFFFFFF = NULL
  bool descending = false;
};

// Negative, 0 or positive as a sorts before, with or after b. Each value is read from its
// bytes by the SQL type; an indicator of 0xFFFFFFFF makes it NULL, and a text value is read
// no further than its indicator, its NUL or the maximum length.
int CompareValues(std::int16_t sqlType, std::uint16_t maxLength, const std::byte* a, std::uint32_t aIndicator,
                  const std::byte* b, std::uint32_t bIndicator);

// True when every key's value and indicator lie within a row of rowLength bytes.
bool KeysFitRow(std::span<const SortKey> keys, std::uint32_t rowLength);

// Compares two rows key by key; a descending key swaps the roles of the rows. The first
// difference decides; 0 when every key is equal.
int CompareKeys(std::span<const SortKey> keys, const std::byte* rowA, const std::byte* rowB);

}  // namespace corvant
