// An ODBC 3 application through the unixODBC Driver Manager, using only ODBC 3 and wide calls
// (SQLAllocHandle, SQLDriverConnectW, SQLExecDirectW, SQLFetchScroll, SQLGetDiagRecW, ...):
// the driver serves it natively, so texts arrive in UTF-16 from the code page, statement texts
// arrive whole (an emoji too), SQLSTATEs are ODBC 3's, markers are described and take their
// values at execution.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Makes a string object, so that EXPECT_EQ compares characters and not pointers.
std::u16string U(const char16_t* s) { return s; }
// Copies the UTF-16 units one by one and adds the terminator that SQL_NTS relies on. Callers keep
// the vector in a variable, because the wide ODBC functions take a non-const pointer that must
// stay valid during the call.
std::vector<SQLWCHAR> W(const std::u16string& s) {
  std::vector<SQLWCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}
// The length is in 16-bit units, not bytes, and no terminator is looked for.
std::u16string FromW(const SQLWCHAR* w, std::size_t units) { return std::u16string(w, w + units); }

// The fixture company (clients_company.json) written once per test process.
const std::filesystem::path& Company() {
  // The lambda runs on the first call and later calls return the stored path. A failed setup is
  // therefore reported once, in the test that triggered it.
  static const std::filesystem::path dir = [] {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    const auto d = std::filesystem::path(CORVANT_IT_DIR) / std::to_string(getpid());
    std::filesystem::create_directories(d / "config");
    // SetUp calls Company() while it builds the connection string, so the variable is set before
    // the driver is connected.
    setenv("CORVANT_CONFIG_DIR", (d / "config").c_str(), 1);
    const std::string command = std::string(CORVANT_MKCOMPANY) + " from-json " + CORVANT_FIXTURE_JSON + " " +
                                (d / "company").string() + " --force >/dev/null";
    // ADD_FAILURE is used because the ASSERT macros need a function returning void, and this
    // lambda returns a path.
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
    return d / "company";
  }();
  return dir;
}

// Each test gets its own environment, connection and statement, so cursors, bindings and
// attributes left by one test cannot reach the next.
class Odbc3App : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), SQL_SUCCESS);
    // The version must be declared before a connection handle is allocated, or the Driver Manager
    // rejects the allocation. The attribute is an integer carried in the pointer argument, hence
    // the cast.
    ASSERT_EQ(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_SUCCESS);
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_SUCCESS);
    const std::string in = "DRIVER={" CORVANT_DRIVER_PATH "};DIR=" + Company().string() + ";UID=MANAGER";
    // Widening char by char is right for ASCII text only, so the driver and company paths must be
    // ASCII.
    auto win = W(std::u16string(in.begin(), in.end()));
    SQLWCHAR out[512];
    SQLSMALLINT outLength = 0;
    // An ODBC 3 driver: the Driver Manager connects without its "requested version" warning.
    ASSERT_EQ(SQLDriverConnectW(dbc, nullptr, win.data(), SQL_NTS, out, 512, &outLength, SQL_DRIVER_NOPROMPT),
              SQL_SUCCESS)
        << State(SQL_HANDLE_DBC, dbc);
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_SUCCESS);
  }
  // Handles go in the reverse order of allocation, and the connection must be closed before its
  // handle can be freed. GoogleTest also runs this after a failed SetUp; handles not yet allocated
  // are then still null and the results are ignored.
  void TearDown() override {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }

  // Reads the first diagnostic record, or gives "" when there is none. Reading does not remove the
  // record, so a test may ask again.
  static std::string State(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[256] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 256, &length))) return "";
    // An SQLSTATE is five ASCII characters, so narrowing each unit loses nothing.
    return std::string(state, state + 5);
  }
  SQLRETURN Exec(const std::u16string& text) {
    auto w = W(text);
    return SQLExecDirectW(stmt, w.data(), SQL_NTS);
  }
  // Collects column 1 of the remaining rows, then closes the cursor so that the handle can execute
  // again. A value longer than 15 characters would be truncated and fail the SQL_SUCCESS check.
  std::vector<std::string> Refs() {
    std::vector<std::string> refs;
    char ref[16];
    SQLLEN length = 0;
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
      EXPECT_EQ(SQLGetData(stmt, 1, SQL_C_CHAR, ref, sizeof ref, &length), SQL_SUCCESS);
      refs.emplace_back(ref);
    }
    SQLCloseCursor(stmt);
    return refs;
  }

  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
};

TEST_F(Odbc3App, TextsDatesAmountsAndNullsInARowsetOfTwo) {
  ASSERT_EQ(Exec(u"SELECT NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER ORDER BY ACCOUNT_REF"),
            SQL_SUCCESS);
  SQLWCHAR name[2][40];
  SQLLEN nameLength[2], limitLength[2], dateLength[2];
  double limit[2];
  SQL_DATE_STRUCT opened[2];
  SQLULEN fetched = 0;
  SQLUSMALLINT status[2];
  SQLSMALLINT type = 0;
  ASSERT_EQ(SQLDescribeColW(stmt, 3, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_EQ(type, SQL_TYPE_DATE);
  // The rowset size must not exceed the two elements of the arrays bound below, since a fetch
  // writes one element per row.
  ASSERT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(2), 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0), SQL_SUCCESS);
  // The buffer length is also the distance between rows: sizeof name[0] is 80 bytes, so the second
  // name starts 80 bytes after the first. The fixed-size types below step by their own size and
  // can pass 0.
  ASSERT_EQ(SQLBindCol(stmt, 1, SQL_C_WCHAR, name, sizeof name[0], nameLength), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt, 2, SQL_C_DOUBLE, limit, 0, limitLength), SQL_SUCCESS);
  ASSERT_EQ(SQLBindCol(stmt, 3, SQL_C_TYPE_DATE, opened, 0, dateLength), SQL_SUCCESS);

  ASSERT_EQ(SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0), SQL_SUCCESS) << State(SQL_HANDLE_STMT, stmt);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(FromW(name[0], 17), U(u"Café Crème £5 Ltd"));
  // 17 units of two bytes each; the terminator is not counted.
  EXPECT_EQ(nameLength[0], 34);  // bytes, as ODBC 3 counts wide lengths
  EXPECT_EQ(FromW(name[1], 16), U(u"Müller & Söhne €"));
  EXPECT_EQ(limit[0], 1500.5);
  EXPECT_EQ(limit[1], 250.25);
  EXPECT_EQ(opened[0].year, 2021);
  EXPECT_EQ(opened[0].day, 4);
  EXPECT_EQ(dateLength[1], SQL_NULL_DATA);
  // Three rows in rowsets of two leave one for this fetch, so the second status entry is marked as
  // having no row, and the fetch after it finds no data.
  EXPECT_EQ(SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0), SQL_SUCCESS);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(status[1], SQL_ROW_NOROW);
  EXPECT_EQ(SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0), SQL_NO_DATA);
  EXPECT_EQ(SQLCloseCursor(stmt), SQL_SUCCESS);
  // Unlike SQLFreeStmt with SQL_CLOSE, SQLCloseCursor is an error when no cursor is open.
  EXPECT_EQ(SQLCloseCursor(stmt), SQL_ERROR);
  EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "24000");
  EXPECT_EQ(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_SUCCESS);
}

TEST_F(Odbc3App, AWideValueReadInPiecesIsCutBetweenCharacters) {
  ASSERT_EQ(Exec(u"SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'MUL002'"), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
  // Six units hold five characters and the terminator. The 16 characters of the name therefore
  // arrive as 5, 5, 5 and 1: three truncated reads with 01004, then a plain success.
  SQLWCHAR piece[6];
  SQLLEN length = 0;
  std::u16string whole;
  SQLRETURN rc;
  while ((rc = SQLGetData(stmt, 1, SQL_C_WCHAR, piece, sizeof piece, &length)) == SQL_SUCCESS_WITH_INFO) {
    EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "01004");
    whole += FromW(piece, 5);
  }
  ASSERT_EQ(rc, SQL_SUCCESS);
  // The last read reports the bytes it delivered, here 2, which makes one unit.
  whole += FromW(piece, static_cast<std::size_t>(length) / 2);
  EXPECT_EQ(whole, U(u"Müller & Söhne €"));
  // Once the value has been read to its end, another read of the same column gives no data, not
  // the value again.
  EXPECT_EQ(SQLGetData(stmt, 1, SQL_C_WCHAR, piece, sizeof piece, &length), SQL_NO_DATA);
}

TEST_F(Odbc3App, DiagnosticsInOdbc3States) {
  EXPECT_EQ(Exec(u"SELECT NOPE FROM SALES_LEDGER"), SQL_ERROR);
  SQLINTEGER records = 0;
  // Record 0 is the header, where the number of records is kept; the status records start at 1.
  EXPECT_EQ(SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_NUMBER, &records, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(records, 2);  // the message, then the record that names the column
  char state[6] = {};
  SQLSMALLINT length = 0;
  EXPECT_EQ(SQLGetDiagField(SQL_HANDLE_STMT, stmt, 1, SQL_DIAG_SQLSTATE, state, sizeof state, &length), SQL_SUCCESS);
  EXPECT_STREQ(state, "42S22");
  EXPECT_EQ(SQLGetDiagField(SQL_HANDLE_STMT, stmt, 2, SQL_DIAG_SQLSTATE, state, sizeof state, &length), SQL_SUCCESS);
  EXPECT_STREQ(state, "42S22");
  char message[256] = {};
  EXPECT_EQ(SQLGetDiagField(SQL_HANDLE_STMT, stmt, 2, SQL_DIAG_MESSAGE_TEXT, message, sizeof message, &length), SQL_SUCCESS);
  EXPECT_NE(std::string(message).find("No column is named NOPE in SALES_LEDGER"), std::string::npos) << message;
  EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "42S22");
  // The failed call replaces the earlier diagnostics, so State now sees its record and no longer
  // 42S22.
  EXPECT_EQ(SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(5), 0), SQL_ERROR);
  EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "HYC00");
}

TEST_F(Odbc3App, AnEmojiInALiteralArrivesWholeAndMatchesNothingStored) {
  // Converted by the Driver Manager this literal became "=" and a NUL, and the rest of the
  // statement was lost; converted by the driver it is a character the code page cannot hold.
  ASSERT_EQ(Exec(u"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME <> '\U0001F600' AND ACCOUNT_REF = 'MUL002'"),
            SQL_SUCCESS);
  EXPECT_EQ(Refs(), std::vector<std::string>{"MUL002"});
  // The literal differs from the stored name in one character, so it would match if the emoji were
  // dropped to something equal to "é". The query after it shows that the proper spelling does
  // match.
  ASSERT_EQ(Exec(u"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = 'Caf\U0001F600 Crème £5 Ltd'"), SQL_SUCCESS);
  EXPECT_TRUE(Refs().empty());
  ASSERT_EQ(Exec(u"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = 'Café Crème £5 Ltd'"), SQL_SUCCESS);
  EXPECT_EQ(Refs(), std::vector<std::string>{"CAF001"});
}

// The descriptions are asked for after SQLPrepareW alone, with nothing bound or executed.
TEST_F(Odbc3App, MarkersAreDescribedByTheColumnTheyAreComparedWith) {
  auto text = W(u"SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = ? AND CREDIT_LIMIT > ? "
                u"AND DATE_ACCOUNT_OPENED >= ? AND ? = 'x' AND NAME <> ?");
  ASSERT_EQ(SQLPrepareW(stmt, text.data(), SQL_NTS), SQL_SUCCESS);
  struct Case {
    SQLUSMALLINT marker;
    SQLSMALLINT type;
    SQLULEN size;
    SQLSMALLINT scale;
  };
  const Case cases[] = {
      {1, SQL_VARCHAR, 8, 0},       // ACCOUNT_REF
      {2, SQL_DOUBLE, 15, 2},       // an amount
      {3, SQL_TYPE_DATE, 10, 0},
      {4, SQL_VARCHAR, 255, 0},     // compared with no column
      {5, SQL_VARCHAR, 60, 0},      // NAME, in characters as SQLDescribeCol gives it
  };
  for (const Case& c : cases) {
    // Scale and nullable start at -1, a value no case expects, so an output the driver leaves
    // unwritten fails the test.
    SQLSMALLINT type = 0, scale = -1, nullable = -1;
    SQLULEN size = 0;
    ASSERT_EQ(SQLDescribeParam(stmt, c.marker, &type, &size, &scale, &nullable), SQL_SUCCESS) << c.marker;
    EXPECT_EQ(type, c.type) << c.marker;
    EXPECT_EQ(size, c.size) << c.marker;
    EXPECT_EQ(scale, c.scale) << c.marker;
    EXPECT_EQ(nullable, SQL_NULLABLE) << c.marker;
  }
  SQLULEN nameSize = 0;
  ASSERT_EQ(SQLDescribeColW(stmt, 1, nullptr, 0, nullptr, nullptr, &nameSize, nullptr, nullptr), SQL_SUCCESS);
  EXPECT_EQ(nameSize, 60u);
  SQLSMALLINT type = 0;
  // The statement has five markers, so number 6 is the first one out of range.
  EXPECT_EQ(SQLDescribeParam(stmt, 6, &type, nullptr, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "07009");
}

TEST_F(Odbc3App, ValuesGivenAtExecutionInPieces) {
  auto text = W(u"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ? AND CREDIT_LIMIT > ?");
  ASSERT_EQ(SQLPrepareW(stmt, text.data(), SQL_NTS), SQL_SUCCESS);
  // The two indicators use both ways of announcing a value at execution: the macro gives -100 for
  // length 0, the constant is -2. They are read when the statement executes, so they must outlive
  // the binding calls.
  SQLLEN nameAtExec = SQL_LEN_DATA_AT_EXEC(0), limitAtExec = SQL_DATA_AT_EXEC;
  // The tokens are never dereferenced. SQLParamData hands them back to say which marker wants its
  // value.
  auto* nameToken = reinterpret_cast<SQLPOINTER>(1);
  auto* limitToken = reinterpret_cast<SQLPOINTER>(2);
  ASSERT_EQ(SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 40, 0, nameToken, 0, &nameAtExec),
            SQL_SUCCESS);
  ASSERT_EQ(SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, limitToken, 0, &limitAtExec),
            SQL_SUCCESS);
  // The bindings stay in force, so the second run supplies new values without binding again. The
  // stored limit is 250.25: 100 lets MUL002 through and 300 leaves no row.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(SQLExecute(stmt), SQL_NEED_DATA) << State(SQL_HANDLE_STMT, stmt);
    SQLPOINTER token = nullptr;
    ASSERT_EQ(SQLParamData(stmt, &token), SQL_NEED_DATA);
    EXPECT_EQ(token, nameToken);
    const std::u16string first = u"Müller & ", second = u"Söhne €";
    // Lengths are in bytes, hence twice the unit count: 18 for the first piece and 14 for the
    // second. The pieces are joined into one value.
    ASSERT_EQ(SQLPutData(stmt, const_cast<char16_t*>(first.data()), first.size() * 2), SQL_SUCCESS);
    ASSERT_EQ(SQLPutData(stmt, const_cast<char16_t*>(second.data()), second.size() * 2), SQL_SUCCESS);
    // This call ends the name and asks for the next value in one step.
    ASSERT_EQ(SQLParamData(stmt, &token), SQL_NEED_DATA);
    EXPECT_EQ(token, limitToken);
    double limit = run == 0 ? 100.0 : 300.0;
    ASSERT_EQ(SQLPutData(stmt, &limit, 0), SQL_SUCCESS);
    // With no marker left to fill, SQLParamData executes the statement and returns the result of
    // that.
    ASSERT_EQ(SQLParamData(stmt, &token), SQL_SUCCESS) << State(SQL_HANDLE_STMT, stmt);
    EXPECT_EQ(Refs(), run == 0 ? std::vector<std::string>{"MUL002"} : std::vector<std::string>{}) << run;
  }
  // A number comes whole: a second piece fails and ends the wait, and the statement executes
  // afresh.
  ASSERT_EQ(SQLExecute(stmt), SQL_NEED_DATA);
  SQLPOINTER token = nullptr;
  ASSERT_EQ(SQLParamData(stmt, &token), SQL_NEED_DATA);
  // NULL is sent through the length argument and counts as the complete value, so the next
  // SQLParamData moves on to the limit.
  ASSERT_EQ(SQLPutData(stmt, nullptr, SQL_NULL_DATA), SQL_SUCCESS);
  ASSERT_EQ(SQLParamData(stmt, &token), SQL_NEED_DATA);
  double limit = 1.0;
  ASSERT_EQ(SQLPutData(stmt, &limit, 0), SQL_SUCCESS);
  EXPECT_EQ(SQLPutData(stmt, &limit, 0), SQL_ERROR);
  EXPECT_EQ(State(SQL_HANDLE_STMT, stmt), "HY019");
  // Asking for data again shows that the failed piece left the statement prepared and no longer
  // waiting.
  EXPECT_EQ(SQLExecute(stmt), SQL_NEED_DATA);
  EXPECT_EQ(SQLCancel(stmt), SQL_SUCCESS);  // cancelling ends the wait as well
  // After the cancel no marker is waiting, so the value is refused.
  EXPECT_EQ(SQLPutData(stmt, &limit, 0), SQL_ERROR);
}

}  // namespace
