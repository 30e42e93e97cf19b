// Integration tests of results through the unixODBC Driver Manager: the demo company (and,
// where the test names its JSON description, a small fixture company) written by
// corvant-mkcompany into a directory of this test process, data sources for them (Demo,
// DemoSpace with a space as the name separator, Fixture), and a statement on a connection,
// as an ODBC 2 or an ODBC 3 application.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "integration/odbc_env.h"

namespace corvant::testing {

// Prepares one set of demo data per test process and gives each test its own ODBC connection and
// statement to read it with. SetUp first calls Get, whose first call writes the companies and sets
// up the data sources, and then connects by DSN with the allocation calls that fit Version(). A
// test runs its call on stmt_ and reads the result through the fetch and diagnostic helpers.
// TearDown frees the handles, while the data stays on disk until the process exits.
class DemoWorld {
 public:
  static DemoWorld& Get() {
    static DemoWorld world;
    return world;
  }
  const std::filesystem::path& company() const { return company_; }

 private:
  DemoWorld() {
    std::filesystem::create_directories(dir_ / "config");
    // Set before Run, so that the commands it starts inherit the variable too.
    setenv("CORVANT_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    Run(std::string(CORVANT_MKCOMPANY) + " demo " + company_.string() + " --force >/dev/null");
    std::vector<OdbcDataSource> sources{{"Demo", {{"DataPathname", company_.string()}}},
                                        {"DemoSpace", {{"DataPathname", company_.string()}, {"SeparatorSpace", "Yes"}}}};
#ifdef CORVANT_FIXTURE_JSON
    // Five customers, one with a long name and one with a stored report password.
    Run(std::string(CORVANT_MKCOMPANY) + " from-json " + CORVANT_FIXTURE_JSON + " " + fixture_.string() +
        " --force >/dev/null");
    sources.push_back({"Fixture", {{"DataPathname", fixture_.string()}}});
#endif
    odbc_ = std::make_unique<OdbcEnvironment>(dir_ / "odbc", CORVANT_DRIVER_PATH, sources);
  }
  // ADD_FAILURE does not throw or return, so the constructor goes on and the data sources are
  // still built. The failure is reported in whichever test made the first call to Get.
  static void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not write a company: " << command;
  }
  ~DemoWorld() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor at process exit.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The process id keeps test processes that run at the same time apart. This member must stay
  // declared before the two paths below, whose initialisers read it.
  std::filesystem::path dir_ = std::filesystem::path(CORVANT_IT_DIR) / std::to_string(getpid());
  std::filesystem::path company_ = dir_ / "demo";
  std::filesystem::path fixture_ = dir_ / "fixture";
  std::unique_ptr<OdbcEnvironment> odbc_;
};

// The diagnostics of a handle, "STATE message" each.
inline std::vector<std::string> Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<std::string> out;
  // Record numbers start at 1. Reading by number leaves the records in place, unlike SQLError, so
  // a second call lists them again.
  for (SQLSMALLINT i = 1; i < 20; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length))) break;
    out.push_back(std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message));
  }
  return out;
}

enum class OdbcVersion { Two, Three };

class DemoSession : public ::testing::Test {
 protected:
  virtual OdbcVersion Version() const { return OdbcVersion::Three; }
  virtual const char* Dsn() const { return "Demo"; }

  void SetUp() override {
    DemoWorld::Get();
    // SQLAllocEnv makes this an ODBC 2 application to the Driver Manager, which then reports
    // states such as S1111. The other branch must set the version before it allocates a
    // connection, as the Driver Manager refuses one on an environment without a version.
    if (Version() == OdbcVersion::Two) {
      ASSERT_EQ(SQLAllocEnv(&env_), SQL_SUCCESS);
      ASSERT_EQ(SQLAllocConnect(env_, &dbc_), SQL_SUCCESS);
    } else {
      ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_SUCCESS);
      ASSERT_EQ(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                SQL_SUCCESS);
      ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_SUCCESS);
    }
    const std::string in = std::string("DSN=") + Dsn() + ";UID=MANAGER;PWD=";
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in.c_str())),
                                          SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    ASSERT_TRUE(SQL_SUCCEEDED(rc)) << ::testing::PrintToString(Diagnostics(SQL_HANDLE_DBC, dbc_));
    ASSERT_EQ(SQLAllocStmt(dbc_, &stmt_), SQL_SUCCESS);
  }
  // Runs even when an ASSERT ended SetUp early, hence the null checks. The order is fixed:
  // statement, disconnect, connection, environment, since a parent handle cannot be freed while a
  // child or an open connection remains.
  void TearDown() override {
    if (stmt_) SQLFreeStmt(stmt_, SQL_DROP);
    if (dbc_) {
      SQLDisconnect(dbc_);
      SQLFreeConnect(dbc_);
    }
    if (env_) SQLFreeEnv(env_);
  }

  std::vector<std::string> StmtDiagnostics() { return Diagnostics(SQL_HANDLE_STMT, stmt_); }

  // The SQLSTATEs SQLError reports for the statement, as an ODBC 2 application sees them.
  std::vector<std::string> Odbc2States() {
    std::vector<std::string> states;
    // SQLError removes each record it returns, so a second call gives only what was raised since;
    // the limit stops an endless loop.
    for (int i = 0; i < 20; ++i) {
      SQLCHAR state[6] = {};
      SQLCHAR message[512];
      SQLINTEGER native = 0;
      SQLSMALLINT length = 0;
      if (SQLError(env_, dbc_, stmt_, state, &native, message, sizeof message, &length) != SQL_SUCCESS) break;
      states.emplace_back(reinterpret_cast<char*>(state));
    }
    return states;
  }

  // Every remaining row, each column read as text with SQLGetData (nullopt for NULL).
  std::vector<std::vector<std::optional<std::string>>> FetchAllText() {
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQLNumResultCols(stmt_, &columns), SQL_SUCCESS);
    std::vector<std::vector<std::optional<std::string>>> rows;
    SQLRETURN rc;
    // A row fetched with a warning still counts as a row. Any other result ends the loop, and only
    // the end of the data passes the check below.
    while ((rc = SQLFetch(stmt_)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
      std::vector<std::optional<std::string>> row;
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        char text[512];
        SQLLEN length = 0;
        EXPECT_TRUE(SQL_SUCCEEDED(SQLGetData(stmt_, c, SQL_C_CHAR, text, sizeof text, &length)));
        // For NULL only the length is written and text stays unset, so the length must be tested
        // first.
        row.push_back(length == SQL_NULL_DATA ? std::nullopt : std::optional<std::string>(text));
      }
      rows.push_back(std::move(row));
    }
    EXPECT_EQ(rc, SQL_NO_DATA) << ::testing::PrintToString(StmtDiagnostics());
    return rows;
  }

  std::string ColumnName(SQLUSMALLINT c) {
    // Zeroed, so a failed SQLDescribeCol gives an empty name rather than stray bytes.
    char name[128] = {};
    SQLSMALLINT length = 0, type = 0, scale = 0, nullable = 0;
    SQLULEN size = 0;
    EXPECT_TRUE(SQL_SUCCEEDED(SQLDescribeCol(stmt_, c, reinterpret_cast<SQLCHAR*>(name), sizeof name, &length, &type,
                                             &size, &scale, &nullable)));
    return name;
  }

  // ODBC declares its input strings without const, hence the cast. The pointer is only borrowed: s
  // must outlive the call, or the execution if it is bound.
  static SQLCHAR* Text(const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

}  // namespace corvant::testing
