// A probe driver for the Driver Manager tests: an ODBC 2 driver with the same export set as
// ours that logs every call (and the connection string it is given) to the file named by
// CORVANT_PROBE_LOG and answers with a one-column result of two rows. It shows what
// unixODBC and pyodbc send to an ODBC 2 driver, independent of how far our driver has got.
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Only the addresses matter, as non-null handles. Every allocation of a kind returns the same one,
// so the driver cannot tell two connections or two statements apart.
int g_env, g_dbc, g_stmt;
// Set to 2 by SQLExecDirect and SQLExecute and counted down by both fetch functions. All
// statements share it, so results read in turns on two statements would use up each other's rows.
int g_rowsLeft = 0;

// Opens and closes the file for each line, so what was logged survives if the process ends
// abruptly. Lines are appended, so a log left from an earlier run grows. Without the variable
// nothing is logged.
void Log(const std::string& line) {
  const char* path = std::getenv("CORVANT_PROBE_LOG");
  if (path == nullptr) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// With an explicit length the text needs no terminator and is cut at n; only SQL_NTS relies on
// one. Other negative lengths are not handled.
std::string Text(const SQLCHAR* s, SQLSMALLINT n) {
  if (s == nullptr) return "(null)";
  const char* c = reinterpret_cast<const char*>(s);
  return n == SQL_NTS ? std::string(c) : std::string(c, static_cast<std::size_t>(n));
}

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocEnv(SQLHENV* p) { Log("SQLAllocEnv"); *p = &g_env; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLAllocConnect(SQLHENV, SQLHDBC* p) { Log("SQLAllocConnect"); *p = &g_dbc; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC, SQLHSTMT* p) { Log("SQLAllocStmt"); *p = &g_stmt; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLConnect(SQLHDBC, SQLCHAR* dsn, SQLSMALLINT n, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  Log("SQLConnect " + Text(dsn, n));
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR* in, SQLSMALLINT n, SQLCHAR* out, SQLSMALLINT outMax,
                                   SQLSMALLINT* outLength, SQLUSMALLINT) {
  // The suffix shows whether the caller passed a counted length or SQL_NTS, which the text alone
  // would not reveal.
  Log("SQLDriverConnect " + Text(in, n) + (n == SQL_NTS ? " (SQL_NTS)" : ""));
  // Reports an empty out string: a terminator where there is room, and length 0.
  if (out != nullptr && outMax > 0) out[0] = '\0';
  if (outLength != nullptr) *outLength = 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { Log("SQLDisconnect"); return SQL_SUCCESS; }
SQLRETURN SQL_API SQLFreeConnect(SQLHDBC) { Log("SQLFreeConnect"); return SQL_SUCCESS; }
SQLRETURN SQL_API SQLFreeEnv(SQLHENV) { Log("SQLFreeEnv"); return SQL_SUCCESS; }
// The number tells the uses apart: 0 is SQL_CLOSE, which keeps the statement, and 1 is SQL_DROP,
// which frees it. A statement left open at disconnect can thus be followed in the log.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT, SQLUSMALLINT option) { Log("SQLFreeStmt " + std::to_string(option)); return SQL_SUCCESS; }
// There is never a diagnostic to fetch, not even after the two option getters that return
// SQL_ERROR. Neither this function nor those getters write to the log.
SQLRETURN SQL_API SQLError(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*) {
  return SQL_NO_DATA_FOUND;
}
SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length) {
  Log("SQLGetInfo " + std::to_string(type));
  // Needs two bytes, for the letter and its terminator; the length reported below counts the
  // letter only.
  if (value != nullptr && size >= 2) std::strcpy(static_cast<char*>(value), "N");
  if (length != nullptr) *length = 1;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLSetConnectOption(SQLHDBC, SQLUSMALLINT option, SQLULEN value) {
  Log("SQLSetConnectOption " + std::to_string(option) + " " + std::to_string(value));
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetConnectOption(SQLHDBC, SQLUSMALLINT, SQLPOINTER) { return SQL_ERROR; }
SQLRETURN SQL_API SQLSetStmtOption(SQLHSTMT, SQLUSMALLINT option, SQLULEN value) {
  Log("SQLSetStmtOption " + std::to_string(option) + " " + std::to_string(value));
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetStmtOption(SQLHSTMT, SQLUSMALLINT, SQLPOINTER) { return SQL_ERROR; }
SQLRETURN SQL_API SQLTransact(SQLHENV, SQLHDBC, SQLUSMALLINT type) { Log("SQLTransact " + std::to_string(type)); return SQL_SUCCESS; }
// Makes two rows available again, as SQLExecute does. The statement text is not logged, and
// SQLPrepare alone leaves the row count as it was.
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT, SQLCHAR*, SQLINTEGER) { Log("SQLExecDirect"); g_rowsLeft = 2; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLPrepare(SQLHSTMT, SQLCHAR*, SQLINTEGER) { Log("SQLPrepare"); return SQL_SUCCESS; }
SQLRETURN SQL_API SQLExecute(SQLHSTMT) { Log("SQLExecute"); g_rowsLeft = 2; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT* n) { *n = 1; return SQL_SUCCESS; }
SQLRETURN SQL_API SQLNumParams(SQLHSTMT, SQLSMALLINT* n) { *n = 0; return SQL_SUCCESS; }
// In ODBC -1 means that the number of rows is not known.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* n) { *n = -1; return SQL_SUCCESS; }
// Describes the same column whatever number is asked for. The description has to agree with
// SQLNumResultCols, which reports one column, and with SQLGetData, which delivers a SQLINTEGER.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT, SQLCHAR* name, SQLSMALLINT max, SQLSMALLINT* length,
                                 SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* scale, SQLSMALLINT* nullable) {
  if (name != nullptr && max >= 2) std::strcpy(reinterpret_cast<char*>(name), "A");
  if (length != nullptr) *length = 1;
  if (type != nullptr) *type = SQL_INTEGER;
  if (size != nullptr) *size = 10;
  if (scale != nullptr) *scale = 0;
  if (nullable != nullptr) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLColAttributes(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT field, SQLPOINTER text, SQLSMALLINT max,
                                   SQLSMALLINT* length, SQLLEN* number) {
  if (text != nullptr && max >= 2) std::strcpy(static_cast<char*>(text), "A");
  if (length != nullptr) *length = 1;
  // Only the display size gets a real number, 10 as in SQLDescribeCol; every other field is
  // answered with 0.
  if (number != nullptr) *number = field == SQL_COLUMN_DISPLAY_SIZE ? 10 : 0;
  return SQL_SUCCESS;
}
// Accepts the binding but keeps nothing, and the fetch functions fill no buffers: values are
// delivered through SQLGetData only.
SQLRETURN SQL_API SQLBindCol(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLBindParameter(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN, SQLSMALLINT,
                                   SQLPOINTER, SQLLEN, SQLLEN*) {
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLFetch(SQLHSTMT) {
  Log("SQLFetch");
  // The old value is tested and then lowered: after an execute 2 and 1 give rows, and 0 gives
  // SQL_NO_DATA_FOUND. Further calls go below zero and still find no data until the next execute.
  return g_rowsLeft-- > 0 ? SQL_SUCCESS : SQL_NO_DATA_FOUND;
}
// Delivers one row per call whatever rowset size was set, so only the first status element is
// written. It takes rows from the same count as SQLFetch.
SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT, SQLUSMALLINT, SQLLEN, SQLULEN* rows, SQLUSMALLINT* status) {
  Log("SQLExtendedFetch");
  if (g_rowsLeft-- <= 0) return SQL_NO_DATA_FOUND;
  if (rows != nullptr) *rows = 1;
  if (status != nullptr) *status = SQL_ROW_SUCCESS;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetData(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER value, SQLLEN, SQLLEN* length) {
  // Column, target type and buffer size are ignored: the value is 7 in each row, stored as a
  // SQLINTEGER. Calling again for the same column gives 7 again, not SQL_NO_DATA_FOUND.
  if (value != nullptr) *static_cast<SQLINTEGER*>(value) = 7;
  if (length != nullptr) *length = sizeof(SQLINTEGER);
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT) { return SQL_NO_DATA_FOUND; }
SQLRETURN SQL_API SQLCancel(SQLHSTMT) { return SQL_SUCCESS; }

}  // extern "C"
