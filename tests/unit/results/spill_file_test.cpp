#include "results/spill_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "result_fixture.h"

namespace corvant {
namespace {

using testing::FileSize;
using testing::TempDir;

// Record n: its number in the first four bytes, then bytes that depend on n and the offset.
std::vector<std::byte> MakeRecord(std::size_t length, std::uint32_t n) {
  std::vector<std::byte> record(length);
  std::memcpy(record.data(), &n, sizeof n);
  for (std::size_t i = sizeof n; i < length; ++i) record[i] = static_cast<std::byte>(n * 7 + i);
  return record;
}

// Records shorter than, not dividing, and longer than one buffer block read back whole in
// order, after jumps back and forth, and while still in the write buffer.
TEST(SpillFile, ReadsRecordsBackInAndOutOfOrder) {
  for (const std::size_t length : {std::size_t{8}, std::size_t{4099}, std::size_t{300000}}) {
    SCOPED_TRACE(length);
    TempDir dir;
    const platform::TempFile* path = dir.Files().firstData;
    SpillFile file;
    file.Open(path, length);
    const std::uint32_t n = static_cast<std::uint32_t>(std::max<std::size_t>(3 * (std::size_t{256} << 10) / length, 3) + 1);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::vector<std::byte> record = MakeRecord(length, i);
      file.Append(std::span(record).first(4), std::span(record).subspan(4));
    }
    EXPECT_EQ(file.Count(), n);
    const std::byte* last = file.RecordAt(n - 1);  // still buffered: written out first
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::memcmp(last, MakeRecord(length, n - 1).data(), length), 0);
    for (const std::uint32_t i : {0u, 1u, 2u, n / 2, n / 2 + 1, 1u, n - 2, n - 1}) {
      const std::byte* record = file.RecordAt(i);
      ASSERT_NE(record, nullptr) << i;
      EXPECT_EQ(std::memcmp(record, MakeRecord(length, i).data(), length), 0) << i;
    }
    EXPECT_EQ(file.RecordAt(n), nullptr);
    file.Finish();
    EXPECT_EQ(FileSize(path), std::uintmax_t{n} * length);

    file.Close();
    EXPECT_EQ(FileSize(path), 0u);
    EXPECT_EQ(file.Count(), 0u);
  }
}

TEST(SpillFile, LentFileIsEmptyAndEmptiedAgainOnClose) {
  TempDir dir;
  const platform::TempFile* path = dir.Files().secondData;
  SpillFile file;
  file.Open(path, 16);
  const std::vector<std::byte> record = MakeRecord(16, 1);
  file.Append(record);
  file.Finish();
  ResultFileIo& io = file.Lend(path);
  EXPECT_FALSE(file.IsOpen());  // holds no records of its own
  EXPECT_EQ(file.Count(), 0u);
  EXPECT_EQ(FileSize(path), 0u);
  ASSERT_EQ(io.WriteAt(100, record.data(), record.size()), record.size());
  file.Close();
  EXPECT_EQ(FileSize(path), 0u);
}

}  // namespace
}  // namespace corvant
