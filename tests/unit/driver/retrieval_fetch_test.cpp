// Moving the cursor and filling bound buffers: rowsets, fetch types, row status, column- and
// row-wise binding, truncation counts and bookmarks.
#include <array>

#include "driver/fetch_position.h"
#include "driver/retrieval_get_data.h"
#include "unit/driver/retrieval_fixture.h"

namespace corvant::testing {
namespace {

// Checks how the cursor moves over an in-memory result and what each fetch writes into bound
// buffers. PositionRowset is first tested alone as plain arithmetic; the RetrievalTest cases then
// run Fetch and ExtendedFetch against a FakeResultSet. Their usual order is to install rows, set
// options and rowset size, bind columns, fetch, and then look at buffers, row status and
// SqlStates. Position is kept in the statement between fetches, so the order of fetches within a
// test matters.
constexpr SQLUSMALLINT kFetchResume = 7;  // gone from ODBC 2 drivers

// Inputs and expected outcome of one PositionRowset call. Rows count from 1, with 0 meaning before
// the start and rows + 1 after the end. An empty first means the fetch type itself is refused,
// which differs from landing outside the result.
struct PositionCase {
  const char* name;
  SQLUSMALLINT type;
  SQLLEN irow;
  std::int64_t rowset;
  std::uint32_t rows, current, positioned;
  std::optional<std::uint32_t> first;
};

TEST(FetchPosition, EveryFetchType) {
  // With rowset 3 over 5 rows, next from row 1 gives 1 + 3 = 4, and from row 4 it would give 7 but
  // stops at 6. Last gives 5 - 3 + 1 = 3, or 1 when there are fewer rows than the rowset. Prior
  // from row 2 would start at -1 and is moved to 1, while prior from row 1 lands before the start.
  // Absolute -1 counts from the end and gives row 5.
  const PositionCase cases[] = {
      {"next from the start", SQL_FETCH_NEXT, 0, 3, 5, 0, 0, 1},
      {"next rowset", SQL_FETCH_NEXT, 0, 3, 5, 1, 5, 4},
      {"next past the last row", SQL_FETCH_NEXT, 0, 3, 5, 4, 5, 6},
      {"next after the end stays there", SQL_FETCH_NEXT, 0, 3, 5, 6, 5, 6},
      {"first", SQL_FETCH_FIRST, 0, 3, 5, 4, 5, 1},
      {"last", SQL_FETCH_LAST, 0, 3, 5, 0, 0, 3},
      {"last of fewer rows than the rowset", SQL_FETCH_LAST, 0, 3, 2, 0, 0, 1},
      {"prior from the first rowset is before the start", SQL_FETCH_PRIOR, 0, 3, 5, 1, 5, 0},
      {"prior overlapping the first row", SQL_FETCH_PRIOR, 0, 3, 5, 2, 5, 1},
      {"prior from after the end", SQL_FETCH_PRIOR, 0, 3, 5, 6, 5, 3},
      {"absolute", SQL_FETCH_ABSOLUTE, 4, 1, 5, 0, 0, 4},
      {"absolute -1 is the last row", SQL_FETCH_ABSOLUTE, -1, 1, 5, 0, 0, 5},
      {"absolute 0 is before the start", SQL_FETCH_ABSOLUTE, 0, 1, 5, 3, 5, 0},
      {"absolute beyond the end", SQL_FETCH_ABSOLUTE, 9, 1, 5, 0, 0, 6},
      {"relative -1 from row 2", SQL_FETCH_RELATIVE, -1, 3, 5, 2, 5, 1},
      {"relative far back", SQL_FETCH_RELATIVE, -10, 3, 5, 2, 5, 0},
      {"resume is not a fetch type", kFetchResume, 0, 1, 5, 0, 0, std::nullopt},
      {"fetch type 0", 0, 0, 1, 5, 0, 0, std::nullopt},
  };
  for (const PositionCase& c : cases) {
    const CursorState cursor{c.rowset, c.rows, c.current, c.positioned};
    EXPECT_EQ(PositionRowset(c.type, c.irow, cursor), c.first) << c.name;
  }
}

TEST_F(RetrievalTest, RowsetsOfThreeOverFiveRows) {
  InstallRows(5);
  SetRowsetSize(3);
  SQLINTEGER ids[3] = {};
  SQLLEN lengths[3] = {};
  // The buffer length is 0 on purpose: a SQL_C_LONG has a fixed size, so the step between rows
  // comes from the type.
  ASSERT_EQ(BindCol(stmt(), 1, SQL_C_LONG, ids, 0, lengths), SQL_SUCCESS);

  SQLULEN fetched = 99;
  // 9 is a filler that differs from the statuses expected below, so each entry has to be written
  // by the fetch.
  std::array<SQLUSMALLINT, 3> status{9, 9, 9};
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_SUCCESS}));
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);  // fixed-size values lie at their own size apart, whatever the buffer length
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(lengths[2], 4);

  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  // The second rowset starts at row 4 and finds two rows. The fetch still succeeds, and the unused
  // third entry is marked SQL_ROW_NOROW.
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_NOROW}));
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 5);
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);

  // Back to the start, then one rowset further back is before the start.
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_FIRST, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_PRIOR, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_ABSOLUTE, -1, &fetched, status.data()), SQL_SUCCESS);
  // The rowset starts at the last row, so one row fits although the size is 3.
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(ExtendedFetch(stmt(), kFetchResume, 0, &fetched, status.data()), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1106"});
}

TEST_F(RetrievalTest, ForwardOnlyCursorStillFillsTheRowStatus) {
  InstallRows(2);
  stmt().options.cursorType = SQL_CURSOR_FORWARD_ONLY;
  SQLUSMALLINT status = 77;
  SQLULEN fetched = 0;
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, &status), SQL_SUCCESS);
  EXPECT_EQ(status, SQL_ROW_SUCCESS);
  // No rowset size was set, and one row comes back although the result has two.
  EXPECT_EQ(fetched, 1u);
}

TEST_F(RetrievalTest, ColumnWiseTextsAdvanceByBufferLengthAndIndicatorsBySqlLen) {
  InstallRows(3);
  SetRowsetSize(3);
  // The step between texts is the buffer length given to BindCol, 8 here, so the second name
  // starts at names[1]. The lengths step by the size of SQLLEN instead.
  char names[3][8];
  SQLLEN lengths[3] = {-7, -7, -7};
  ASSERT_EQ(BindCol(stmt(), 2, SQL_C_CHAR, names, sizeof names[0], lengths), SQL_SUCCESS);
  SQLULEN fetched = 0;
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, nullptr), SQL_SUCCESS_WITH_INFO);  // row 1 is cut
  EXPECT_STREQ(names[0], "abcdefg");
  EXPECT_STREQ(names[1], "name2");
  EXPECT_STREQ(names[2], "name3");
  // The indicator gives the full length of 30, not the 7 characters that fitted before the NUL.
  EXPECT_EQ(lengths[0], 30);
  EXPECT_EQ(lengths[1], 5);
  EXPECT_EQ(lengths[2], 5);
}

TEST_F(RetrievalTest, RowWiseBinding) {
  InstallRows(3);
  SetRowsetSize(3);
  struct Row {
    SQLINTEGER id;
    SQLLEN idLength;
    char name[12];
    SQLLEN nameLength;
  } rows[3] = {};
  // A nonzero bind type is the distance between rows. Values and indicators then both advance by
  // sizeof(Row), and the addresses bound below are those of the first element.
  stmt().options.bindType = sizeof(Row);
  ASSERT_EQ(BindCol(stmt(), 1, SQL_C_LONG, &rows[0].id, 0, &rows[0].idLength), SQL_SUCCESS);
  ASSERT_EQ(BindCol(stmt(), 2, SQL_C_CHAR, rows[0].name, sizeof rows[0].name, &rows[0].nameLength), SQL_SUCCESS);
  SQLULEN fetched = 0;
  // The return code is left unchecked: the first name has 30 characters and is cut to fit 12
  // bytes, and this test looks at where the values land.
  ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, nullptr);
  EXPECT_EQ(rows[1].id, 2);
  EXPECT_EQ(rows[2].id, 3);
  EXPECT_STREQ(rows[2].name, "name3");
  EXPECT_EQ(rows[2].nameLength, 5);
  EXPECT_EQ(rows[0].idLength, 4);
}

TEST_F(RetrievalTest, TwoCutColumnsReportDataTruncatedTwice) {
  Install({{"A", SQL_VARCHAR, 20, 0, 1, false}, {"B", SQL_VARCHAR, 20, 0, 1, false}}, 2,
          {{std::string("first long text"), std::string("second long text")}});
  char a[5], b[5];
  SQLLEN la = 0, lb = 0;
  BindCol(stmt(), 1, SQL_C_CHAR, a, sizeof a, &la);
  BindCol(stmt(), 2, SQL_C_CHAR, b, sizeof b, &lb);
  EXPECT_EQ(Fetch(stmt()), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(a, "firs");
  EXPECT_STREQ(b, "seco");
  EXPECT_EQ(la, 15);
  // Each cut column adds its own 01004, so two columns leave two records. Reading them here
  // empties the list before the second fetch.
  EXPECT_EQ(SqlStates(stmt()), (std::vector<std::string>{"01004", "01004"}));

  // The same through SQLExtendedFetch, as the Driver Manager sends every SQLFetch.
  stmt().currentRow = 0;
  SQLUSMALLINT status = 9;
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, &status), SQL_SUCCESS_WITH_INFO);
  // Truncation is a warning for the call but does not mark the row, whose status stays
  // SQL_ROW_SUCCESS.
  EXPECT_EQ(status, SQL_ROW_SUCCESS);
  EXPECT_EQ(SqlStates(stmt()), (std::vector<std::string>{"01004", "01004"}));
}

TEST_F(RetrievalTest, FailedValueFailsAOneRowRowsetAndMarksItsRowInALargerOne) {
  // 300.0 does not fit a SQL_C_TINYINT, while the rows around it do.
  Install({{"AMOUNT", SQL_DOUBLE, 8, 2, 1, false}}, 1,
          {{Dbl(1.5)}, {Dbl(300.0)}, {Dbl(2.0)}});
  std::uint8_t tiny[3] = {};
  SQLLEN lengths[3] = {};
  BindCol(stmt(), 1, SQL_C_TINYINT, tiny, 0, lengths);
  SQLUSMALLINT status[3] = {};
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, status), SQL_SUCCESS);
  // With one row per rowset the failed row is the whole fetch, so the call itself returns
  // SQL_ERROR.
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, status), SQL_ERROR);
  EXPECT_EQ(status[0], SQL_ROW_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"22003"});

  SetRowsetSize(3);
  // In a rowset of three the same failure marks its own row and lowers the result to
  // SQL_SUCCESS_WITH_INFO. The rows after it are still converted, which is why tiny[2] holds 2.
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_FIRST, 0, nullptr, status), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(status[0], SQL_ROW_SUCCESS);
  EXPECT_EQ(status[1], SQL_ROW_ERROR);
  EXPECT_EQ(status[2], SQL_ROW_SUCCESS);
  EXPECT_EQ(tiny[2], 2);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"22003"});
}

TEST_F(RetrievalTest, UnreadableRowIsAnErrorNotTheEnd) {
  // The position counts from 0, so 1 is the second row. LoadRow returns false for it just as it
  // does past the end, yet the fetch must report S1000 and not SQL_NO_DATA_FOUND, or an
  // application would take the result as complete.
  InstallRows(3).unreadable = 1;
  EXPECT_EQ(Fetch(stmt()), SQL_SUCCESS);
  EXPECT_EQ(Fetch(stmt()), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1000"});
}

TEST_F(RetrievalTest, EmptyResultKeepsAnsweringNoData) {
  // An empty result is still a result: fetching answers no data each time, not the sequence error
  // of a statement without one.
  InstallRows(0);
  EXPECT_EQ(Fetch(stmt()), SQL_NO_DATA_FOUND);
  EXPECT_EQ(Fetch(stmt()), SQL_NO_DATA_FOUND);
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_LAST, 0, nullptr, nullptr), SQL_NO_DATA_FOUND);
}

TEST_F(RetrievalTest, FetchWithoutAResultIsASequenceError) {
  EXPECT_EQ(Fetch(stmt()), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1010"});
  // Clearing executed makes HasRows false while the columns remain, the state of a prepared
  // statement.
  InstallRows(2).executed = false;  // prepared, not executed
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1010"});
}

TEST_F(RetrievalTest, ClosingTheCursorEndsFetching) {
  InstallRows(2);
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  // Closing calls CloseCursor, which clears executed and returns keepsDescription, true by
  // default. Fetching then fails, but the two visible columns can still be counted.
  ASSERT_EQ(FreeStmt(stmt(), SQL_CLOSE), SQL_SUCCESS);
  EXPECT_EQ(Fetch(stmt()), SQL_ERROR);
  SQLSMALLINT columns = 0;
  NumResultCols(stmt(), &columns);
  EXPECT_EQ(columns, 2);  // a prepared statement stays described
}

TEST_F(RetrievalTest, RetrieveDataOffOnlyMovesTheCursor) {
  InstallRows(3);
  // With retrieval off the fetch moves to row 3 and leaves the bound variable at -1. GetData is
  // not affected and reads the value from that row.
  stmt().options.retrieveData = SQL_RD_OFF;
  SQLINTEGER id = -1;
  BindCol(stmt(), 1, SQL_C_LONG, &id, 0, nullptr);
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_LAST, 0, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(stmt().currentRow, 3u);
  ASSERT_EQ(GetData(stmt(), 1, SQL_C_LONG, &id, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(id, 3);
}

TEST_F(RetrievalTest, BindingAgainReplacesAndNullBufferUnbinds) {
  InstallRows(2);
  SQLINTEGER first = 0, second = 0;
  BindCol(stmt(), 1, SQL_C_LONG, &first, 0, nullptr);
  BindCol(stmt(), 1, SQL_C_LONG, &second, 0, nullptr);
  // The second BindCol for column 1 takes the place of the first and adds no entry, so the first
  // variable stays 0.
  EXPECT_EQ(stmt().boundColumns.count, 1);
  Fetch(stmt());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // A null buffer removes the binding. The next fetch lands on row 2, whose ID is 2, so second
  // staying at 1 shows that nothing was written.
  BindCol(stmt(), 1, SQL_C_LONG, nullptr, 0, nullptr);
  EXPECT_EQ(Fetch(stmt()), SQL_SUCCESS);
  EXPECT_EQ(second, 1);
}

TEST_F(RetrievalTest, Bookmarks) {
  InstallRows(5);
  stmt().options.useBookmarks = SQL_UB_ON;
  std::uint32_t bookmarks[2] = {};
  SQLLEN lengths[2] = {};
  SetRowsetSize(2);
  // Column 0 is the bookmark column, usable while bookmarks are switched on.
  ASSERT_EQ(BindCol(stmt(), 0, SQL_C_ULONG, bookmarks, 0, lengths), SQL_SUCCESS);
  SQLINTEGER ids[2] = {};
  BindCol(stmt(), 1, SQL_C_LONG, ids, 0, nullptr);
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_ABSOLUTE, 3, nullptr, nullptr), SQL_SUCCESS);
  // Bookmarks here are the base plus a position counted from 0, so row 3 carries bookmark 0 + 2 =
  // 2.
  EXPECT_EQ(bookmarks[0], 2u);
  EXPECT_EQ(bookmarks[1], 3u);
  EXPECT_EQ(lengths[1], 4);

  // SQLGetData reads the first row of the rowset.
  std::uint32_t bookmark = 0;
  SQLLEN length = 0;
  ASSERT_EQ(GetData(stmt(), 0, SQL_C_ULONG, &bookmark, 0, &length), SQL_SUCCESS);
  EXPECT_EQ(bookmark, 2u);
  std::uint64_t wide = 0;
  // The same bookmark can be read at 64 bits; the reported length then is 8 instead of 4.
  ASSERT_EQ(GetData(stmt(), 0, kCBookmark64, &wide, 0, &length), SQL_SUCCESS);
  EXPECT_EQ(wide, 2u);
  EXPECT_EQ(length, 8);
  ASSERT_EQ(GetData(stmt(), 0, kCVarBookmark, &bookmark, sizeof bookmark, &length), SQL_SUCCESS);
  EXPECT_EQ(bookmark, 2u);
  // A character type is no valid form for a bookmark, even with four bytes of room.
  EXPECT_EQ(GetData(stmt(), 0, SQL_C_CHAR, &bookmark, 4, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1003"});

  // Bookmark 4 belongs to row 5, whose ID is 5.
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_BOOKMARK, 4, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_EQ(ids[0], 5);
  // Bookmarks run from 0 to 4, so 9 matches no row and gives S1111.
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_BOOKMARK, 9, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1111"});

  stmt().options.useBookmarks = SQL_UB_OFF;
  // With bookmarks off the fetch type itself is refused, S1106, before it matters whether the
  // bookmark exists. Column 0 likewise stops being a valid column number, S1002.
  EXPECT_EQ(ExtendedFetch(stmt(), SQL_FETCH_BOOKMARK, 1, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1106"});
  EXPECT_EQ(GetData(stmt(), 0, SQL_C_ULONG, &bookmark, 0, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1002"});
}

TEST_F(RetrievalTest, BookmarkSearchStopsAtTheFirstSmallerBookmark) {
  // The statement owns the result; this reference stays usable as long as that result remains
  // installed.
  FakeResultSet& rows = InstallRows(5);
  rows.bookmarkBase = 10;  // bookmarks 10 ... 14
  stmt().options.useBookmarks = SQL_UB_ON;
  // The answer is a row number counted from 1: bookmark 12 with base 10 is position 2, so row 3. 0
  // means no row carries the bookmark, as for 2 and -1, which lie below the base.
  EXPECT_EQ(FindBookmarkRow(rows, 12), 3u);
  EXPECT_EQ(FindBookmarkRow(rows, 14), 5u);
  EXPECT_EQ(FindBookmarkRow(rows, 2), 0u);
  EXPECT_EQ(FindBookmarkRow(rows, -1), 0u);
}

}  // namespace
}  // namespace corvant::testing
