// A connection through the unixODBC Driver Manager as an ODBC 2 application (SQLAllocEnv),
// DSN-less to a company directory, with the helpers the query tests share: run a statement,
// read every row as text, read the SQLSTATEs SQLError reports.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "integration/odbc_env.h"

namespace corvant::testing {

using TextRow = std::vector<std::optional<std::string>>;  // nullopt for NULL

class QuerySession {
 public:
  // DSN-less, as the manager, to the company directory.
  QuerySession(const OdbcEnvironment& odbc, const std::filesystem::path& company)
      : QuerySession(odbc.DriverConnectionString("DIR=" + company.string() + ";UID=MANAGER")) {}

  explicit QuerySession(const std::string& connectionString) {
    EXPECT_EQ(SQLAllocEnv(&env_), SQL_SUCCESS);
    EXPECT_EQ(SQLAllocConnect(env_, &dbc_), SQL_SUCCESS);
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, Text(connectionString.c_str()), SQL_NTS, nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(rc);
    EXPECT_TRUE(connected_) << ::testing::PrintToString(States());
    EXPECT_EQ(SQLAllocStmt(dbc_, &stmt_), SQL_SUCCESS);
  }
  QuerySession(const QuerySession&) = delete;
  QuerySession& operator=(const QuerySession&) = delete;
  ~QuerySession() {
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeStmt(stmt_, SQL_DROP);
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) SQLFreeConnect(dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeEnv(env_);
  }

  SQLHSTMT stmt() const { return stmt_; }

  SQLRETURN ExecDirect(const std::string& sql) { return SQLExecDirect(stmt_, Text(sql.c_str()), SQL_NTS); }

  // Runs the statement under the cursor type and returns every row, each column read as
  // text with SQLGetData.
  std::vector<TextRow> Rows(const std::string& sql, SQLULEN cursorType = SQL_CURSOR_FORWARD_ONLY) {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    // A cursor type the driver does not keep is changed to one it does (SQL_SUCCESS_WITH_INFO).
    EXPECT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(stmt_, SQL_CURSOR_TYPE, cursorType)));
    const SQLRETURN executed = ExecDirect(sql);
    EXPECT_EQ(executed, SQL_SUCCESS) << sql << " " << ::testing::PrintToString(States());
    if (!SQL_SUCCEEDED(executed)) return {};
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQLNumResultCols(stmt_, &columns), SQL_SUCCESS);
    std::vector<TextRow> rows;
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt_)) == SQL_SUCCESS) {
      TextRow row;
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        char text[2048];
        SQLLEN length = 0;
        EXPECT_EQ(SQLGetData(stmt_, c, SQL_C_CHAR, text, sizeof text, &length), SQL_SUCCESS) << sql;
        row.push_back(length == SQL_NULL_DATA ? std::nullopt : std::optional<std::string>(text));
      }
      rows.push_back(std::move(row));
    }
    EXPECT_EQ(rc, SQL_NO_DATA_FOUND) << sql << " " << ::testing::PrintToString(States());
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return rows;
  }

  // The SQLSTATEs SQLError reports for the statement, in order, until it has no more.
  std::vector<std::string> States() {
    std::vector<std::string> states;
    for (const auto& [state, message] : Diagnostics()) states.push_back(state);
    return states;
  }
  // (SQLSTATE, message) of each diagnostic SQLError reports for the statement.
  std::vector<std::pair<std::string, std::string>> Diagnostics() {
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < 20; ++i) {
      SQLCHAR state[6] = {};
      SQLCHAR message[512] = {};
      SQLINTEGER native = 0;
      SQLSMALLINT length = 0;
      const SQLRETURN rc = SQLError(env_, dbc_, stmt_, state, &native, message, sizeof message, &length);
      if (rc != SQL_SUCCESS) {
        lastErrorResult_ = rc;
        break;
      }
      out.emplace_back(reinterpret_cast<char*>(state), reinterpret_cast<char*>(message));
    }
    return out;
  }
  // What the SQLError call that ended the last States() returned.
  SQLRETURN lastErrorResult() const { return lastErrorResult_; }

  static SQLCHAR* Text(const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  bool connected_ = false;
  SQLRETURN lastErrorResult_ = SQL_SUCCESS;
};

// Rows written as text, for expectations: {{"A001", "12.50"}, {std::nullopt}}.
inline std::vector<TextRow> Expect(std::initializer_list<TextRow> rows) { return rows; }

}  // namespace corvant::testing
