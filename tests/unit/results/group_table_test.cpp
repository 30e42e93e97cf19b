// The table of groups: rows whose keys CompareKeys finds equal share a group and its state,
// others never do; the groups come out in key order; a full budget starts no more groups.
#include "results/group_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/sql_types.h"
#include "results/result_row.h"

namespace corvant {
namespace {

// A row of one key of the given type: its value bytes, then its indicator.
std::vector<std::byte> Row(std::size_t length, std::string_view bytes, std::uint32_t indicator) {
  // The vector starts out as zeros, so short bytes are padded: Row(8, "abc", 3) is "abc", five
  // zeros and the indicator 3, twelve bytes in all. Bytes beyond the length are cut off.
  std::vector<std::byte> row(length + 4);
  std::memcpy(row.data(), bytes.data(), std::min(bytes.size(), length));
  StoreU32(row.data() + length, indicator);
  return row;
}

TEST(GroupTableTest, EqualKeysShareAGroupAndOthersDoNot) {
  struct Case {
    const char* what;
    std::int16_t type;
    std::uint16_t length;
    std::string_view a;
    std::uint32_t aIndicator;
    std::string_view b;
    std::uint32_t bIndicator;
  };
  using namespace std::string_view_literals;
  // The bytes C9 and E9 differ by 0x20, just as the two cases of an ASCII letter do. Folding by
  // that bit alone would wrongly join them.
  const Case cases[] = {
      {"texts differing in the case of letters", kSqlVarChar, 8, "AbC", 3, "aBc", 3},
      {"texts up to their NUL", kSqlVarChar, 8, "ab\0xyz"sv, 8, "ab\0qqq"sv, 8},
      {"a text cut by its indicator", kSqlVarChar, 8, "abcdef", 3, "abcxyz", 3},
      {"texts of other letters", kSqlVarChar, 8, "abc", 3, "abd", 3},
      {"case folds only A to Z", kSqlChar, 4, "\xC9", 1, "\xE9", 1},
      {"a text and its prefix", kSqlVarChar, 8, "abc", 3, "ab", 2},
      {"NULL and NULL, whatever the bytes", kSqlInteger, 4, "\1\0\0\0"sv, kNullIndicator, "\2\0\0\0"sv, kNullIndicator},
      {"NULL and a value", kSqlInteger, 4, "\0\0\0\0"sv, kNullIndicator, "\0\0\0\0"sv, 4},
      {"equal integers", kSqlInteger, 4, "\x05\x01\0\0"sv, 4, "\x05\x01\0\0"sv, 4},
      {"other integers", kSqlInteger, 4, "\x05\x01\0\0"sv, 4, "\x05\x02\0\0"sv, 4},
      {"dates", kSqlDate, 2, "\x10\x27"sv, 2, "\x11\x27"sv, 2},
      {"tiny integers", kSqlTinyInt, 1, "\xFF", 1, "\xFF", 1},
  };
  MemoryBudget budget(1 << 20);
  for (const Case& c : cases) {
    const SortKey key{c.type, c.length, 0, c.length, false};
    const std::vector<std::byte> a = Row(c.length, c.a, c.aIndicator), b = Row(c.length, c.b, c.bIndicator);
    // The expected outcome comes from CompareKeys and not from the case list, so the test checks
    // that the table agrees with the comparison whatever that decides.
    const bool equal = CompareKeys(std::span(&key, 1), a.data(), b.data()) == 0;
    ASSERT_TRUE(GroupTable::CanHash(std::span(&key, 1))) << c.what;
    // Equal keys must hash alike, or the table would look for the second row in the wrong place.
    // Unequal keys may share a hash, so nothing is asked of them here.
    if (equal) {
      EXPECT_EQ(GroupTable::HashKeys(std::span(&key, 1), a.data()), GroupTable::HashKeys(std::span(&key, 1), b.data()))
          << c.what;
    }
    GroupTable table(std::span(&key, 1), static_cast<std::uint32_t>(a.size()), 8, budget);
    const std::byte start[8] = {};
    std::byte* first = table.FindOrAdd(a.data(), start);
    ASSERT_NE(first, nullptr);
    // The state of the first group is marked. If the second row lands in the same group, its state
    // shows 5A; a new group shows the zeros of the start state instead.
    std::memset(first, 0x5A, 8);
    std::byte* second = table.FindOrAdd(b.data(), start);
    EXPECT_EQ(table.Count(), equal ? 1u : 2u) << c.what;
    EXPECT_EQ(second[0], equal ? std::byte{0x5A} : std::byte{0}) << c.what;
  }
}

TEST(GroupTableTest, GroupsKeepTheirFirstRowAndComeInKeyOrder) {
  const SortKey key{kSqlVarChar, 8, 0, 8, false};
  MemoryBudget budget(1 << 20);
  GroupTable table(std::span(&key, 1), 12, 4, budget);
  const std::byte start[4] = {};
  std::vector<std::string> texts;
  // 7919 and 500 have no common factor, so each run of 500 values of i meets every number from 0
  // to 499 once, in scrambled order: 0, 419, 338 and so on. A thousand rows therefore make 500
  // groups of two.
  for (int i = 0; i < 1000; ++i) texts.push_back("k" + std::to_string((i * 7919) % 500));
  for (const std::string& t : texts) {
    std::string spelled = t;
    // Only the second row of a group gets the capital K. It must still find the group, and must
    // not replace the row stored there.
    if (table.Find(Row(8, t, 8).data()) != nullptr) spelled[0] = 'K';  // a later row of the group
    ASSERT_NE(table.FindOrAdd(Row(8, spelled, 8).data(), start), nullptr);
  }
  ASSERT_EQ(table.Count(), 500u);
  const std::vector<std::uint32_t> order = table.InKeyOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const char* text = reinterpret_cast<const char*>(table.FirstRow(order[i]));
    EXPECT_EQ(text[0], 'k');  // the first spelling
    if (i > 0) {
      // Strictly less, because no two groups share a key. Comparing plain bytes agrees with the
      // order that ignores case, since the stored texts all begin with a small k and go on with
      // digits. Each is at most four characters in a field of eight, so a NUL ends it.
      EXPECT_LT(std::string_view(reinterpret_cast<const char*>(table.FirstRow(order[i - 1]))), text);
    }
  }
}

TEST(GroupTableTest, AFullBudgetStartsNoGroupButFindsTheOnesItHolds) {
  const SortKey key{kSqlInteger, 4, 0, 4, false};
  MemoryBudget budget(2048);
  // A row takes 8 bytes, four for the value and four for the indicator, and its state another 8,
  // which makes the 16 bytes of a group.
  GroupTable table(std::span(&key, 1), 8, 8, budget);
  const std::byte start[8] = {};
  std::uint32_t added = 0;
  for (std::int32_t v = 0; v < 100; ++v) {
    const std::string bytes(reinterpret_cast<const char*>(&v), 4);
    if (table.FindOrAdd(Row(4, bytes, 4).data(), start) == nullptr) break;
    ++added;
  }
  // Three quarters of 2048 bytes hold 32 groups of 16 bytes with their hashes and slots.
  EXPECT_EQ(added, 32u);
  EXPECT_LE(budget.used(), budget.limit());
  const std::int32_t held = 3;
  // The value 3 is among the 32 that were added, so its group is found although a new one could
  // not start.
  EXPECT_NE(table.FindOrAdd(Row(4, std::string(reinterpret_cast<const char*>(&held), 4), 4).data(), start), nullptr);
  EXPECT_FALSE(GroupTable::CanHash(std::vector<SortKey>{{kSqlDouble, 8, 0, 8, false}}));
  // One key that can't be hashed rules out the whole list, even next to an integer key that can be
  // hashed alone.
  EXPECT_FALSE(GroupTable::CanHash(std::vector<SortKey>{key, {kSqlTimestamp, 8, 4, 12, false}}));
}

}  // namespace
}  // namespace corvant
