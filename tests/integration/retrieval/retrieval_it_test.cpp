// Fetching through the unixODBC Driver Manager, over the rows of catalog functions (13 type
// rows, the columns of a table): rowsets and fetch types of SQLExtendedFetch for an ODBC 2
// application and of SQLFetchScroll for an ODBC 3 one, column- and row-wise binding, cut
// values and their diagnostics, SQLGetData in pieces and bookmarks.
#include <array>
#include <cstring>

#include "integration/retrieval/odbc_session.h"

namespace corvant::testing {
namespace {

// Checks cursor positions, buffer contents, lengths and SQLSTATEs against catalog results whose
// rows are known beforehand. A test sets its cursor options on the shared statement handle first,
// then opens a result with a catalog function, and reads back the buffers that a fetch filled. The
// type rows keep a fixed order, from CHAR as row 1 to TIME as row 13, so a name or type code tells
// which row the cursor reached. This fixture asks for ODBC 2 behaviour and RetrievalItOdbc3 keeps
// the base's version; the calls and the expected states follow from that choice.
class RetrievalItOdbc2 : public DemoSession {
 protected:
  OdbcVersion Version() const override { return OdbcVersion::Two; }

  // Opens the 13 type rows under a static cursor. Returns void because the ASSERT macros need it.
  void TypeRows(SQLULEN rowsetSize) {
    // The cursor type has to be set while no cursor is open, so both options come before
    // SQLGetTypeInfo; without a scrollable cursor the fetches other than SQL_FETCH_NEXT would be
    // refused.
    ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC), SQL_SUCCESS);
    ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_ROWSET_SIZE, rowsetSize), SQL_SUCCESS);
    ASSERT_EQ(SQLGetTypeInfo(stmt_, SQL_ALL_TYPES), SQL_SUCCESS);
  }
};

// Walks one cursor through the fetch types; each expected rowset follows from where the fetch
// before it stopped, so the order of the calls matters.
TEST_F(RetrievalItOdbc2, RowsetsOfThreeAndFetchTypes) {
  TypeRows(3);
  SQLSMALLINT types[3] = {};
  SQLLEN typeLengths[3] = {};
  char names[3][16] = {};
  SQLLEN nameLengths[3] = {};
  // Column-wise binding: row i of the rowset goes to element i of each array, and names advances
  // by the 16 bytes given as buffer length.
  ASSERT_EQ(SQLBindCol(stmt_, 2, SQL_C_SHORT, types, 0, typeLengths), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt_, 1, SQL_C_CHAR, names, sizeof names[0], nameLengths), SQL_SUCCESS);
  SQLULEN fetched = 0;
  std::array<SQLUSMALLINT, 3> status{};

  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 3u);
  EXPECT_STREQ(names[0], "CHAR");
  EXPECT_STREQ(names[2], "LONG VARCHAR");
  EXPECT_EQ(types[1], SQL_VARCHAR);
  EXPECT_EQ(types[2], SQL_LONGVARCHAR);
  // The length excludes the terminator: LONG VARCHAR has 12 characters.
  EXPECT_EQ(nameLengths[2], 12);

  // The last full rowset starts at 13 - 3 + 1 = 11, giving DOUBLE, DATE and TIME.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_LAST, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 3u);
  EXPECT_STREQ(names[0], "DOUBLE");
  EXPECT_STREQ(names[2], "TIME");
  EXPECT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);

  // Starting at row 12 leaves only rows 12 and 13, so the third status says that there is no row.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, 12, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_NOROW}));
  EXPECT_STREQ(names[1], "TIME");

  // Relative to the start of the current rowset, not its end: 12 - 10 = 2, which is VARCHAR.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_RELATIVE, -10, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_STREQ(names[0], "VARCHAR");
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_PRIOR, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_STREQ(names[0], "CHAR");  // the rowset before row 2 overlaps row 1
  // The rowset already starts at row 1, so this moves before the start; SQL_FETCH_FIRST must still
  // work from there.
  EXPECT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_PRIOR, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_FIRST, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_STREQ(names[0], "CHAR");
}

// Binds one array of structs instead of an array for each column.
TEST_F(RetrievalItOdbc2, RowWiseBinding) {
  TypeRows(4);
  struct Row {
    char name[16];
    SQLLEN nameLength;
    SQLINTEGER precision;
    SQLLEN precisionLength;
  } rows[4] = {};
  // With the struct's size as bind type, row i is written at the bound address plus i *
  // sizeof(Row), for values and lengths alike. That is why only the members of rows[0] are bound.
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_BIND_TYPE, sizeof(Row)), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt_, 1, SQL_C_CHAR, rows[0].name, sizeof rows[0].name, &rows[0].nameLength), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt_, 3, SQL_C_LONG, &rows[0].precision, 0, &rows[0].precisionLength), SQL_SUCCESS);
  SQLULEN fetched = 0;
  // Rows 6 to 9 are TINYINT, SMALLINT, INTEGER and REAL.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, 6, &fetched, nullptr), SQL_SUCCESS);
  EXPECT_EQ(fetched, 4u);
  EXPECT_STREQ(rows[0].name, "TINYINT");
  EXPECT_EQ(rows[0].precision, 3);
  EXPECT_STREQ(rows[3].name, "REAL");
  EXPECT_EQ(rows[3].precision, 7);
  // Four characters of REAL here, and on the next line the four bytes of an SQLINTEGER.
  EXPECT_EQ(rows[3].nameLength, 4);
  EXPECT_EQ(rows[3].precisionLength, 4);
}

// Both bound columns are too long for their buffers, and each must leave a diagnostic of its own.
TEST_F(RetrievalItOdbc2, TwoCutBoundColumnsReportTwice) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, Text("ACCOUNT_REF"), SQL_NTS),
            SQL_SUCCESS);
  // Room for three characters and the terminator; the lengths still report the uncut 12 and 11.
  char table[4], column[4];
  SQLLEN tableLength = 0, columnLength = 0;
  SQLBindCol(stmt_, 3, SQL_C_CHAR, table, sizeof table, &tableLength);
  SQLBindCol(stmt_, 4, SQL_C_CHAR, column, sizeof column, &columnLength);
  ASSERT_EQ(SQLFetch(stmt_), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(table, "SAL");
  EXPECT_STREQ(column, "ACC");
  EXPECT_EQ(tableLength, 12);
  EXPECT_EQ(columnLength, 11);
  EXPECT_EQ(Odbc2States(), (std::vector<std::string>{"01004", "01004"}));
}

// Reads one long value through a short buffer by repeated SQLGetData calls on the same column.
TEST_F(RetrievalItOdbc2, GetDataInPieces) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, Text("ACCOUNT_REF"), SQL_NTS),
            SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt_), SQL_SUCCESS);
  std::string remarks;
  char piece[8];
  SQLLEN length = 0;
  SQLRETURN rc;
  int calls = 0;
  // Each call continues where the last one stopped. The 17 characters come as 7, 7 and 3, since
  // one of the 8 bytes is the terminator; the fourth call finds nothing left and ends the loop.
  while ((rc = SQLGetData(stmt_, 12, SQL_C_CHAR, piece, sizeof piece, &length)) != SQL_NO_DATA_FOUND) {
    ASSERT_TRUE(SQL_SUCCEEDED(rc));
    remarks += piece;
    // Bounds the loop should the driver hand out the same piece again and again.
    ASSERT_LT(++calls, 10);
  }
  EXPECT_EQ(remarks, "Account reference");
  EXPECT_EQ(calls, 3);
  // Past the only row there is no current row, so SQLGetData must fail with 24000, invalid cursor
  // state.
  EXPECT_EQ(SQLFetch(stmt_), SQL_NO_DATA_FOUND);
  EXPECT_EQ(SQLGetData(stmt_, 12, SQL_C_CHAR, piece, sizeof piece, &length), SQL_ERROR);
  EXPECT_EQ(Odbc2States(), std::vector<std::string>{"24000"});
}

TEST_F(RetrievalItOdbc2, Bookmarks) {
  // Bookmarks must be switched on before the cursor opens.
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_USE_BOOKMARKS, SQL_UB_ON), SQL_SUCCESS);
  TypeRows(1);
  char name[16];
  SQLLEN length = 0;
  SQLBindCol(stmt_, 1, SQL_C_CHAR, name, sizeof name, &length);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, 8, nullptr, nullptr), SQL_SUCCESS);
  std::uint32_t bookmark = 0;
  // Column 0 is the bookmark. It counts from zero here, so row 8 gives 7.
  ASSERT_EQ(SQLGetData(stmt_, 0, SQL_C_ULONG, &bookmark, sizeof bookmark, &length), SQL_SUCCESS);
  EXPECT_EQ(bookmark, 7u);
  // Moves away first, so that INTEGER below can only come from the bookmark fetch.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_FIRST, 0, nullptr, nullptr), SQL_SUCCESS);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_BOOKMARK, bookmark, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_STREQ(name, "INTEGER");
  // With 13 rows, 40 marks no row.
  EXPECT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_BOOKMARK, 40, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(Odbc2States(), std::vector<std::string>{"S1111"});
}

class RetrievalItOdbc3 : public DemoSession {};

// Reads all rows in rowsets of five, with the row count and statuses delivered through statement
// attributes instead of call arguments.
TEST_F(RetrievalItOdbc3, FetchScrollWithARowArray) {
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0),
            SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(5), 0), SQL_SUCCESS);
  // SQLFetchScroll writes into status and fetched through the pointers set below, so both must
  // stay in place during the fetches.
  std::array<SQLUSMALLINT, 5> status{};
  SQLULEN fetched = 0;
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLGetTypeInfo(stmt_, SQL_ALL_TYPES), SQL_SUCCESS);
  SQLSMALLINT types[5] = {};
  SQLLEN lengths[5] = {};
  ASSERT_EQ(SQLBindCol(stmt_, 2, SQL_C_SSHORT, types, 0, lengths), SQL_SUCCESS);

  std::vector<SQLSMALLINT> seen;
  SQLRETURN rc;
  // Runs three times, for 5, 5 and 3 rows; a return with a warning also ends it and then fails the
  // check below, which prints the diagnostics.
  while ((rc = SQLFetchScroll(stmt_, SQL_FETCH_NEXT, 0)) == SQL_SUCCESS) {
    for (SQLULEN i = 0; i < fetched; ++i) {
      EXPECT_EQ(status[i], SQL_ROW_SUCCESS);
      seen.push_back(types[i]);
    }
  }
  EXPECT_EQ(rc, SQL_NO_DATA) << ::testing::PrintToString(StmtDiagnostics());
  EXPECT_EQ(seen, (std::vector<SQLSMALLINT>{1, 12, -1, 3, 2, -6, 5, 4, 7, 6, 8, 9, 10}));
  EXPECT_EQ(status[3], SQL_ROW_NOROW);  // the last rowset held three rows

  // A negative position counts from the end: -1 is row 13 alone, although the rowset could hold
  // five.
  ASSERT_EQ(SQLFetchScroll(stmt_, SQL_FETCH_ABSOLUTE, -1), SQL_SUCCESS);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(types[0], SQL_TIME);
}

TEST_F(RetrievalItOdbc3, VariableBookmarks) {
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0),
            SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_USE_BOOKMARKS, reinterpret_cast<SQLPOINTER>(SQL_UB_VARIABLE), 0),
            SQL_SUCCESS);
  ASSERT_EQ(SQLGetTypeInfo(stmt_, SQL_ALL_TYPES), SQL_SUCCESS);
  std::uint32_t bookmark = 0;
  SQLLEN bookmarkLength = 0;
  char name[16];
  SQLLEN nameLength = 0;
  // Binding column 0 makes each fetch deliver the row's bookmark along with its data.
  ASSERT_EQ(SQLBindCol(stmt_, 0, SQL_C_VARBOOKMARK, &bookmark, sizeof bookmark, &bookmarkLength), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt_, 1, SQL_C_CHAR, name, sizeof name, &nameLength), SQL_SUCCESS);
  ASSERT_EQ(SQLFetchScroll(stmt_, SQL_FETCH_ABSOLUTE, 5), SQL_SUCCESS) << ::testing::PrintToString(StmtDiagnostics());
  EXPECT_EQ(bookmark, 4u);
  EXPECT_EQ(bookmarkLength, 4);
  EXPECT_STREQ(name, "NUMERIC");
  // A copy is needed because the fetch of the last row overwrites the bound bookmark.
  const std::uint32_t saved = bookmark;
  ASSERT_EQ(SQLFetchScroll(stmt_, SQL_FETCH_LAST, 0), SQL_SUCCESS);
  // The bookmark is passed by address, and the offset 0 in the fetch below means that very row,
  // NUMERIC.
  ASSERT_EQ(SQLSetStmtAttr(stmt_, SQL_ATTR_FETCH_BOOKMARK_PTR, const_cast<std::uint32_t*>(&saved), 0), SQL_SUCCESS);
  ASSERT_EQ(SQLFetchScroll(stmt_, SQL_FETCH_BOOKMARK, 0), SQL_SUCCESS) << ::testing::PrintToString(StmtDiagnostics());
  EXPECT_STREQ(name, "NUMERIC");
}

// Asks about columns of the result set itself, so no row has to be fetched.
TEST_F(RetrievalItOdbc3, ColumnAttributesAsOdbc3ApplicationsAskThem) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  // Starts at -1 so that an untouched value cannot pass for SQL_FALSE, which is 0.
  SQLLEN number = -1;
  char text[64];
  SQLSMALLINT length = 0;
  ASSERT_EQ(SQLColAttribute(stmt_, 7, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &number), SQL_SUCCESS);
  EXPECT_EQ(number, SQL_FALSE);  // PRECISION is a signed INTEGER
  ASSERT_EQ(SQLColAttribute(stmt_, 3, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &number), SQL_SUCCESS);
  EXPECT_EQ(number, SQL_ATTR_READONLY);
  ASSERT_EQ(SQLColAttribute(stmt_, 3, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &number), SQL_SUCCESS);
  EXPECT_EQ(number, 3 * 64);  // TABLE_NAME VARCHAR(64): the bytes of its UTF-8
  ASSERT_EQ(SQLColAttribute(stmt_, 3, SQL_DESC_LABEL, text, sizeof text, &length, nullptr), SQL_SUCCESS);
  EXPECT_STREQ(text, "TABLE_NAME");
  // Only that the driver answers these attributes is checked, not what it answers.
  for (SQLUSMALLINT id : {SQL_DESC_OCTET_LENGTH, SQL_DESC_NUM_PREC_RADIX}) {
    EXPECT_TRUE(SQL_SUCCEEDED(SQLColAttribute(stmt_, 7, id, nullptr, 0, nullptr, &number)))
        << id << ::testing::PrintToString(StmtDiagnostics());
  }
  for (SQLUSMALLINT id : {SQL_DESC_BASE_COLUMN_NAME, SQL_DESC_LOCAL_TYPE_NAME}) {
    EXPECT_TRUE(SQL_SUCCEEDED(SQLColAttribute(stmt_, 4, id, text, sizeof text, &length, nullptr)))
        << id << ::testing::PrintToString(StmtDiagnostics());
  }
}

}  // namespace
}  // namespace corvant::testing
