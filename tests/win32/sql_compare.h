// The statements that the Linux driver (through unixODBC) and the Windows DLL (under Wine)
// both run on one company, and the one text form of their rows, so that the two outputs can
// be compared line by line. Included by sql_rows_linux.cpp and sql_rows_win32.cpp.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cipher_test_values.h"

namespace sql_compare {

// The passwords of the company both runs log on to.
inline constexpr const char* kManagerPassword = "boss";
// A customer whose name holds "é" and "£" (Windows-1252 bytes in the company's file).
inline constexpr const char* kCafeRef = "ZCAFE";
// The literal is split because a hex escape takes in every hex digit after it: unsplit, the 5
// would become part of the pound sign's escape.
inline constexpr const char* kCafeName1252 = "Caf\xE9 \xA3" "5 Ltd";

// The ODBC functions the runs use: the Driver Manager's on Linux, the DLL's own under Wine.
struct OdbcApi {
  // SQL_API gives each pointer the platform's ODBC calling convention. The Linux run fills this
  // table by position, so the order of the fields must match its initializer; the Windows run
  // assigns them by name.
  SQLRETURN(SQL_API* AllocEnv)(SQLHENV*);
  SQLRETURN(SQL_API* AllocConnect)(SQLHENV, SQLHDBC*);
  SQLRETURN(SQL_API* Connect)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT);
  SQLRETURN(SQL_API* DriverConnect)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                    SQLUSMALLINT);
  SQLRETURN(SQL_API* AllocStmt)(SQLHDBC, SQLHSTMT*);
  SQLRETURN(SQL_API* Prepare)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
  SQLRETURN(SQL_API* BindParameter)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                    SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
  SQLRETURN(SQL_API* Execute)(SQLHSTMT);
  SQLRETURN(SQL_API* ExecDirect)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
  SQLRETURN(SQL_API* Columns)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                              SQLSMALLINT);
  SQLRETURN(SQL_API* NumResultCols)(SQLHSTMT, SQLSMALLINT*);
  SQLRETURN(SQL_API* DescribeCol)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                                  SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);
  SQLRETURN(SQL_API* Fetch)(SQLHSTMT);
  SQLRETURN(SQL_API* GetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
  SQLRETURN(SQL_API* FreeStmt)(SQLHSTMT, SQLUSMALLINT);
  SQLRETURN(SQL_API* Disconnect)(SQLHDBC);
  SQLRETURN(SQL_API* FreeConnect)(SQLHDBC);
  SQLRETURN(SQL_API* FreeEnv)(SQLHENV);
  SQLRETURN(SQL_API* Error)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);
  // The platform's character data as UTF-8, for printing.
  std::function<std::string(const std::string&)> toUtf8;
};

// ODBC declares its input text without const, hence the cast. The pointer is good only as long as
// s lives: a temporary made from a literal lasts until the end of the full expression, which
// covers the call it is passed to.
inline SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// Holds one environment, at most one connection and the count of failed checks. Statements run on
// the latest connection, since connecting again drops the earlier one. The OdbcApi is kept by
// reference and must outlive the Run, whose destructor still calls through it; the output file
// stays the caller's to close.
class Run {
 public:
  Run(const OdbcApi& api, FILE* out) : api_(api), out_(out) { api_.AllocEnv(&env_); }
  ~Run() {
    // The connection goes first: ODBC does not free an environment that still has a connection
    // handle.
    Disconnect();
    api_.FreeEnv(env_);
  }
  int failures() const { return failures_; }

  void Check(bool ok, const std::string& what) {
    // Verdicts go to stderr, which keeps them out of the file of rows that is compared. A failed
    // check is counted and the run goes on.
    std::fprintf(stderr, "%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures_;
  }

  // SQLDriverConnect without a prompt; the SQLSTATE ("00000" on success). Stays connected.
  std::string DriverConnect(const std::string& in) {
    Disconnect();
    api_.AllocConnect(env_, &dbc_);
    const SQLRETURN rc = api_.DriverConnect(dbc_, nullptr, Text(in), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // With no statement handle, Outcome asks for the connection's diagnostics.
    return Outcome(rc, nullptr);
  }
  std::string Connect(const std::string& dsn, const std::string& user, const std::string& password) {
    Disconnect();
    api_.AllocConnect(env_, &dbc_);
    const SQLRETURN rc = api_.Connect(dbc_, Text(dsn), SQL_NTS, Text(user), SQL_NTS, Text(password), SQL_NTS);
    // As in DriverConnect, a failure gives the SQLSTATE followed by the message, so callers test
    // for a refusal by its prefix. The handle of a refused logon stays allocated until the next
    // Disconnect.
    return Outcome(rc, nullptr);
  }

  // Every statement the two runs compare, printed.
  void PrintStatements() {
    const char* statements[] = {
        "SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME",
        "SELECT H.INV_REF, H.DATE, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S "
        "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND H.TYPE = 'SI' ORDER BY H.DATE, S.NAME",
        "SELECT TYPE, COUNT(*), SUM(AMOUNT_PAID) FROM AUDIT_SPLIT GROUP BY TYPE ORDER BY TYPE",
        "SELECT N.NAME, COUNT(*) FROM AUDIT_SPLIT S, NOMINAL_LEDGER N "
        "WHERE S.NOMINAL_CODE = N.ACCOUNT_REF GROUP BY N.NAME ORDER BY N.NAME",
        "SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE NAME LIKE 'Caf%'",
    };
    for (const char* sql : statements) {
      // Each query gets a fresh statement, dropped afterwards, so no open cursor or bound
      // parameter carries over to the next.
      SQLHSTMT stmt = NewStatement();
      std::fprintf(out_, "## %s\n", sql);
      PrintResult(stmt, api_.ExecDirect(stmt, Text(sql), SQL_NTS));
      api_.FreeStmt(stmt, SQL_DROP);
    }
    const std::string withParameter = "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = ?";
    for (const std::string& value : {std::string(kCafeRef), std::string("NOBODY")}) {
      SQLHSTMT stmt = NewStatement();
      std::fprintf(out_, "## %s [%s]\n", withParameter.c_str(), value.c_str());
      SQLLEN length = SQL_NTS;
      api_.Prepare(stmt, Text(withParameter), SQL_NTS);
      // Binding stores the addresses of the value and of length, not their contents; both must
      // stay alive and unchanged until Execute reads them. SQL_NTS in length says that the text
      // ends at its zero byte.
      api_.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, const_cast<char*>(value.c_str()), 0,
                         &length);
      PrintResult(stmt, api_.Execute(stmt));
      api_.FreeStmt(stmt, SQL_DROP);
    }
    SQLHSTMT stmt = NewStatement();
    std::fprintf(out_, "## SQLColumns SALES_LEDGER\n");
    // LENGTH counts the bytes a text takes at the client, which differ (SalesLedgerNameLength).
    PrintResult(stmt, api_.Columns(stmt, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, nullptr, 0),
                kColumnsLength);
    api_.FreeStmt(stmt, SQL_DROP);
  }

  // SQLColumns' LENGTH of SALES_LEDGER.NAME, a VARCHAR(60).
  std::string SalesLedgerNameLength() {
    SQLHSTMT stmt = NewStatement();
    char buffer[32] = {};
    SQLLEN length = 0;
    // The result is the number as text, or an empty string when the call or the fetch gives
    // anything but SQL_SUCCESS. For 60 characters the runs expect 180 on Linux, three UTF-8 bytes
    // each, and 60 on Windows, one byte each.
    if (api_.Columns(stmt, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, Text("NAME"), SQL_NTS) ==
            SQL_SUCCESS &&
        api_.Fetch(stmt) == SQL_SUCCESS) {
      api_.GetData(stmt, kColumnsLength, SQL_C_CHAR, buffer, sizeof buffer, &length);
    }
    api_.FreeStmt(stmt, SQL_DROP);
    return buffer;
  }

  // The customer's name as the platform delivers it, byte for byte.
  std::string CafeNameBytes() {
    SQLHSTMT stmt = NewStatement();
    const std::string sql = std::string("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = '") + kCafeRef + "'";
    std::string name;
    if (api_.ExecDirect(stmt, Text(sql), SQL_NTS) == SQL_SUCCESS && api_.Fetch(stmt) == SQL_SUCCESS) {
      char buffer[128] = {};
      SQLLEN length = 0;
      // The bytes are taken without toUtf8, because the encoding itself is under test: é must
      // arrive as C3 A9 on Linux and as E9 on Windows. A failed query or a missing customer gives
      // an empty name.
      api_.GetData(stmt, 1, SQL_C_CHAR, buffer, sizeof buffer, &length);
      name = buffer;
    }
    api_.FreeStmt(stmt, SQL_DROP);
    return name;
  }

 private:
  void Disconnect() {
    // Both connect methods and the destructor come here whether or not a connection exists.
    // Resetting the handle below keeps it from being freed twice. After a refused logon there is
    // nothing to disconnect, but the handle must still be freed.
    if (dbc_ == nullptr) return;
    api_.Disconnect(dbc_);
    api_.FreeConnect(dbc_);
    dbc_ = nullptr;
  }

  SQLHSTMT NewStatement() {
    SQLHSTMT stmt = nullptr;
    api_.AllocStmt(dbc_, &stmt);
    return stmt;
  }

  std::string Outcome(SQLRETURN rc, SQLHSTMT stmt) {
    // Success with information counts as success, so warnings do not show in the outcome.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) return "00000";
    // Five characters of SQLSTATE and the closing zero.
    SQLCHAR state[6] = {};
    SQLCHAR message[256] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Call this before the handle is used again or freed, as a later ODBC call on it replaces its
    // diagnostics. A refused logon gives "28000", a space and the driver's message.
    api_.Error(env_, dbc_, stmt, state, &native, message, sizeof message, &length);
    return reinterpret_cast<char*>(state) + std::string(" ") + reinterpret_cast<char*>(message);
  }

  static constexpr SQLUSMALLINT kColumnsLength = 8;  // SQLColumns' LENGTH

  // The description and rows of a result; the values of column `unprinted` show as "-".
  void PrintResult(SQLHSTMT stmt, SQLRETURN rc, SQLUSMALLINT unprinted = 0) {
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
      // An error is printed among the rows, so a statement that fails on one side only shows up in
      // the comparison.
      std::fprintf(out_, "error %s\n", Outcome(rc, stmt).c_str());
      return;
    }
    SQLSMALLINT columns = 0;
    api_.NumResultCols(stmt, &columns);
    std::string line;
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
      SQLCHAR name[128] = {};
      SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
      SQLULEN size = 0;
      api_.DescribeCol(stmt, c, name, sizeof name, &nameLength, &type, &size, &scale, &nullable);
      // Each column reads name:type:size:scale. A NAME of SQL type 12 with size 60 and scale 0
      // gives "NAME:12:60:0", so a difference in description shows even when the rows agree.
      line += (c > 1 ? "|" : "") + std::string(reinterpret_cast<char*>(name)) + ":" + std::to_string(type) + ":" +
              std::to_string(size) + ":" + std::to_string(scale);
    }
    std::fprintf(out_, "%s\n", line.c_str());
    int rows = 0;
    while ((rc = api_.Fetch(stmt)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
      line.clear();
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        char buffer[512] = {};
        SQLLEN length = 0;
        api_.GetData(stmt, c, SQL_C_CHAR, buffer, sizeof buffer, &length);
        // Only the length indicator tells NULL from an empty text: the buffer is empty in both
        // cases.
        const std::string value = length == SQL_NULL_DATA ? std::string("NULL") : api_.toUtf8(buffer);
        // Columns count from 1, so the default of 0 for unprinted hides none.
        line += (c > 1 ? "|" : "") + (c == unprinted ? std::string("-") : value);
      }
      std::fprintf(out_, "%s\n", line.c_str());
      ++rows;
    }
    std::fprintf(out_, "(%d rows)\n", rows);
  }

  const OdbcApi& api_;
  FILE* out_;
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  int failures_ = 0;
};

// The checks and the printed rows both runs share; the connection strings differ only in
// their paths.
inline void CompareRun(Run& run, const std::string& connectPrefix) {
  // The refusal is tried first; the second DriverConnect then releases the refused handle and
  // starts afresh.
  run.Check(run.DriverConnect(connectPrefix + "UID=MANAGER;PWD=wrong").rfind("28000", 0) == 0,
            "a wrong password is refused with 28000");
  const std::string logon = run.DriverConnect(connectPrefix + "UID=MANAGER;PWD=" + kManagerPassword);
  run.Check(logon == "00000", "the manager logs on with the password the company writer enciphered: " + logon);
  // A successful logon stays open on return, and the callers' checks of the name and its length
  // run on it. Without a logon no statement is run; the check above has already counted the
  // failure.
  if (logon == "00000") run.PrintStatements();
}

}  // namespace sql_compare
