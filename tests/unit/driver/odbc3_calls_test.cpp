// The ODBC 3 functions over the ODBC 2 core: diagnostics read by number (the records SQLError
// returns, left in place, in the states of the application's ODBC version), the attribute
// functions over the options, the rowset of SQLFetch and SQLFetchScroll, and the ODBC 3 codes
// of the date and time types.
#include <array>
#include <string>

#include "driver/attributes.h"
#include "driver/diag_calls.h"
#include "unit/driver/retrieval_fixture.h"

namespace corvant::testing {
namespace {

class Odbc3Test : public RetrievalTest {
 protected:
  void SpeakOdbc3() { ASSERT_EQ(SetEnvAttr(*dbc().env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0), SQL_SUCCESS); }

  struct Record {
    SQLRETURN rc;
    std::string state;
    std::string message;
  };
  Record Diag(SQLSMALLINT number, SQLSMALLINT size = 64) {
    char state[6] = {};
    char message[64] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = GetDiagRec(SQL_HANDLE_STMT, &stmt(), number, TextOut::Narrow(state, 6, nullptr), nullptr,
                                    TextOut::Narrow(message, size, &length));
    return {rc, state, message};
  }
  SQLINTEGER RecordCount() {
    SQLINTEGER n = -1;
    EXPECT_EQ(GetDiagField(SQL_HANDLE_STMT, &stmt(), 0, SQL_DIAG_NUMBER, &n, TextOut{}), SQL_SUCCESS);
    return n;
  }
  std::string TextField(SQLSMALLINT number, SQLSMALLINT field) {
    char text[32] = {};
    SQLSMALLINT length = 0;
    GetDiagField(SQL_HANDLE_STMT, &stmt(), number, field, text, TextOut::Narrow(text, sizeof text, &length));
    return text;
  }
};

TEST_F(Odbc3Test, DiagnosticsAreTheRecordsSqlErrorReturnsReadWithoutTakingThem) {
  // A fetch that cut two values holds "Data truncated" twice.
  stmt().Post(DiagCode::DataTruncated);
  stmt().repeatCount = 2;
  EXPECT_EQ(RecordCount(), 2);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Diag(1).state, "01004");
    EXPECT_EQ(Diag(2).message, "Data truncated");
  }
  EXPECT_EQ(Diag(3).rc, SQL_NO_DATA);
  EXPECT_EQ(Diag(0).rc, SQL_ERROR);
  EXPECT_EQ(TextField(1, SQL_DIAG_CLASS_ORIGIN), "ISO 9075");
  // SQLError walks the same records, taking each.
  EXPECT_EQ(SqlStates(stmt()), (std::vector<std::string>{"01004", "01004"}));
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_EQ(Diag(1).rc, SQL_NO_DATA);
}

TEST_F(Odbc3Test, DetailRecordsFollowTheCodesWithItsState) {
  stmt().Post(DiagCode::TableNotFound, {"No table is named SALES_LEDGR"});
  EXPECT_EQ(RecordCount(), 2);
  EXPECT_EQ(Diag(1).message, "Table not found");
  EXPECT_EQ(Diag(2).state, "S0002");
  EXPECT_EQ(Diag(2).message, "No table is named SALES_LEDGR");
  EXPECT_EQ(Diag(3).rc, SQL_NO_DATA);
  EXPECT_EQ(TextField(2, SQL_DIAG_MESSAGE_TEXT), "No table is named SALES_LEDGR");
  // SQLError walks the same records; one taken, the other is record 1 now.
  SQLCHAR state[6];
  SQLCHAR message[64];
  EXPECT_EQ(Error(nullptr, nullptr, &stmt(), state, nullptr, message, sizeof message, nullptr), SQL_SUCCESS);
  EXPECT_EQ(RecordCount(), 1);
  EXPECT_EQ(Diag(1).message, "No table is named SALES_LEDGR");
}

TEST_F(Odbc3Test, AnOdbc3ApplicationIsGivenOdbc3States) {
  stmt().Post(DiagCode::OptionOutOfRange);
  EXPECT_EQ(Diag(1).state, "S1092");
  SpeakOdbc3();
  const Record r = Diag(1, 7);
  EXPECT_EQ(r.state, "HY092");
  EXPECT_EQ(r.message, "Option");  // cut to the buffer
  EXPECT_EQ(r.rc, SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(TextField(1, SQL_DIAG_SQLSTATE), "HY092");
  EXPECT_EQ(TextField(1, SQL_DIAG_CLASS_ORIGIN), "ODBC 3.0");
  SQLINTEGER column = 0;
  EXPECT_EQ(GetDiagField(SQL_HANDLE_STMT, &stmt(), 1, SQL_DIAG_COLUMN_NUMBER, &column, TextOut{}), SQL_SUCCESS);
  EXPECT_EQ(column, SQL_COLUMN_NUMBER_UNKNOWN);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"HY092"});

  // Wide: the state and the message in UTF-16, the length in characters.
  stmt().Post(DiagCode::ColumnNotFound);
  SQLWCHAR state[6] = {};
  SQLWCHAR message[32] = {};
  SQLSMALLINT length = 0;
  ASSERT_EQ(GetDiagRec(SQL_HANDLE_STMT, &stmt(), 1, TextOut(TextOut::Unit::WideChars, state, 6, &length), nullptr,
                       TextOut(TextOut::Unit::WideChars, message, 32, &length)),
            SQL_SUCCESS);
  EXPECT_EQ(std::u16string(state, state + 5), u"42S22");
  EXPECT_EQ(length, 16);  // "Column not found"
  EXPECT_EQ(message[15], u'd');
}

TEST_F(Odbc3Test, AttributesAreTheOptionsPrivateOnesIncluded) {
  EnvRecord& env = *dbc().env;
  EXPECT_EQ(SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)380, 0), SQL_SUCCESS);
  SQLINTEGER version = 0;
  EXPECT_EQ(GetEnvAttr(env, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(version, SQL_OV_ODBC3);  // a 3.8 application is served as an ODBC 3.0 one
  EXPECT_EQ(SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)4, 0), SQL_ERROR);

  // The progress options of a host program work through SQLSetStmtAttr as through SQLSetStmtOption.
  EXPECT_EQ(SetStmtAttr(stmt(), 3157, (SQLPOINTER)77, 0), SQL_SUCCESS);
  EXPECT_EQ(stmt().callbackValue, 77u);
  SQLPOINTER block = nullptr;
  EXPECT_EQ(GetStmtAttr(stmt(), 3155, &block, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(block, static_cast<SQLPOINTER>(&stmt().progress));

  EXPECT_EQ(SetStmtAttr(stmt(), SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)5, 0), SQL_SUCCESS);
  SQLULEN timeout = 0;
  EXPECT_EQ(GetStmtAttr(stmt(), SQL_ATTR_QUERY_TIMEOUT, &timeout, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(timeout, 5u);
  // The connection's timeout is where the statements allocated later start.
  EXPECT_EQ(SetConnectAttr(dbc(), SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)9, 0), SQL_SUCCESS);
  SQLHSTMT later = nullptr;
  ASSERT_EQ(AllocStmt(dbc(), &later), SQL_SUCCESS);
  EXPECT_EQ(static_cast<StmtRecord*>(later)->options.queryTimeout, 9u);

  EXPECT_EQ(SetStmtAttr(stmt(), SQL_ATTR_CURSOR_SCROLLABLE, (SQLPOINTER)SQL_SCROLLABLE, 0), SQL_SUCCESS);
  EXPECT_EQ(stmt().options.cursorType, static_cast<SQLULEN>(SQL_CURSOR_STATIC));
  EXPECT_EQ(SetStmtAttr(stmt(), SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::DriverNotCapable);
  EXPECT_EQ(SetStmtAttr(stmt(), SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)0, 0), SQL_ERROR);
  EXPECT_EQ(SetStmtAttr(stmt(), 70000, nullptr, 0), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::OptionOutOfRange);
}

TEST_F(Odbc3Test, FetchAndFetchScrollUseTheRowArrayAttributes) {
  InstallRows(5);
  SQLINTEGER ids[3] = {};
  ASSERT_EQ(BindCol(stmt(), 1, SQL_C_LONG, ids, 0, nullptr), SQL_SUCCESS);
  SQLULEN fetched = 0;
  std::array<SQLUSMALLINT, 3> status{9, 9, 9};
  ASSERT_EQ(SetStmtAttr(stmt(), SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0), SQL_SUCCESS);
  ASSERT_EQ(SetStmtAttr(stmt(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_SUCCESS);
  ASSERT_EQ(SetStmtAttr(stmt(), SQL_ATTR_ROW_STATUS_PTR, status.data(), 0), SQL_SUCCESS);

  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);  // ODBC 3's SQLFetch fetches the rowset
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(ids[2], 3);
  ASSERT_EQ(FetchScroll(stmt(), SQL_FETCH_NEXT, 0), SQL_SUCCESS);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_NOROW}));
  EXPECT_EQ(FetchScroll(stmt(), SQL_FETCH_NEXT, 0), SQL_NO_DATA);
  ASSERT_EQ(FetchScroll(stmt(), SQL_FETCH_ABSOLUTE, 2), SQL_SUCCESS);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(stmt().options.rowsetSize, 1u);  // SQLExtendedFetch's rowset is another

  // A bookmark fetch starts at the row the bookmark pointer names, moved by the offset.
  stmt().options.useBookmarks = SQL_UB_ON;
  std::uint32_t bookmark = 3;
  ASSERT_EQ(SetStmtAttr(stmt(), SQL_ATTR_FETCH_BOOKMARK_PTR, &bookmark, 0), SQL_SUCCESS);
  ASSERT_EQ(FetchScroll(stmt(), SQL_FETCH_BOOKMARK, 1), SQL_SUCCESS);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(fetched, 1u);
}

TEST_F(Odbc3Test, DatesAreDescribedWithTheirOdbc3CodesToOdbc3Applications) {
  Install({{"OPENED", SQL_DATE, 2, 0, 1, false}, {"AT", SQL_TIMESTAMP, 8, 0, 1, false}}, 2, {});
  for (bool odbc3 : {false, true}) {
    if (odbc3) SpeakOdbc3();
    SQLSMALLINT type = 0;
    ASSERT_EQ(DescribeCol(stmt(), 1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr), SQL_SUCCESS);
    EXPECT_EQ(type, odbc3 ? SQL_TYPE_DATE : SQL_DATE);
    SQLLEN concise = 0;
    ASSERT_EQ(ColAttributes(stmt(), 2, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &concise), SQL_SUCCESS);
    EXPECT_EQ(concise, odbc3 ? SQL_TYPE_TIMESTAMP : SQL_TIMESTAMP);
  }
}

}  // namespace
}  // namespace corvant::testing
