// SQLGetInfo and the connection and statement options as applications see them through
// unixODBC: an ODBC 2 application (values pass unchanged) and an ODBC 3 one (states mapped).
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "integration/odbc_env.h"
#include "unit/connect/company_fixture.h"

namespace {

using corvant::test::CompanyFixture;
using corvant::testing::OdbcEnvironment;

// Holds what the whole process shares: a directory named after the process id, so test programs
// running in parallel don't remove each other's files, the company, and the ODBC registration.
// Members initialise in declaration order, so the company exists before the constructor body puts
// its path into the data source.
struct World {
  std::filesystem::path dir = std::filesystem::path(CORVANT_IT_DIR) / std::to_string(getpid());
  CompanyFixture company;
  std::unique_ptr<OdbcEnvironment> odbc;

  World() {
    std::filesystem::create_directories(dir / "config");
    setenv("CORVANT_CONFIG_DIR", (dir / "config").c_str(), 1);
    odbc = std::make_unique<OdbcEnvironment>(dir / "odbc", CORVANT_DRIVER_PATH,
                                             std::vector<corvant::testing::OdbcDataSource>{
                                                 {"InfoDemo", {{"DataPathname", company.path()}}}});
  }
  ~World() {
    // With an error code passed in, a failed removal is ignored instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// The static local is built on the first call, shared by later callers, and destroyed at process
// exit.
World& TheWorld() {
  static World world;
  return world;
}

// Reads diagnostic record 1 only. The buffers start zeroed, so a handle without a record gives an
// empty string. Call it straight after the failing call, because the next ODBC call on that handle
// replaces its diagnostics.
std::string StateOf(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLCHAR message[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
  return reinterpret_cast<char*>(state);
}

// A connected connection and one statement, from an ODBC 2 (SQLAllocEnv) or ODBC 3 application.
class Connected {
 public:
  explicit Connected(bool odbc3) {
    // Must come before the first ODBC call: it writes the ini files and sets the variables through
    // which the Driver Manager finds InfoDemo.
    TheWorld();
    if (odbc3) {
      SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
      // ODBC 3 requires the version to be set before a connection is allocated; the integer
      // travels in the pointer argument itself.
      SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    } else {
      SQLAllocEnv(&env);
    }
    SQLAllocConnect(env, &dbc);
    const std::string dsn = "InfoDemo";
    rc = SQLConnect(dbc, Text(dsn), SQL_NTS, Text("manager"), SQL_NTS, Text(""), SQL_NTS);
    // rc keeps the result of SQLConnect; after a failed connect stmt stays null, and the
    // destructor relies on both.
    if (SQL_SUCCEEDED(rc)) SQLAllocStmt(dbc, &stmt);
  }
  // Handles go in reverse order of creation, since a connection must be disconnected before it is
  // freed and an environment can't be freed while it still has connections.
  ~Connected() {
    if (stmt) SQLFreeStmt(stmt, SQL_DROP);
    if (SQL_SUCCEEDED(rc)) SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
  }
  // The ODBC 2 prototypes take non-const text. The pointer lives only as long as the string: a
  // temporary built from a literal lasts until the end of the full call expression.
  static SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

  std::string InfoText(SQLUSMALLINT type) {
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQLGetInfo(dbc, type, buffer, sizeof buffer, &length), SQL_SUCCESS) << type;
    return buffer;
  }

  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN rc = SQL_ERROR;
};

// Until the driver's connect is in place the Driver Manager gets "Function not supported";
// these tests then have nothing to talk to.
#define REQUIRE_CONNECTED(c)                                                              \
  do {                                                                                    \
    if (!SQL_SUCCEEDED((c).rc) && StateOf(SQL_HANDLE_DBC, (c).dbc) == "IM001") {          \
      GTEST_SKIP() << "connecting is not supported by this build";                        \
    }                                                                                     \
    ASSERT_TRUE(SQL_SUCCEEDED((c).rc)) << StateOf(SQL_HANDLE_DBC, (c).dbc);               \
  } while (0)

TEST(InfoThroughDriverManager, TextAndNumberAnswers) {
  // A skip or failed assertion in REQUIRE_CONNECTED returns from the whole test, so the ODBC 3
  // pass is then not run either.
  for (bool odbc3 : {false, true}) {
    Connected c(odbc3);
    REQUIRE_CONNECTED(c);
    EXPECT_EQ(c.InfoText(SQL_DBMS_NAME), "Dunmore");
    EXPECT_EQ(c.InfoText(SQL_DRIVER_ODBC_VER), "03.00");
    EXPECT_EQ(c.InfoText(SQL_DATA_SOURCE_NAME), "InfoDemo");
    EXPECT_EQ(c.InfoText(SQL_DATA_SOURCE_READ_ONLY), "Y");

    // Starts at a non-zero value so that the 0 expected below proves the driver wrote it.
    SQLUSMALLINT active = 0xFFFF;
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQLGetInfo(c.dbc, SQL_ACTIVE_STATEMENTS, &active, sizeof active, &length), SQL_SUCCESS);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(length, 2);
    SQLUINTEGER scroll = 0;
    EXPECT_EQ(SQLGetInfo(c.dbc, SQL_SCROLL_OPTIONS, &scroll, sizeof scroll, &length), SQL_SUCCESS);
    // 19 is 1 + 2 + 16: forward-only, keyset-driven and static, without the dynamic bit.
    EXPECT_EQ(scroll, 19u);
  }
}

TEST(InfoThroughDriverManager, OdbcTwoOnlyTypesAndUnsupportedOnes) {
  Connected c(false);
  REQUIRE_CONNECTED(c);
  SQLUINTEGER oj = 0;
  SQLSMALLINT length = 0;
  EXPECT_EQ(SQLGetInfo(c.dbc, 65003, &oj, sizeof oj, &length), SQL_SUCCESS);
  EXPECT_EQ(oj, 25u);
  char buffer[16];
  // Two bytes are just enough for "Y" and its terminator, so nothing is cut and the result is
  // plain success.
  EXPECT_EQ(SQLGetInfo(c.dbc, SQL_DESCRIBE_PARAMETER, buffer, 2, &length), SQL_SUCCESS);  // pyodbc asks it
  EXPECT_STREQ(buffer, "Y");
  EXPECT_EQ(SQLGetInfo(c.dbc, SQL_COLLATION_SEQ, buffer, sizeof buffer, &length), SQL_ERROR);
  EXPECT_EQ(StateOf(SQL_HANDLE_DBC, c.dbc), "IM001");
}

TEST(OptionsThroughDriverManager, ConnectionOptions) {
  Connected c(false);
  REQUIRE_CONNECTED(c);
  EXPECT_EQ(SQLSetConnectOption(c.dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF), SQL_SUCCESS);
  SQLUINTEGER value = 99;
  EXPECT_EQ(SQLGetConnectOption(c.dbc, SQL_AUTOCOMMIT, &value), SQL_SUCCESS);
  EXPECT_EQ(value, 0u);
}

TEST(OptionsThroughDriverManager, StatementOptions) {
  for (bool odbc3 : {false, true}) {
    Connected c(odbc3);
    REQUIRE_CONNECTED(c);
    // The driver replaces the dynamic type with keyset-driven and reports the change as 01S02, a
    // state that reads the same to ODBC 2 and ODBC 3 applications.
    EXPECT_EQ(SQLSetStmtOption(c.stmt, SQL_CURSOR_TYPE, SQL_CURSOR_DYNAMIC), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(StateOf(SQL_HANDLE_STMT, c.stmt), "01S02");
    SQLULEN value = 99;
    EXPECT_EQ(SQLGetStmtOption(c.stmt, SQL_CURSOR_TYPE, &value), SQL_SUCCESS);
    EXPECT_EQ(value, static_cast<SQLULEN>(SQL_CURSOR_KEYSET_DRIVEN));

    EXPECT_EQ(SQLSetStmtOption(c.stmt, SQL_CONCURRENCY, SQL_CONCUR_VALUES), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(SQLGetStmtOption(c.stmt, SQL_CONCURRENCY, &value), SQL_SUCCESS);
    EXPECT_EQ(value, static_cast<SQLULEN>(SQL_CONCUR_READ_ONLY));

    EXPECT_EQ(SQLSetStmtOption(c.stmt, SQL_ROWSET_SIZE, 3), SQL_SUCCESS);
    // All bits set exposes a partial write: if only the low four bytes were stored, the value
    // would read 0xFFFFFFFF00000003 instead of 3.
    value = ~SQLULEN{0};
    EXPECT_EQ(SQLGetStmtOption(c.stmt, SQL_ROWSET_SIZE, &value), SQL_SUCCESS);
    EXPECT_EQ(value, 3u);  // all eight bytes written

    value = 0;
    EXPECT_EQ(SQLGetStmtOption(c.stmt, 3155, &value), SQL_SUCCESS);
    EXPECT_NE(value, 0u);  // the address of the statement's progress block
  }
}

}  // namespace
