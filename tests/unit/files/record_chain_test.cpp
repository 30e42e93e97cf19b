#include "files/record_chain.h"

#include "files/chain_guard.h"

#include <gtest/gtest.h>

#include <vector>

#include "file_fixture.h"

namespace corvant {
namespace {

class RecordChainTest : public test::FileFixture {
 protected:
  // Records of 8 bytes: a u32 tag, then the u32 number of the next record.
  std::string WriteChain(const std::vector<std::uint32_t>& next) const {
    std::string bytes;
    for (std::size_t i = 0; i < next.size(); ++i) {
      for (std::uint32_t v : {static_cast<std::uint32_t>(100 + i + 1), next[i]}) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>(v >> (8 * b));
      }
    }
    return Write("CHAIN.DTA", bytes);
  }

  std::vector<std::uint32_t> Walk(DataFile& file, std::uint32_t first) {
    std::vector<std::uint32_t> seen;
    WalkRecordChain(file, first, 4, [&](std::uint32_t n, std::span<const std::byte> record) {
      EXPECT_EQ(FieldU32(record, 0), 100 + n);
      seen.push_back(n);
      return true;
    });
    return seen;
  }
};

TEST_F(RecordChainTest, FollowsLinksUntilZeroAndEndsOnDamagedLinks) {
  DataFile file;
  // 1 -> 3 -> 2 -> end; 4 -> 5 -> 4 -> ... (a circle); 6 -> 99 (past the end); 7 -> 7.
  Setup(file, WriteChain({3, 0, 2, 5, 4, 99, 7}), 8);
  EXPECT_EQ(Walk(file, 1), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(Walk(file, 4), (std::vector<std::uint32_t>{4, 5}));  // stops before the repeat
  EXPECT_EQ(Walk(file, 6), (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(Walk(file, 7), (std::vector<std::uint32_t>{7}));
  EXPECT_TRUE(Walk(file, 0).empty());
  EXPECT_EQ(file.open_count(), 0);

  // The visitor may stop the walk.
  int calls = 0;
  EXPECT_EQ(WalkRecordChain(file, 1, 4, [&](std::uint32_t, std::span<const std::byte>) { return ++calls < 2; }), 2u);
}

// A chain that loops back at any depth gives each record once and stops at the first repeat,
// whichever store (inline array, hash set, bits) the guard has moved to by then.
TEST(ChainGuardTest, StopsAtTheFirstRepeatAtEveryLength) {
  for (const std::uint32_t length : {1u, 2u, 16u, 17u, 4096u, 4097u, 14000u}) {
    const std::uint32_t records = 30000;
    ChainGuard guard(records);
    for (std::uint32_t i = 0; i < length; ++i) ASSERT_TRUE(guard.Visit(records - 2 * i)) << length << " at " << i;
    EXPECT_FALSE(guard.Visit(records - 2 * (length / 2))) << length;  // back into the chain
    EXPECT_FALSE(guard.Visit(records)) << length;                     // back to its head
    EXPECT_EQ(guard.Steps(), length);
    EXPECT_TRUE(guard.Visit(1)) << length;                             // a new record still counts
  }
  ChainGuard guard(3);
  EXPECT_FALSE(guard.Visit(0));
  EXPECT_FALSE(guard.Visit(4));  // past the file's end
  guard.Reset(3);
  EXPECT_TRUE(guard.Visit(1) && guard.Visit(2) && guard.Visit(3));
  EXPECT_FALSE(guard.Visit(1));
}

}  // namespace
}  // namespace corvant
