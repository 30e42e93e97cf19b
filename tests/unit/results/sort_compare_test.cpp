/*
 * Pins the three-way comparison that puts result rows in order, judging each outcome by its sign
 * alone. Values reach CompareValues as raw bytes with a maximum length and one length or NULL
 * indicator per side, so two small helpers wrap typed values and C strings into that form. The
 * last test moves up to whole rows: it stores values through a layout, describes them with sort
 * keys and lets CompareKeys walk the keys.
 */
#include "results/sort_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "catalog/sql_types.h"
#include "results/result_row.h"

namespace corvant {
namespace {

// The size of T serves as maximum length and as both indicators, so neither side is NULL; T must
// have the width of the SQL type passed.
template <typename T>
int Compare(std::int16_t type, T a, T b) {
  return CompareValues(type, sizeof(T), reinterpret_cast<const std::byte*>(&a), sizeof(T),
                       reinterpret_cast<const std::byte*>(&b), sizeof(T));
}

// The buffers start zeroed and take the NUL only if it fits: "abcdef" with maxLength 3 leaves
// three letters and no terminator. Both indicators are maxLength, so they don't tell where a
// shorter text ends.
int CompareText(const char* a, const char* b, std::uint16_t maxLength = 16) {
  std::vector<std::byte> x(maxLength), y(maxLength);
  std::memcpy(x.data(), a, std::min<std::size_t>(std::strlen(a) + 1, maxLength));
  std::memcpy(y.data(), b, std::min<std::size_t>(std::strlen(b) + 1, maxLength));
  return CompareValues(kSqlVarChar, maxLength, x.data(), maxLength, y.data(), maxLength);
}

TEST(CompareValues, NullSortsFirst) {
  const std::int32_t v = 5;
  const auto* p = reinterpret_cast<const std::byte*>(&v);
  // Both sides point at the same 5, so only the indicators can make a difference.
  EXPECT_LT(CompareValues(kSqlInteger, 4, p, kNullIndicator, p, 4), 0);
  EXPECT_GT(CompareValues(kSqlInteger, 4, p, 4, p, kNullIndicator), 0);
  EXPECT_EQ(CompareValues(kSqlInteger, 4, p, kNullIndicator, p, kNullIndicator), 0);
}

TEST(CompareValues, ByType) {
  EXPECT_LT(Compare<std::int8_t>(kSqlTinyInt, -1, 1), 0);  // signed bytes
  EXPECT_LT(Compare<std::int16_t>(kSqlSmallInt, -30000, 30000), 0);
  // Subtracting in 32 bits would give 294967296 instead of -4000000000, and so the wrong sign.
  EXPECT_LT(Compare<std::int32_t>(kSqlInteger, -2000000000, 2000000000), 0);  // no wrap-around
  EXPECT_GT(Compare<std::int32_t>(kSqlInteger, 2000000000, -2000000000), 0);
  EXPECT_EQ(Compare<std::int32_t>(kSqlInteger, 7, 7), 0);
  // Read as signed, 40000 would be -25536 and come before 100.
  EXPECT_LT(Compare<std::uint16_t>(kSqlDate, 100, 40000), 0);  // dates after 2059 sort last
  EXPECT_LT(Compare<std::uint32_t>(kSqlTime, 59, 3600), 0);
  EXPECT_LT(Compare<float>(kSqlFloat, 1.5f, 2.5f), 0);
  EXPECT_LT(Compare<double>(kSqlTimestamp, 45000.25, 45000.5), 0);
  EXPECT_LT(Compare<std::uint8_t>(kSqlBinary, 1, 2), 0);
}

TEST(CompareValues, DoublesWithinToleranceAreEqual) {
  EXPECT_EQ(Compare<double>(kSqlDouble, 0.1 + 0.2, 0.3), 0);
  EXPECT_EQ(Compare<double>(kSqlDouble, 1.0, 1.0 + 4e-9), 0);
  // With the line above, this brackets the tolerance between 4e-9 and 6e-9.
  EXPECT_LT(Compare<double>(kSqlDouble, 1.0, 1.0 + 6e-9), 0);
  EXPECT_GT(Compare<double>(kSqlDouble, -1.0, -2.0), 0);
  const double nan = std::nan("");
  // Plain < and > are both false for NaN, which would make it equal to every number and break the
  // sort's ordering.
  EXPECT_GT(Compare<double>(kSqlDouble, nan, 1e300), 0);  // damaged values order consistently
  EXPECT_EQ(Compare<double>(kSqlDouble, nan, nan), 0);
}

TEST(CompareValues, TextIgnoresCase) {
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_EQ(CompareText("Smith", "sMITH"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_LT(CompareText("abc", "ABCD"), 0);
  EXPECT_GT(CompareText("b", "ABC"), 0);
  EXPECT_LT(CompareText("", "a"), 0);
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
  // result.
  EXPECT_LT(CompareText("A_", "Aa"), 0);  // letters fold to lower case
  // Compared no further than the maximum length, even without a NUL.
  EXPECT_EQ(CompareText("abcdef", "ABCxyz", 3), 0);
  const char c1 = 'x', c2 = 'X';
  EXPECT_EQ(CompareValues(kSqlChar, 1, reinterpret_cast<const std::byte*>(&c1), 1, reinterpret_cast<const std::byte*>(&c2), 1), 0);
}

TEST(CompareKeys, DescendingKeysPutNullsLast) {
  const std::uint16_t lengths[] = {4, 8};
  const ResultRowLayout layout(lengths);
  auto row = [&](std::int32_t a, double b, bool bNull) {
    std::vector<std::byte> r(layout.RowLength());
    StoreValue(r.data(), layout, 0, std::as_bytes(std::span(&a, 1)));
    if (bNull) {
      StoreNull(r.data(), layout, 1);
    } else {
      StoreValue(r.data(), layout, 1, std::as_bytes(std::span(&b, 1)));
    }
    return r;
  };
  const SortKey a{kSqlInteger, 4, layout.ValueOffset(0), layout.IndicatorOffset(0), false};
  const SortKey bDesc{kSqlDouble, 8, layout.ValueOffset(1), layout.IndicatorOffset(1), true};
  const SortKey keys[] = {a, bDesc};

  const auto r1 = row(1, 5.0, false), r2 = row(1, 7.0, false), r3 = row(1, 0, true), r4 = row(2, 0, true);
  EXPECT_GT(CompareKeys(keys, r1.data(), r2.data()), 0);  // 7 before 5 descending
  EXPECT_LT(CompareKeys(keys, r2.data(), r3.data()), 0);  // NULL last descending
  // Both second values are NULL and tie; 1 before 2 settles it.
  EXPECT_LT(CompareKeys(keys, r3.data(), r4.data()), 0);  // the first key decides
  EXPECT_EQ(CompareKeys(keys, r1.data(), r1.data()), 0);
  // Without keys nothing tells two rows apart, even rows that differ.
  EXPECT_EQ(CompareKeys({}, r1.data(), r4.data()), 0);
}

}  // namespace
}  // namespace corvant
