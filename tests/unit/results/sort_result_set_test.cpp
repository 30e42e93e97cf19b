/*
 * Runs whole sorts through a ResultStore and checks the order in which rows come back, along with
 * progress, cancelling, traces, bookmarks and file sizes. A test writes its rows to the store's
 * output, fills a SortRequest with keys and hooks, calls SortResultSet, then reads rows or index
 * entries by sorted position. Since the fixture stores each row's scan position as its id, the ids
 * read back show both the order and whether ties kept their place. The memory bound given to the
 * store steers the sort between memory and the temporary files; a bound of 0 forces the files.
 */
#include "results/sort_result_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "catalog/sql_types.h"
#include "diag/error.h"
#include "results/result_store.h"
#include "result_fixture.h"

namespace corvant {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::TextBytes;
using testing::ValueAt;

// Rows of (INTEGER id, VARCHAR(16) name, DOUBLE amount); id is the scan position.
struct Row {
  const char* name;  // nullptr: NULL
  double amount;
  // When set, amount is ignored and the column is stored as NULL.
  bool amountNull = false;
};

// The fixture keeps one row layout and one temporary directory per test. Rows go in through Write
// and come out through Order; SortedIds joins the two for tests that need only the resulting
// order.
class SortTest : public ::testing::Test {
 protected:
  // Indexed by column like the types in Key; the two lists must stay in step.
  static constexpr std::uint16_t kLengths[3] = {4, 16, 8};
  const ResultRowLayout layout_{kLengths};

  // A key carries its own type, length and offsets, so the sort needs no layout to find the value
  // and its indicator.
  SortKey Key(std::size_t column, bool descending = false) const {
    const std::int16_t types[] = {kSqlInteger, kSqlVarChar, kSqlDouble};
    return {types[column], layout_.MaxLength(column), layout_.ValueOffset(column), layout_.IndicatorOffset(column),
            descending};
  }

  // Stores of one test share the same files. SortedIds destroys its store on return, so the next
  // one doesn't meet a store still using them.
  std::unique_ptr<ResultStore> MakeStore(std::size_t memoryBound) {
    return std::make_unique<ResultStore>(dir_.Files(), memoryBound);
  }

  void Write(ResultStore& store, const std::vector<Row>& rows) {
    ResultFile& out = store.Output();
    out.StartRows(layout_.RowLength());
    // One buffer serves all rows. That works because each pass stores every column again, as a
    // value or as NULL, so no NULL mark carries over from the row before.
    std::vector<std::byte> row(layout_.RowLength());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto id = static_cast<std::int32_t>(i);
      StoreValue(row.data(), layout_, 0, Bytes(id));
      if (rows[i].name == nullptr) {
        StoreNull(row.data(), layout_, 1);
      } else {
        StoreValue(row.data(), layout_, 1, TextBytes(rows[i].name));
      }
      if (rows[i].amountNull) {
        StoreNull(row.data(), layout_, 2);
      } else {
        StoreValue(row.data(), layout_, 2, Bytes(rows[i].amount));
      }
      out.WriteResultRow(row.data());
    }
    out.TruncateResultFile();
  }

  // The ids in fetch order.
  std::vector<std::int32_t> Order(ResultStore& store) {
    std::vector<std::int32_t> ids;
    for (std::uint32_t p = 0; p < store.Index().Count(); ++p) {
      // The id is read from the row itself, not from the index entry, so a wrong link between
      // index and row shows up as a wrong id.
      const std::byte* row = store.ResultRowAt(p);
      if (row == nullptr) {
        ADD_FAILURE() << "missing row at " << p;
        break;
      }
      ids.push_back(ValueAt<std::int32_t>(row, layout_, 0));
    }
    return ids;
  }

  std::vector<std::int32_t> SortedIds(std::size_t memoryBound, const std::vector<Row>& rows,
                                      std::vector<SortKey> keys) {
    auto store = MakeStore(memoryBound);
    Write(*store, rows);
    SortRequest request;
    request.keys = keys;
    EXPECT_EQ(store->SortResultSet(request), SortStatus::Done);
    return Order(*store);
  }

  TempDir dir_;
};

// Many rows with few distinct keys: every budget gives the same order, equal keys keep their
// scan order, and with a tight budget the sort merges runs from the scratch file.
TEST_F(SortTest, StableAndIdenticalAtEveryMemoryBound) {
  const char* names[] = {"delta", "Alpha", "charlie", "ALPHA", "bravo", "alpha", nullptr};
  std::vector<Row> rows;
  // Three spellings of alpha fold into one, leaving five names including NULL; with eleven amounts
  // that is at most 55 distinct keys for 20000 rows, so ties are everywhere.
  for (int i = 0; i < 20000; ++i) rows.push_back({names[(i * 5 + i / 3) % 7], double((i * 37) % 11)});

  const std::vector<SortKey> keys = {Key(1), Key(2, true)};
  // The expected order comes from a separate comparison written here, not from CompareKeys, so an
  // error there can't hide by appearing on both sides.
  const std::vector<std::int32_t> expected = [&] {
    std::vector<std::int32_t> ids(rows.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::int32_t>(i);
    auto lowered = [&](int i) {
      // The empty string stands in for NULL only when both names are NULL, as the check on na and
      // nb has already separated mixed pairs. Two NULL names then tie and the amount decides.
      std::string s = rows[i].name == nullptr ? "" : rows[i].name;
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
      const bool na = rows[a].name == nullptr, nb = rows[b].name == nullptr;
      if (na != nb) return na;  // NULL first
      if (lowered(a) != lowered(b)) return lowered(a) < lowered(b);
      return rows[a].amount > rows[b].amount;  // descending
    });
    return ids;
  }();

  // The bounds are 64 MiB, 200 KiB and nothing. The values alone take 28 bytes a row, 560000 bytes
  // in all, so the middle bound can't hold the rows.
  for (std::size_t bound : {std::size_t{64} << 20, std::size_t{200} << 10, std::size_t{0}}) {
    EXPECT_EQ(SortedIds(bound, rows, keys), expected) << "memory bound " << bound;
  }
}

TEST_F(SortTest, LargeInMemorySortMergesItsBlocksStably) {
  std::vector<Row> rows;
  // The product passes 2375000000 at the end, beyond a 32-bit int, hence the LL. Each of the 1000
  // amounts occurs in 300 rows.
  for (int i = 0; i < 300000; ++i) rows.push_back({"x", double((i * 7919LL) % 1000)});
  const std::vector<std::int32_t> ids = SortedIds(std::size_t{256} << 20, rows, {Key(2)});
  ASSERT_EQ(ids.size(), rows.size());
  for (std::size_t p = 1; p < ids.size(); ++p) {
    const double a = rows[ids[p - 1]].amount, b = rows[ids[p]].amount;
    // Checking neighbours is enough: amounts may not fall, and within equal amounts the ids must
    // rise, which proves order and stability without a second sort.
    ASSERT_TRUE(a < b || (a == b && ids[p - 1] < ids[p])) << p;
  }
}

TEST_F(SortTest, NullsFirstAscendingLastDescending) {
  const std::vector<Row> rows = {{"a", 2}, {"b", 0, true}, {"c", 1}, {"d", 0, true}, {"e", 3}};
  EXPECT_EQ(SortedIds(1 << 20, rows, {Key(2)}), (std::vector<std::int32_t>{1, 3, 2, 0, 4}));
  // Descending reverses the values but not the ties: the NULL rows 1 and 3 move to the end and
  // still stand in scan order.
  EXPECT_EQ(SortedIds(1 << 20, rows, {Key(2, true)}), (std::vector<std::int32_t>{4, 0, 2, 1, 3}));
}

TEST_F(SortTest, EqualKeysKeepScanOrder) {
  // Texts equal but for case, doubles equal within the tolerance, a key equal in every row.
  const std::vector<Row> rows = {{"abc", 1.0}, {"ABC", 1.0 + 1e-9}, {"Abc", 1.0 - 2e-9}, {"aBC", 1.0}};
  EXPECT_EQ(SortedIds(1 << 20, rows, {Key(1)}), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // The amounts lie at most 3e-9 apart. An exact comparison would give 2, 0, 3, 1 instead.
  EXPECT_EQ(SortedIds(1 << 20, rows, {Key(2)}), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(SortedIds(1 << 20, rows, {Key(1, true), Key(2, true)}), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST_F(SortTest, ProgressCountsStepsAndEndsFinished) {
  for (std::size_t n : {0, 1, 5000}) {
    auto store = MakeStore(n == 5000 ? 0 : 1 << 20);  // the larger one merges from the scratch file
    std::vector<Row> rows(n, Row{"z", 1});
    Write(*store, rows);
    // Starting at 77 shows that the sort sets both counters itself, even for zero rows, where the
    // total must become 0.
    std::atomic<std::uint32_t> total{77}, steps{77};
    std::vector<std::uint32_t> seen;
    SortRequest request;
    const SortKey keys[] = {Key(1)};
    request.keys = keys;
    request.progress = {&total, &steps, [&] { seen.push_back(steps.load()); }};
    ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
    EXPECT_EQ(total.load(), n);
    EXPECT_EQ(steps.load(), 0xFFFFFFFFu);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 0xFFFFFFFFu);  // the callback also sees the finished mark
    if (n > 1) {
      EXPECT_GT(seen.size(), 2u);
      // The first call already sees 1, so the step is counted before the callback runs.
      // CancelFromAnotherThread depends on this order.
      EXPECT_EQ(seen.front(), 1u);
    } else {
      EXPECT_EQ(seen.size(), 1u);  // nothing to partition
    }
    EXPECT_EQ(store->Index().Count(), n);  // the index is built either way
  }
}

TEST_F(SortTest, CancelFromCallbackStopsTheSort) {
  for (std::size_t bound : {std::size_t{64} << 20, std::size_t{0}}) {
    auto store = MakeStore(bound);
    std::vector<Row> rows;
    // Amounts fall as ids rise, so the finished order is the exact reverse of the scan: row 49999
    // holds 1 and comes first.
    for (int i = 0; i < 50000; ++i) rows.push_back({"n", double(50000 - i)});
    Write(*store, rows);
    std::atomic<std::uint32_t> total{0}, steps{0};
    bool cancel = false;
    int calls = 0;
    std::vector<std::string> cancelTrace;
    SortRequest request;
    const SortKey keys[] = {Key(2)};
    request.keys = keys;
    // The flag is true after the second call only; a third call would clear it again. The sort
    // must therefore ask for cancellation after that callback and before the next.
    request.progress = {&total, &steps, [&] { cancel = ++calls == 2; }};
    request.cancelRequested = [&] { return cancel; };
    request.trace.cancel = [&](std::string_view text) { cancelTrace.emplace_back(text); };
    EXPECT_EQ(store->SortResultSet(request), SortStatus::Cancelled) << bound;
    EXPECT_EQ(calls, 2);  // seen at the very step that asked
    EXPECT_NE(steps.load(), 0xFFFFFFFFu);
    EXPECT_EQ(cancelTrace, (std::vector<std::string>{"\r\n**** query cancelled in QuickSort()"}));

    // The statement can sort again afterwards.
    cancel = false;
    // Both hooks are emptied, so the second sort also shows that a request works without them.
    request.cancelRequested = {};
    request.progress.afterStep = {};
    ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
    const std::vector<std::int32_t> ids = Order(*store);
    ASSERT_EQ(ids.size(), rows.size());
    EXPECT_EQ(ids.front(), 49999);
    EXPECT_EQ(ids.back(), 0);
  }
}

// Two waits interlock: the canceller waits for the first counted step, and the sort's callback
// holds that step until the flag is set. Neither depends on timing.
TEST_F(SortTest, CancelFromAnotherThread) {
  auto store = MakeStore(std::size_t{16} << 20);
  std::vector<Row> rows;
  // 104729 shares no factor with 400000, so all amounts are distinct and the sort has real work to
  // do.
  for (int i = 0; i < 400000; ++i) rows.push_back({"n", double((i * 104729LL) % 400000)});
  Write(*store, rows);

  // Both must start at 0, because the canceller takes any other step count as a sign that the sort
  // has begun.
  std::atomic<std::uint32_t> total{0}, steps{0};
  std::atomic<bool> cancel{false};
  SortRequest request;
  const SortKey keys[] = {Key(2), Key(1)};
  request.keys = keys;
  // The first step waits for the other thread, so the cancel surely lands mid-sort.
  request.progress = {&total, &steps, [&] {
                        while (!cancel.load()) std::this_thread::yield();
                      }};
  request.cancelRequested = [&] { return cancel.load(); };

  std::thread canceller([&] {
    while (steps.load() == 0) std::this_thread::yield();  // the sort is under way
    cancel.store(true);
  });
  const SortStatus status = store->SortResultSet(request);
  // Joining comes before the checks and before the locals go, since the thread holds references to
  // them and a joinable std::thread must not be destroyed.
  canceller.join();
  EXPECT_EQ(status, SortStatus::Cancelled);
  EXPECT_NE(steps.load(), 0xFFFFFFFFu);
}

// The names sort to rows 1, 3, 0, 2. With bookmarks on, an entry's bookmark is its sorted
// position; otherwise it equals the row number, so position 0 has bookmark 1.
TEST_F(SortTest, BookmarksFollowPositions) {
  const std::vector<Row> rows = {{"c", 0}, {"a", 0}, {"d", 0}, {"b", 0}};
  for (bool bookmarks : {false, true}) {
    auto store = MakeStore(1 << 20);
    Write(*store, rows);
    SortRequest request;
    const SortKey keys[] = {Key(1)};
    request.keys = keys;
    request.bookmarks = bookmarks;
    ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
    for (std::uint32_t p = 0; p < 4; ++p) {
      const auto entry = store->ReadIndexEntry(p);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->bookmark, bookmarks ? p : entry->row);
    }
    EXPECT_FALSE(store->ReadIndexEntry(4));
    if (bookmarks) {
      // The result is a position counted from 1, which leaves 0 free to mean not found: bookmark 0
      // is in the first entry and gives 1.
      EXPECT_EQ(store->FindBookmark(0, 4), 1u);
      EXPECT_EQ(store->FindBookmark(3, 4), 4u);
      EXPECT_EQ(store->FindBookmark(9, 4), 0u);  // looked for from the last entry down
      // Bookmark 3 is in the fourth entry, but only the first two are searched.
      EXPECT_EQ(store->FindBookmark(3, 2), 0u);  // past the rows the client may fetch
      EXPECT_EQ(store->FindBookmark(0, 0), 0u);
    }
  }
}

TEST_F(SortTest, IndexGoesToItsFileWhenMemoryIsShort) {
  auto store = MakeStore(0);
  std::vector<Row> rows;
  for (int i = 0; i < 3000; ++i) rows.push_back({"k", double(3000 - i)});
  Write(*store, rows);
  SortRequest request;
  const SortKey keys[] = {Key(2)};
  request.keys = keys;
  ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
  // The rows are on disk, so the sorted index carries each row behind its entry.
  EXPECT_TRUE(store->Index().OnFile());
  EXPECT_TRUE(store->Index().HoldsRows());
  // Each record is an 8-byte entry followed by the full row.
  EXPECT_EQ(testing::FileSize(dir_.Files().rowIndex), 3000u * (8 + layout_.RowLength()));
  const std::vector<std::int32_t> ids = Order(*store);
  ASSERT_EQ(ids.size(), 3000u);
  for (int p = 0; p < 3000; ++p) ASSERT_EQ(ids[p], 2999 - p);
  // A jump back reads the single entry.
  EXPECT_EQ(store->ReadIndexEntry(10)->row, 2989u);

  // A reset has to empty all three files, drop the index and give back every byte charged to the
  // budget.
  store->ResetResultFiles();
  for (const platform::TempFile* file : {dir_.Files().rowIndex, dir_.Files().firstData, dir_.Files().secondData}) {
    EXPECT_EQ(testing::FileSize(file), 0u) << file->path();
  }
  EXPECT_EQ(store->Index().Count(), 0u);
  EXPECT_EQ(store->Budget().used(), 0u);
}

TEST_F(SortTest, TracesTheSortSteps) {
  auto store = MakeStore(1 << 20);
  Write(*store, {{"b", 1}, {"a", 2}});
  std::string sortTrace, executeTrace;
  SortRequest request;
  request.trace.sort = [&](std::string_view t) { sortTrace += t; };
  request.trace.execute = [&](std::string_view t) { executeTrace += t; };
  // A request without keys still succeeds and writes the sort trace, but the execute trace stays
  // empty until a sort really runs.
  ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);  // no keys: no sort
  EXPECT_EQ(sortTrace, "\r\n{SortResultSet, fIndex.handle = ffff, hResult = ffff");
  EXPECT_EQ(executeTrace, "");
  const SortKey keys[] = {Key(1)};
  request.keys = keys;
  ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
  EXPECT_EQ(executeTrace, "\r\nPerforming manual sort");
  EXPECT_EQ(Order(*store), (std::vector<std::int32_t>{1, 0}));
}

// Wide rows on disk stay where they were written: the runs hold their keys, the index only
// its entries, so the disk takes each row once.
TEST_F(SortTest, WideRowsOnDiskAreWrittenOnce) {
  const std::uint16_t lengths[] = {4, 16, 400};
  const ResultRowLayout wide{lengths};
  auto store = MakeStore(0);
  // Rows are written by hand here because Write is tied to the fixture's narrower layout.
  ResultFile& out = store->Output();
  out.StartRows(wide.RowLength());
  std::vector<std::byte> row(wide.RowLength());
  constexpr int kRows = 2000;
  for (std::int32_t i = 0; i < kRows; ++i) {
    StoreValue(row.data(), wide, 0, Bytes(i));
    // Each of the 500 texts appears four times, in rows 500 apart: rows 0, 500, 1000 and 1500 all
    // hold "key 0".
    const std::string text = "key " + std::to_string((i * 7) % 500);  // ties, kept in row order
    StoreValue(row.data(), wide, 1, TextBytes(text.c_str()));
    StoreValue(row.data(), wide, 2, TextBytes("a long text the sort does not look at"));
    out.WriteResultRow(row.data());
  }
  out.TruncateResultFile();
  const SortKey keys[] = {{kSqlVarChar, 16, wide.ValueOffset(1), wide.IndicatorOffset(1), true}};
  SortRequest request;
  request.keys = keys;
  ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
  EXPECT_FALSE(store->Index().HoldsRows());
  EXPECT_EQ(testing::FileSize(dir_.Files().firstData), std::uintmax_t{kRows} * wide.RowLength());
  EXPECT_EQ(testing::FileSize(dir_.Files().rowIndex), std::uintmax_t{kRows} * 8);
  // A row has at least 420 bytes of values, so runs that carried whole rows would far exceed a
  // quarter of the data.
  EXPECT_LT(testing::FileSize(dir_.Files().secondData), std::uintmax_t{kRows} * wide.RowLength() / 4);
  // '~' sorts after 'k', so the first row passes the descending check whatever its text.
  std::string previous = "~";
  std::int32_t previousId = -1;
  for (std::uint32_t p = 0; p < kRows; ++p) {
    const std::byte* at = store->ResultRowAt(p);
    ASSERT_NE(at, nullptr);
    const std::string text = testing::TextAt(at, wide, 1);
    const auto id = ValueAt<std::int32_t>(at, wide, 0);
    // The order is that of text, not numbers: "key 99" comes before "key 100" when descending. All
    // texts are lower case, so a plain string comparison agrees with the sort's.
    ASSERT_TRUE(text < previous || (text == previous && id > previousId)) << p;
    previous = text;
    previousId = id;
  }
}

// A pass that found its rows without sorting them all (the groups of a grouping, the best rows
// of a row limit) reports the rows it stands for.
TEST_F(SortTest, ReportsTheRowsThePassStandsFor) {
  auto store = MakeStore(1 << 20);
  Write(*store, {{"a", 1}});
  std::string executeTrace;
  std::atomic<std::uint32_t> rows{0}, steps{0};
  SortRequest request;
  const SortKey keys[] = {Key(1)};
  request.keys = keys;
  // One row is stored, yet the total reported must be 1000; the index still holds just the one
  // row.
  request.rowsShown = 1000;
  request.progress.rowsToSort = &rows;
  request.progress.stepsDone = &steps;
  request.trace.execute = [&](std::string_view t) { executeTrace += t; };
  ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
  EXPECT_EQ(executeTrace, "\r\nPerforming manual sort");
  EXPECT_EQ(rows.load(), 1000u);
  EXPECT_EQ(steps.load(), 0xFFFFFFFFu);
  EXPECT_EQ(Order(*store), (std::vector<std::int32_t>{0}));
}

// Keyset cursors rebuild rows from record numbers: the sorted index still leads to the record
// numbers of each row, also when the rows themselves were sorted on disk.
TEST_F(SortTest, SortedEntriesLeadToTheirRecordNumbers) {
  for (std::size_t bound : {std::size_t{1} << 20, std::size_t{0}}) {
    auto store = MakeStore(bound);
    std::vector<Row> rows;
    // 7 and 2000 share no factor, so the amounts are 0 to 1999 once each, and the row at sorted
    // position p must have amount p.
    for (int i = 0; i < 2000; ++i) rows.push_back({"r", double((i * 7) % 2000)});
    Write(*store, rows);
    store->StartRecordNumbers(1);
    // Record numbers are written one per row in scan order, matching the rows already stored, so
    // row i leads to record 1000 + i.
    for (std::uint32_t i = 0; i < 2000; ++i) {
      const RecordLocator locator[] = {{1000 + i, i % 3}};
      store->WriteRecordNumbers(locator);
    }
    SortRequest request;
    const SortKey keys[] = {Key(2)};
    request.keys = keys;
    ASSERT_EQ(store->SortResultSet(request), SortStatus::Done);
    for (std::uint32_t p = 0; p < 2000; p += 37) {
      const auto entry = store->ReadIndexEntry(p);
      ASSERT_TRUE(entry);
      RecordLocator locator[1];
      // The lookup goes by the entry's row number, not by p: sorting reorders the index while
      // record numbers stay in scan order.
      ASSERT_TRUE(store->ReadRecordNumbers(entry->row, locator));
      const std::byte* row = store->ResultRowAt(p);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(locator[0].record, 1000u + static_cast<std::uint32_t>(ValueAt<std::int32_t>(row, layout_, 0)));
      EXPECT_EQ(ValueAt<double>(row, layout_, 2), double(p));
    }
  }
}

TEST_F(SortTest, RefusesKeysOutsideTheRow) {
  auto store = MakeStore(1 << 20);
  Write(*store, {{"b", 1}, {"a", 2}});
  SortKey beyond = Key(2);
  // The 8-byte double would run 4 bytes past the row's end, so the sort must refuse the key by
  // throwing rather than read there.
  beyond.valueOffset = layout_.RowLength() - 4;  // 8 bytes from 4 before the end
  const SortKey keys[] = {beyond};
  SortRequest request;
  request.keys = keys;
  try {
    (void)store->SortResultSet(request);
    // Reached only if nothing was thrown; without it a sort that accepted the key would pass the
    // test.
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.code(), DiagCode::GeneralError);
  }
}

}  // namespace
}  // namespace corvant
