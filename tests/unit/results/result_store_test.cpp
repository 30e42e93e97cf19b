/*
 * Drives a ResultStore through the steps of a query: rows go to the selected output file,
 * SortResultSet builds an index over the selected input file, and ReadResultRow fetches rows by
 * their place in that index. Record numbers are kept and read back separately. GroupScan builds on
 * the sorted order and marks where each group begins. A bound of 0 pushes the data out to the
 * temporary files, and ResetResultFiles empties the store and returns both selectors to the first
 * file.
 */
#include "results/result_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "results/result_group_scan.h"
#include "result_fixture.h"

namespace corvant {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::TextBytes;
using testing::ValueAt;

TEST(ResultStore, RecordNumbersRoundTrip) {
  TempDir dir;
  for (std::size_t bound : {std::size_t{1} << 20, std::size_t{0}}) {
    ResultStore store(dir.Files(), bound);
    store.StartRecordNumbers(2);
    for (std::uint32_t r = 0; r < 1000; ++r) {
      // Each row holds two locators, as announced to StartRecordNumbers. 700 is a multiple of 7,
      // so row 700 is {701, 0} and a null record; row 2 has {6, 2} as its second locator.
      const RecordLocator row[] = {{r + 1, 0}, {r % 7 == 0 ? kNullRecord : r * 3, r % 3}};
      store.WriteRecordNumbers(row);
    }
    store.RecordNumbers().TruncateResultFile();
    RecordLocator back[2];
    ASSERT_TRUE(store.ReadRecordNumbers(700, back));
    EXPECT_EQ(back[0].record, 701u);
    EXPECT_EQ(back[1].record, kNullRecord);
    ASSERT_TRUE(store.ReadRecordNumbers(2, back));
    EXPECT_EQ(back[1].record, 6u);
    EXPECT_EQ(back[1].subRow, 2u);
    EXPECT_FALSE(store.ReadRecordNumbers(1000, back));
    // Both rounds use the same four files, so the first store must leave them empty for the
    // second.
    store.ResetResultFiles();
  }
}

TEST(ResultStore, SelectorsAndIdentityIndex) {
  TempDir dir;
  ResultStore store(dir.Files());
  EXPECT_EQ(store.InputId(), DataFileId::First);
  EXPECT_EQ(store.OutputId(), DataFileId::First);
  store.SelectOutput(DataFileId::Second);
  const std::uint16_t lengths[] = {4};
  const ResultRowLayout layout(lengths);
  std::vector<std::byte> row(layout.RowLength());
  store.Output().StartRows(layout.RowLength());
  for (std::int32_t i = 10; i < 13; ++i) {
    StoreValue(row.data(), layout, 0, Bytes(i));
    store.Output().WriteResultRow(row.data());
  }
  // The sort works on the input selection, which still points at the first file. Without this line
  // it would index a file with no rows.
  store.SelectInput(DataFileId::Second);
  // A request without keys keeps the order of writing: position 2 is the third row, with the value
  // 12, and entry 1 bears bookmark 1.
  ASSERT_EQ(store.SortResultSet({}), SortStatus::Done);
  ASSERT_EQ(store.Index().Count(), 3u);
  ASSERT_TRUE(store.ReadResultRow(2, row));
  EXPECT_EQ(ValueAt<std::int32_t>(row.data(), layout, 0), 12);
  EXPECT_FALSE(store.ReadResultRow(3, row));
  EXPECT_EQ(store.ReadIndexEntry(1)->bookmark, 1u);

  store.ResetResultFiles();
  EXPECT_EQ(store.InputId(), DataFileId::First);
  EXPECT_EQ(store.OutputId(), DataFileId::First);
  EXPECT_EQ(store.Data(DataFileId::Second).RowCount(), 0u);
  EXPECT_FALSE(store.ReadResultRow(0, row));
}

// The files hold the rows without a name on disk, however much they hold, and never get one.
TEST(ResultStore, FilesNeverAppearOnDisk) {
  TempDir dir;
  const ResultFiles files = dir.Files();
  ResultStore store(files, 0);
  const std::uint16_t lengths[] = {4};
  const ResultRowLayout layout(lengths);
  std::vector<std::byte> row(layout.RowLength());
  store.Output().StartRows(layout.RowLength());
  for (std::int32_t i = 0; i < 100; ++i) {
    // The values fall from 0 to -99, so an ascending sort has to turn the whole order round.
    StoreValue(row.data(), layout, 0, Bytes(-i));
    store.Output().WriteResultRow(row.data());
  }
  const SortKey keys[] = {{4, 4, layout.ValueOffset(0), layout.IndicatorOffset(0), false}};
  SortRequest request;
  request.keys = keys;
  ASSERT_EQ(store.SortResultSet(request), SortStatus::Done);
  // Something must really have been written, or finding the directory empty would prove nothing.
  EXPECT_GT(files.rowIndex->Size() + files.firstData->Size(), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  store.ResetResultFiles();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Grouping: sort by the group key, then scan; "abc" and "ABC" fall into one group.
TEST(GroupScan, FindsGroupsOfASortedResult) {
  TempDir dir;
  ResultStore store(dir.Files(), 0);  // rows, index and runs all on disk
  const std::uint16_t lengths[] = {8, 4};
  const ResultRowLayout layout(lengths);
  const char* names[] = {"abc", "b", "ABC", "a", "B", "Abc"};
  std::vector<std::byte> row(layout.RowLength());
  store.Output().StartRows(layout.RowLength());
  for (std::int32_t i = 0; i < 6; ++i) {
    StoreValue(row.data(), layout, 0, TextBytes(names[i]));
    StoreValue(row.data(), layout, 1, Bytes(i));
    store.Output().WriteResultRow(row.data());
  }
  store.Output().TruncateResultFile();
  const SortKey keys[] = {{12, 8, layout.ValueOffset(0), layout.IndicatorOffset(0), false}};
  SortRequest request;
  request.keys = keys;
  ASSERT_EQ(store.SortResultSet(request), SortStatus::Done);

  // The scan gets the same keys as the sort. It can only see a group as neighbouring rows, so a
  // different order would break one group into several.
  GroupScan scan(store, keys);
  std::vector<std::vector<std::int32_t>> groups;
  bool starts = false;
  while (scan.Next(row, starts)) {
    // The very first row has to report a start, because back() on an empty vector is undefined.
    if (starts) groups.emplace_back();
    groups.back().push_back(ValueAt<std::int32_t>(row.data(), layout, 1));
  }
  // The numbers are the positions in names: "a" is row 3, the three spellings of "abc" are rows 0,
  // 2 and 5, and "b" and "B" are 1 and 4. Rows with equal keys are expected in the order they were
  // written.
  EXPECT_EQ(groups, (std::vector<std::vector<std::int32_t>>{{3}, {0, 2, 5}, {1, 4}}));
}

}  // namespace
}  // namespace corvant
