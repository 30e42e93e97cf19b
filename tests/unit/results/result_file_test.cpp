/*
 * Writes rows of an integer, a text and a double to a ResultFile and reads them back under budgets
 * that keep all, some or none of them in memory. MakeRow and ExpectRow derive a row's contents
 * from its number alone, so a row can be checked in whatever order it is read. The usual order of
 * calls is StartRows, WriteResultRow for each row, TruncateResultFile and then the reads; one test
 * reads without the truncating call. Other tests cover reuse, rows of no length and the errors
 * thrown when the file is absent or can't grow.
 */
#include "results/result_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <vector>

#include "diag/error.h"
#include "results/result_row.h"
#include "result_fixture.h"

namespace corvant {
namespace {

using testing::Bytes;
using testing::FileSize;
using testing::TempDir;
using testing::TextAt;
using testing::TextBytes;
using testing::ValueAt;

// INTEGER, VARCHAR(12), DOUBLE: 4 + 12 + 8 data bytes and three indicators.
const std::uint16_t kLengths[] = {4, 12, 8};

// Every third row has a NULL text: row 3 is 3, NULL, 1.5 and row 4 is 4, "row 4", 2.0. ExpectRow
// repeats these rules, so the two must change together.
std::vector<std::byte> MakeRow(const ResultRowLayout& layout, std::int32_t i) {
  std::vector<std::byte> row(layout.RowLength());
  StoreValue(row.data(), layout, 0, Bytes(i));
  if (i % 3 == 0) {
    StoreNull(row.data(), layout, 1);
  } else {
    const std::string text = "row " + std::to_string(i);
    StoreValue(row.data(), layout, 1, TextBytes(text.c_str()));
  }
  const double d = i * 0.5;
  StoreValue(row.data(), layout, 2, Bytes(d));
  return row;
}

void ExpectRow(const std::byte* row, const ResultRowLayout& layout, std::int32_t i) {
  // A failed ASSERT leaves only this helper, not the calling test, whose loop goes on to the next
  // row.
  ASSERT_NE(row, nullptr) << i;
  EXPECT_EQ(ValueAt<std::int32_t>(row, layout, 0), i);
  EXPECT_EQ(ReadIndicator(row, layout, 0), 4u);
  if (i % 3 == 0) {
    EXPECT_TRUE(IsNullValue(row, layout, 1)) << i;
  } else {
    EXPECT_EQ(TextAt(row, layout, 1), "row " + std::to_string(i));
  }
  // Halves of small integers are exact in binary, so the doubles can be compared for equality.
  EXPECT_EQ(ValueAt<double>(row, layout, 2), i * 0.5);
}

TEST(ResultRowLayout, PlacesValuesThenIndicators) {
  const ResultRowLayout layout(kLengths);
  EXPECT_EQ(layout.ValueOffset(0), 0u);
  EXPECT_EQ(layout.ValueOffset(1), 4u);
  EXPECT_EQ(layout.ValueOffset(2), 16u);
  EXPECT_EQ(layout.DataLength(), 24u);
  EXPECT_EQ(layout.IndicatorOffset(0), 24u);
  EXPECT_EQ(layout.IndicatorOffset(2), 32u);
  EXPECT_EQ(layout.RowLength(), 36u);

  // The row is filled with AB beforehand, so the indicators read below must have been written by
  // the calls and can't be lucky zeros.
  std::vector<std::byte> row(layout.RowLength(), std::byte{0xAB});
  StoreValue(row.data(), layout, 1, TextBytes("a text that is far too long"));
  EXPECT_EQ(ReadIndicator(row.data(), layout, 1), 12u);  // cut to the column
  StoreNull(row.data(), layout, 0);
  EXPECT_EQ(ReadIndicator(row.data(), layout, 0), kNullIndicator);
}

// The same rows read back whether the budget keeps them all in memory, some, or none.
TEST(ResultFile, RoundTripsRowsInMemoryAndSpilled) {
  const ResultRowLayout layout(kLengths);
  const std::size_t rowLength = layout.RowLength();
  // 5000 rows of 36 bytes come to 180000 bytes. The first limit holds them all, the second is 1800
  // bytes, and the third keeps nothing in memory.
  const std::size_t budgets[] = {std::size_t{64} << 20, rowLength * 50, 0};
  for (std::size_t limit : budgets) {
    TempDir dir;
    MemoryBudget budget(limit);
    ResultFile file(dir.Files().firstData, budget);
    file.StartRows(layout.RowLength());
    const int n = 5000;
    for (int i = 0; i < n; ++i) file.WriteResultRow(MakeRow(layout, i).data());
    file.TruncateResultFile();
    EXPECT_EQ(file.RowCount(), static_cast<std::uint32_t>(n));
    EXPECT_LE(budget.used(), limit);
    // For the middle limit this is 1800 / 4 * 3 = 1350, less than 180000, so the file must have
    // spilled.
    EXPECT_EQ(file.Spilled(), limit / 4 * 3 < n * rowLength) << limit;  // rows get three quarters
    // A row is either in memory or in the file, never in both, so the file's size accounts for
    // exactly the rest.
    EXPECT_EQ(FileSize(file.file()), (n - file.RowsInMemory()) * rowLength);

    for (int i = 0; i < n; ++i) ExpectRow(file.RowAt(i), layout, i);  // in order
    // The jumps go both ways, so a read can't depend on the row before it having just been
    // fetched.
    for (int i : {4999, 0, 2500, 49, 50, 51, 17}) ExpectRow(file.RowAt(i), layout, i);  // by jumps
    EXPECT_EQ(file.RowAt(n), nullptr);

    std::vector<std::byte> copy(rowLength);
    ASSERT_TRUE(file.ReadRow(4321, copy));
    ExpectRow(copy.data(), layout, 4321);
  }
}

TEST(ResultFile, ReadsSpilledRowsBeforeTheyAreFlushed) {
  TempDir dir;
  MemoryBudget budget(0);
  ResultFile file(dir.Files().firstData, budget);
  const ResultRowLayout layout(kLengths);
  file.StartRows(layout.RowLength());
  for (int i = 0; i < 10; ++i) file.WriteResultRow(MakeRow(layout, i).data());
  // No TruncateResultFile came before this read, so rows still waiting to be written must be found
  // too. The next write must then append row 10 as if nothing had been read.
  ExpectRow(file.RowAt(9), layout, 9);
  file.WriteResultRow(MakeRow(layout, 10).data());
  ExpectRow(file.RowAt(10), layout, 10);
}

TEST(ResultFile, ClearReturnsMemoryAndDiskSpace) {
  TempDir dir;
  const ResultRowLayout layout(kLengths);
  // The budget is a tenth of the rows to come, so both memory and file are in use. The two checks
  // for more than zero give the zeros after the second StartRows their meaning.
  MemoryBudget budget(layout.RowLength() * 10);
  ResultFile file(dir.Files().firstData, budget);
  file.StartRows(layout.RowLength());
  for (int i = 0; i < 100; ++i) file.WriteResultRow(MakeRow(layout, i).data());
  file.TruncateResultFile();
  EXPECT_GT(FileSize(file.file()), 0u);
  EXPECT_GT(budget.used(), 0u);

  file.StartRows(layout.RowLength());  // a new pass drops the old rows
  EXPECT_EQ(file.RowCount(), 0u);
  EXPECT_EQ(budget.used(), 0u);
  EXPECT_EQ(FileSize(file.file()), 0u);
  EXPECT_EQ(file.RowAt(0), nullptr);
}

TEST(ResultFile, CountsRowsOfNoLength) {
  TempDir dir;
  MemoryBudget budget;
  ResultFile file(dir.Files().firstData, budget);
  file.StartRows(0);
  // With a row length of 0 there are no bytes to copy, so a null row is allowed. RowAt must still
  // return something other than null for a counted row, because null means past the end.
  for (int i = 0; i < 3; ++i) file.WriteResultRow(nullptr);
  EXPECT_EQ(file.RowCount(), 3u);
  EXPECT_NE(file.RowAt(2), nullptr);
  EXPECT_EQ(file.RowAt(3), nullptr);
}

TEST(ResultFile, ReportsFileFailures) {
  const ResultRowLayout layout(kLengths);
  const std::vector<std::byte> row = MakeRow(layout, 1);
  MemoryBudget none(0);
  {
    ResultFile file(nullptr, none);  // the statement has no file to spill to
    // Starting without a file is no error; it is reported only when a row has to spill, which a
    // budget of 0 forces.
    file.StartRows(layout.RowLength());
    try {
      file.WriteResultRow(row.data());
      ADD_FAILURE() << "no error";
    } catch (const DriverError& e) {
      EXPECT_EQ(e.code(), DiagCode::CannotOpenResultFile);
    }
  }
  {
    // A disk that fills up: files may not grow past 64 KB for the while.
    TempDir dir;
    ResultFile file(dir.Files().firstData, none);
    file.StartRows(layout.RowLength());
    // By default SIGXFSZ ends the process when a write passes the size limit. Once it is ignored,
    // the write fails with an error that can be reported.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again.
    small.rlim_cur = 64 << 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      for (int i = 0; i < 100000; ++i) file.WriteResultRow(row.data());
      file.TruncateResultFile();
      ADD_FAILURE() << "no error";
    } catch (const DriverError& e) {
      EXPECT_EQ(e.code(), DiagCode::DiskFullWritingResultFile);
    }
    // The limit holds for the whole process, so it is restored before later tests write files. It
    // goes back ahead of the signal handler, so no write can meet the small limit with the default
    // action in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
}

}  // namespace
}  // namespace corvant
