// Executed SELECT statements read through the unixODBC Driver Manager by an ODBC 2
// application: rowsets of 3 over the five customers of the fixture company for static and
// keyset-driven cursors, cut values, pieces, bookmarks over a sorted result, a hidden ORDER BY
// column, an empty result and the stored password that is never delivered.
#include <array>

#include "integration/retrieval/odbc_session.h"

namespace corvant::testing {
namespace {

// Running as an ODBC 2 application decides what the tests below may expect: the states they
// compare are the ODBC 2 ones, such as S1106 and S1002, and rowsets are read with
// SQLExtendedFetch. Each test sets its statement options, runs its SQL through Execute and then
// reads from the same stmt_.
class SelectIt : public DemoSession {
 protected:
  OdbcVersion Version() const override { return OdbcVersion::Two; }
  const char* Dsn() const override { return "Fixture"; }

  // The fatal assertion leaves this helper only, so a test carries on after a failed statement
  // with the failure already recorded. SQL_NTS makes the text end at its terminator.
  void Execute(const char* sql) {
    const SQLRETURN rc = SQLExecDirect(stmt_, Text(sql), SQL_NTS);
    ASSERT_TRUE(SQL_SUCCEEDED(rc)) << sql << ::testing::PrintToString(Odbc2States());
  }
};

// The parameter is the cursor type, held as SQLULEN because SQLSetStmtOption takes its value in
// that type.
class SelectItCursor : public SelectIt, public ::testing::WithParamInterface<SQLULEN> {};

TEST_P(SelectItCursor, RowsetsOfThreeOverFiveRows) {
  // Cursor type and rowset size are set before Execute because the cursor type cannot be changed
  // once a cursor is open.
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, GetParam()), SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_ROWSET_SIZE, 3), SQL_SUCCESS);
  Execute("SELECT ACCOUNT_REF, CREDIT_LIMIT FROM SALES_LEDGER ORDER BY ACCOUNT_REF");
  char refs[3][9] = {};
  SQLLEN refLengths[3] = {};
  double limits[3] = {};
  // Column-wise binding: row r of a rowset lands in refs[r] and refLengths[r], and the buffer
  // length of 9 is also the step between rows. Every array therefore needs as many elements as the
  // rowset size.
  ASSERT_EQ(SQLBindCol(stmt_, 1, SQL_C_CHAR, refs, sizeof refs[0], refLengths), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt_, 2, SQL_C_DOUBLE, limits, 0, nullptr), SQL_SUCCESS);
  SQLULEN fetched = 0;
  std::array<SQLUSMALLINT, 3> status{};

  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_SUCCESS}));
  EXPECT_STREQ(refs[2], "A003");
  EXPECT_EQ(limits[1], 2000.0);
  // The second rowset starts at row 4, so two of its three places are filled: refs[1] is row 5 and
  // the third status is SQL_ROW_NOROW.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_NOROW}));
  EXPECT_STREQ(refs[1], "A005");
  EXPECT_EQ(refLengths[1], 4);
  EXPECT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);

  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_FIRST, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_PRIOR, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);
  // Absolute 2 shows rows 2 to 4, and relative -1 moves the start back one row to A001, not one
  // rowset.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, 2, &fetched, status.data()), SQL_SUCCESS);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_RELATIVE, -1, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_STREQ(refs[0], "A001");
  // A negative absolute position counts from the end: -1 starts at row 5, which leaves one row to
  // fetch.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, -1, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 1u);
  EXPECT_STREQ(refs[0], "A005");
  EXPECT_EQ(SQLExtendedFetch(stmt_, 7, 0, &fetched, status.data()), SQL_ERROR);  // SQL_FETCH_RESUME
  EXPECT_EQ(Odbc2States(), std::vector<std::string>{"S1106"});
}

INSTANTIATE_TEST_SUITE_P(CursorTypes, SelectItCursor, ::testing::Values(SQL_CURSOR_STATIC, SQL_CURSOR_KEYSET_DRIVEN));

TEST_F(SelectIt, TwoCutColumnsAndPieces) {
  Execute("SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'A002'");
  SQLLEN refCount = 0;
  ASSERT_EQ(SQLRowCount(stmt_, &refCount), SQL_SUCCESS);
  EXPECT_EQ(refCount, 1);
  // Two characters and the terminator fit, so "A002" becomes "A0", while the length still reports
  // all 40 characters of the name. Each cut column adds its own 01004.
  char ref[3], name[3];
  SQLLEN refLength = 0, nameLength = 0;
  SQLBindCol(stmt_, 1, SQL_C_CHAR, ref, sizeof ref, &refLength);
  SQLBindCol(stmt_, 2, SQL_C_CHAR, name, sizeof name, &nameLength);
  ASSERT_EQ(SQLFetch(stmt_), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(ref, "A0");
  EXPECT_EQ(nameLength, 40);
  EXPECT_EQ(Odbc2States(), (std::vector<std::string>{"01004", "01004"}));

  std::string whole;
  char piece[10];
  SQLLEN length = 0;
  SQLRETURN rc;
  int calls = 0;
  // Nine characters fit beside the terminator, so 40 characters take four full pieces and one of
  // four, five calls in all; the sixth returns SQL_NO_DATA_FOUND and is not counted. Reading
  // starts at the first character although the fetch already filled the bound buffer.
  while ((rc = SQLGetData(stmt_, 2, SQL_C_CHAR, piece, sizeof piece, &length)) != SQL_NO_DATA_FOUND) {
    ASSERT_TRUE(SQL_SUCCEEDED(rc));
    whole += piece;
    ASSERT_LT(++calls, 10);
  }
  EXPECT_EQ(whole, "Beta Builders of Great Length and Renown");
  EXPECT_EQ(calls, 5);
}

TEST_F(SelectIt, BookmarksOverASortedResult) {
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_USE_BOOKMARKS, SQL_UB_ON), SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, SQL_CURSOR_STATIC), SQL_SUCCESS);
  Execute("SELECT NAME FROM SALES_LEDGER ORDER BY NAME DESC");
  char name[64];
  SQLLEN length = 0;
  SQLBindCol(stmt_, 1, SQL_C_CHAR, name, sizeof name, &length);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_ABSOLUTE, 2, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_STREQ(name, "Epsilon Electrical");
  // The preset 99 shows that the call wrote a value. The second row in sorted order has bookmark
  // 1, so counting starts at zero.
  std::uint32_t bookmark = 99;
  ASSERT_EQ(SQLGetData(stmt_, 0, SQL_C_ULONG, &bookmark, sizeof bookmark, &length), SQL_SUCCESS);
  EXPECT_EQ(bookmark, 1u);
  // Moving to the last row first overwrites name, so the final comparison proves that the bookmark
  // fetch moved back.
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_LAST, 0, nullptr, nullptr), SQL_SUCCESS);
  ASSERT_EQ(SQLExtendedFetch(stmt_, SQL_FETCH_BOOKMARK, bookmark, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_STREQ(name, "Epsilon Electrical");
}

TEST_F(SelectIt, HiddenOrderColumnIsDescribedButNotRead) {
  Execute("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY NAME");
  SQLSMALLINT columns = 0;
  SQLNumResultCols(stmt_, &columns);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(ColumnName(2), "NAME");
  ASSERT_EQ(SQLFetch(stmt_), SQL_SUCCESS);
  char text[64];
  SQLLEN length = 0;
  ASSERT_EQ(SQLGetData(stmt_, 1, SQL_C_CHAR, text, sizeof text, &length), SQL_SUCCESS);
  EXPECT_STREQ(text, "A001");  // Alpha Stores sorts first
  EXPECT_EQ(SQLGetData(stmt_, 2, SQL_C_CHAR, text, sizeof text, &length), SQL_ERROR);
  EXPECT_EQ(Odbc2States(), std::vector<std::string>{"S1002"});
}

TEST_F(SelectIt, StoredPasswordIsNeverDelivered) {
  Execute("SELECT REPORT_PASSWORD FROM SALES_LEDGER WHERE ACCOUNT_REF = 'A003'");
  const auto rows = FetchAllText();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "");
}

TEST_F(SelectIt, EmptyResultAndClosedCursor) {
  Execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'ZZZ'");
  EXPECT_EQ(SQLFetch(stmt_), SQL_NO_DATA_FOUND);
  EXPECT_EQ(SQLFetch(stmt_), SQL_NO_DATA_FOUND);
  // The cursor stays open after the end of the data; closing it lets the same statement handle
  // execute again.
  ASSERT_EQ(SQLFreeStmt(stmt_, SQL_CLOSE), SQL_SUCCESS);
  Execute("SELECT NAME FROM SALES_LEDGER");
  EXPECT_EQ(FetchAllText().size(), 5u);
}

}  // namespace
}  // namespace corvant::testing
