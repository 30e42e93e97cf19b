/*
 * Orders two rows by a list of keys, and two single values by their SQL type. CompareKeys passes
 * each key's pair of values to CompareValues, which settles NULLs first and then picks a typed
 * comparison. The comparisons do not check offsets against the row length, so KeysFitRow must hold
 * for the keys beforehand.
 */
#include "results/sort_compare.h"

#include <cmath>
#include <cstring>

#include "catalog/sql_types.h"
#include "results/result_row.h"

namespace corvant {
namespace {

// Values can start at any byte offset, so they are copied out rather than read through a possibly
// misaligned pointer.
template <typename T>
T Load(const std::byte* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Compares instead of subtracting, which could overflow for 32-bit values of opposite sign.
template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Within the tolerance is equal; NaN (damaged data) sorts after every number and equals NaN,
// so the order stays consistent.
int OrderDouble(double a, double b) {
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  // NaN against 1.0 gives 1 - 0 = 1, and two NaNs give 0.
  if (nanA || nanB) return static_cast<int>(nanA) - static_cast<int>(nanB);
  const double d = a - b;
  if (std::fabs(d) < kDoubleTolerance) return 0;
  return d < 0 ? -1 : 1;
}

constexpr unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// True when one of the eight bytes of v is zero.
constexpr bool HasZeroByte(std::uint64_t v) { return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0; }

int OrderText(const std::byte* a, std::size_t aLength, const std::byte* b, std::size_t bLength) {
  const std::size_t n = aLength < bLength ? aLength : bLength;
  std::size_t i = 0;
  // Identical runs of eight bytes without a terminator compare equal whatever their case.
  while (i + 8 <= n) {
    const std::uint64_t wa = Load<std::uint64_t>(a + i);
    // Leaving the loop decides nothing: the words may differ only in case, or hold a terminator
    // whose following bytes must not count. The byte loop resumes at i and settles it.
    if (wa != Load<std::uint64_t>(b + i) || HasZeroByte(wa)) break;
    i += 8;
  }
  for (; i < n; ++i) {
    const unsigned char ca = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char cb = Fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  // The shorter text ends first, unless the longer one ends at the same place.
  const unsigned char nextA = aLength > n ? static_cast<unsigned char>(a[n]) : 0;
  const unsigned char nextB = bLength > n ? static_cast<unsigned char>(b[n]) : 0;
  // "abc" of length 3 equals "abc" plus a NUL of length 4, but sorts before "abcd", where nextB is
  // 'd' and the result is -1.
  return Order<int>(nextA != 0, nextB != 0);
}

// Caps the indicator at the column's width, so a larger one cannot lead the read into the next
// column.
std::size_t TextLength(std::uint16_t maxLength, std::uint32_t indicator) {
  return indicator < maxLength ? indicator : maxLength;
}

}  // namespace

int CompareValues(std::int16_t sqlType, std::uint16_t maxLength, const std::byte* a, std::uint32_t aIndicator,
                  const std::byte* b, std::uint32_t bIndicator) {
  const bool nullA = aIndicator == kNullIndicator;
  const bool nullB = bIndicator == kNullIndicator;
  // A NULL against a value gives 0 - 1 = -1; two NULLs tie.
  if (nullA || nullB) return static_cast<int>(nullB) - static_cast<int>(nullA);
  switch (sqlType) {
    case kSqlTinyInt: return Order(Load<std::int8_t>(a), Load<std::int8_t>(b));
    case kSqlChar:
    case kSqlVarChar: return OrderText(a, TextLength(maxLength, aIndicator), b, TextLength(maxLength, bIndicator));
    case kSqlInteger: return Order(Load<std::int32_t>(a), Load<std::int32_t>(b));
    case kSqlSmallInt: return Order(Load<std::int16_t>(a), Load<std::int16_t>(b));
    case kSqlFloat:
    case kSqlReal: return OrderDouble(Load<float>(a), Load<float>(b));
    case kSqlDouble:
    case kSqlTimestamp: return OrderDouble(Load<double>(a), Load<double>(b));
    case kSqlDate: return Order(Load<std::uint16_t>(a), Load<std::uint16_t>(b));
    case kSqlTime:
      // Stored times are 32-bit seconds; an 8-byte time is a double.
      if (maxLength >= 8) return OrderDouble(Load<double>(a), Load<double>(b));
      return Order(Load<std::uint32_t>(a), Load<std::uint32_t>(b));
    default: {
      // Compares the full width and ignores the indicators, so it relies on the zero fill behind
      // shorter values.
      const int c = std::memcmp(a, b, maxLength);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

bool KeysFitRow(std::span<const SortKey> keys, std::uint32_t rowLength) {
  for (const SortKey& key : keys) {
    // Widened to 64 bits because an offset near the 32-bit limit would otherwise wrap round and
    // pass.
    if (std::uint64_t{key.valueOffset} + key.length > rowLength || std::uint64_t{key.indicatorOffset} + 4 > rowLength) {
      return false;
    }
  }
  return true;
}

int CompareKeys(std::span<const SortKey> keys, const std::byte* rowA, const std::byte* rowB) {
  for (const SortKey& key : keys) {
    // Swapping the rows also reverses the place of NULL, which comes last under a descending key.
    const std::byte* first = key.descending ? rowB : rowA;
    const std::byte* second = key.descending ? rowA : rowB;
    const int c = CompareValues(key.sqlType, key.length, first + key.valueOffset, LoadU32(first + key.indicatorOffset),
                                second + key.valueOffset, LoadU32(second + key.indicatorOffset));
    if (c != 0) return c;
  }
  return 0;
}

}  // namespace corvant
