#include "files/record_chain.h"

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
  // 1 -> 3 -> 2 -> end; 4 -> 5 -> 4 -> ... (a circle); 6 -> 99 (past the end).
  Setup(file, WriteChain({3, 0, 2, 5, 4, 99}), 8);
  EXPECT_EQ(Walk(file, 1), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(Walk(file, 4).size(), 6u);  // the circle ends after as many steps as records
  EXPECT_EQ(Walk(file, 6), (std::vector<std::uint32_t>{6}));
  EXPECT_TRUE(Walk(file, 0).empty());
  EXPECT_EQ(file.open_count(), 0);

  // The visitor may stop the walk.
  int calls = 0;
  EXPECT_EQ(WalkRecordChain(file, 1, 4, [&](std::uint32_t, std::span<const std::byte>) { return ++calls < 2; }), 2u);
}

}  // namespace
}  // namespace corvant
