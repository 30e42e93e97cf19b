// The trace lines every exported function writes, read from the trace file as a support
// engineer would read it. One script calls each exported function of the library (loaded
// directly, so that only our own calls reach it) on a small company; it runs in a child
// process once per trace category, with only that category (and the Trace switch) on, and
// the whole trace file is compared with what the table below says each call writes under
// that category.
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "company_writer/company_builder.h"
#include "integration/odbc_env.h"

namespace corvant::testing {
namespace {

namespace fs = std::filesystem;

// Compares driver trace files with expected texts built alongside the calls that produce them. The
// suite's setup creates one company and data source; Run then writes a settings file for a
// category, forks, and lets the child's RunScript load the library and carry out a list of steps
// on a single Session. A step's expected text is built after its call, because handles and
// statement file names exist only then. The child leaves the trace and the expected text as files,
// which the parent reads once the child has ended. Steps rely on handles and cursor state left by
// earlier ones, so they cannot be reordered freely.
const fs::path kWork = fs::path(CORVANT_IT_DIR);

// The exported functions, looked up in the library.
struct Api {
  // Stays open until the child process ends.
  void* library = nullptr;
// The list below is expanded twice with different meanings of CORV_EXPORT. Here SQLFetch, for one,
// becomes a null pointer member named SQLFetch with the type of the function declared in sql.h;
// the leading :: is needed because the member hides the global name.
#define CORV_EXPORT(name) decltype(&::name) name = nullptr;
// A function added here is both declared and looked up, and must then be exported by the library,
// or Load fails.
#define CORV_EXPORTS                                                                                              \
  CORV_EXPORT(SQLAllocEnv) CORV_EXPORT(SQLAllocConnect) CORV_EXPORT(SQLAllocStmt) CORV_EXPORT(SQLBindCol)       \
  CORV_EXPORT(SQLCancel) CORV_EXPORT(SQLColAttributes) CORV_EXPORT(SQLConnect) CORV_EXPORT(SQLDescribeCol)      \
  CORV_EXPORT(SQLDisconnect) CORV_EXPORT(SQLError) CORV_EXPORT(SQLExecDirect) CORV_EXPORT(SQLExecute)           \
  CORV_EXPORT(SQLFetch) CORV_EXPORT(SQLFreeConnect) CORV_EXPORT(SQLFreeEnv) CORV_EXPORT(SQLFreeStmt)           \
  CORV_EXPORT(SQLNumResultCols) CORV_EXPORT(SQLPrepare) CORV_EXPORT(SQLRowCount) CORV_EXPORT(SQLColumns)        \
  CORV_EXPORT(SQLDriverConnect) CORV_EXPORT(SQLGetConnectOption) CORV_EXPORT(SQLGetData)                        \
  CORV_EXPORT(SQLGetInfo) CORV_EXPORT(SQLGetStmtOption) CORV_EXPORT(SQLGetTypeInfo)                             \
  CORV_EXPORT(SQLSetConnectOption) CORV_EXPORT(SQLSetStmtOption) CORV_EXPORT(SQLSpecialColumns)                 \
  CORV_EXPORT(SQLStatistics) CORV_EXPORT(SQLTables) CORV_EXPORT(SQLExtendedFetch) CORV_EXPORT(SQLMoreResults)  \
  CORV_EXPORT(SQLNumParams) CORV_EXPORT(SQLBindParameter) CORV_EXPORT(SQLTransact)                            \
  CORV_EXPORT(SQLAllocHandle) CORV_EXPORT(SQLSetEnvAttr) CORV_EXPORT(SQLDriverConnectW) CORV_EXPORT(SQLGetInfoW) \
  CORV_EXPORT(SQLSetStmtAttr) CORV_EXPORT(SQLTablesW) CORV_EXPORT(SQLColumnsW) CORV_EXPORT(SQLStatisticsW)      \
  CORV_EXPORT(SQLSpecialColumnsW) CORV_EXPORT(SQLCloseCursor) CORV_EXPORT(SQLPrepareW)                          \
  CORV_EXPORT(SQLDescribeColW) CORV_EXPORT(SQLColAttribute) CORV_EXPORT(SQLColAttributeW)                       \
  CORV_EXPORT(SQLFetchScroll) CORV_EXPORT(SQLExecDirectW) CORV_EXPORT(SQLGetDiagRecW) CORV_EXPORT(SQLEndTran)   \
  CORV_EXPORT(SQLFreeHandle)
  CORV_EXPORTS
#undef CORV_EXPORT

  bool Load(const char* path) {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a script; RTLD_LOCAL
    // keeps the library's SQL names from serving symbol lookups of libraries loaded later.
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool all = true;
// Second meaning of the list: each pointer is filled by looking up its own name. A missing
// function does not stop the lookups, but makes the result false.
#define CORV_EXPORT(name)                                                      \
  name = reinterpret_cast<decltype(name)>(dlsym(library, #name));              \
  all = all && name != nullptr;
    CORV_EXPORTS
#undef CORV_EXPORT
    return all;
  }
};

// ODBC's prototypes take non-const text, hence the cast. The pointer is valid only as long as the
// string; a temporary made from a literal lasts until the end of the call it is passed to.
SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// UTF-16 of an ASCII text, for the wide entry points.
std::basic_string<SQLWCHAR> Wide(const std::string& s) { return {s.begin(), s.end()}; }

// The format must hold exactly one conversion for an unsigned value; lines with two values join
// two calls. Text beyond 95 characters would be cut.
std::string Hex(const char* format, unsigned value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The trace shows handles as eight hex digits, so on a 64-bit platform just the low half is kept:
// 0x00007f1234567890 becomes 0x34567890.
unsigned Bits(const void* handle) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle)); }

// What the script works with, and what the expected texts need to know of it.
struct Session {
  Api api;
  // Path of the company directory, as the trace shows it after DIR=.
  std::string company;
  std::string connectionString;  // DSN-less, with a password that must not reach the trace
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  std::vector<std::string> statementFiles;  // the four files SQLAllocStmt created
  // Bound by SQLBindCol and written by later fetches, so it has to outlive the step that binds it.
  char value[64] = {};
  SQLLEN valueLength = 0;
  // Compared with >= in kSelect, this lets C002, D003 and E004 through and leaves out A001, hence
  // the row count of 3 in the script.
  char parameter[16] = "C";
  // SQL_NTS is -3, the length that the SQLBindParameter line shows.
  SQLLEN parameterLength = SQL_NTS;
};

// A text expected under one category, computed from the session as it stands after the call.
struct Written {
  const char* category;  // the Debug key that turns these lines on
  std::function<std::string(const Session&)> text;
};

// One call of the script and what it writes under each category; nothing under any other.
struct Step {
  const char* function;
  std::function<void(Session&)> call;
  // One call may write under several categories. Within one category the texts are joined in the
  // order given here.
  std::vector<Written> lines;
};

// Gives the lambda in Is a std::string to return, not a bare pointer.
std::string Literal(const char* text) { return text; }
// For lines that do not depend on the session. The lambda keeps the pointer and not a copy, so the
// text must outlive it, as string literals do.
auto Is(const char* text) {
  return [text](const Session&) { return Literal(text); };
}

// The InternalConnect lines of a connect as the manager (the password is never shown).
std::string InternalConnectLines(const std::string& dsn, const std::string& dir) {
  // The opening appears twice and the closing once, as the trace has it. A connect by data source
  // passes an empty dir, one by connection string an empty dsn; the user is fixed because both
  // scripts connect as MANAGER.
  return "\r\n{InternalConnect, \r\n{InternalConnect, DSN=" + dsn + ", UID=MANAGER, DIR=" + dir + ". InternalConnect}\r\n";
}

// Two result columns and one parameter: the script's expected column count, described column 2 and
// bound parameter 1 all depend on this text.
const char* kSelect = "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER WHERE ACCOUNT_REF >= ?";
// Has no parameter, so it can be executed directly while the earlier binding is still in place.
const char* kCount = "SELECT COUNT(*) FROM SALES_LEDGER";

// What SQLPrepare writes under its category: the statement and the steps of its preparation.
std::string PrepareLines(const Session& s, const char* text) {
  // The statement text appears unchanged between the handles and the list of steps. The same list
  // is expected for both statements, although neither has an order or a group.
  return Hex("\r\n{SQLPrepare: lpStmt=%08x, ", Bits(s.stmt)) + Hex("lpDbc=%08x\r\n", Bits(s.dbc)) + text +
         "\r\ndone tables, \r\ndone columns, \r\ndone conditions, \r\ndone orders \r\ndone groups \r\npass SQLPrepare}\r\n";
}

// Has the signature of Written::text, so steps can name it directly; SQLExecDirect's text is
// PrepareLines followed by this.
std::string ExecuteLine(const Session& s) {
  return Hex("\r\n{SQLExecute, lpStmt=%08x, ", Bits(s.stmt)) + Hex("lpDbc=%08x StateType=0000", Bits(s.dbc));
}

// The ODBC 2 session, from allocating the environment to freeing it. It connects twice on one
// connection handle, first by data source name and then by connection string, so the first connect
// needs its own disconnect. Codes appear as four hex digits, and 32-bit values as two halves:
// SQL_ACCESS_MODE is 101, shown as 0065, and the option value 0x12345 becomes 0001:2345.
std::vector<Step> Script() {
  return {
      {"SQLAllocEnv", [](Session& s) { s.api.SQLAllocEnv(&s.env); }, {{"Connect", Is("\r\n{SQLAllocEnv ")}}},
      {"SQLAllocConnect", [](Session& s) { s.api.SQLAllocConnect(s.env, &s.dbc); },
       {{"Connect", Is("\r\n{SQLAllocConnect ")}}},
      {"SQLConnect",
       [](Session& s) { s.api.SQLConnect(s.dbc, Text("TraceLines"), SQL_NTS, Text("MANAGER"), SQL_NTS, Text(""), 0); },
       {{"Connect", [](const Session&) { return "\r\n{SQLConnect " + InternalConnectLines("TraceLines", ""); }}}},
      {"SQLDisconnect", [](Session& s) { s.api.SQLDisconnect(s.dbc); }, {{"Connect", Is("\r\n{SQLDisconnect ")}}},
      {"SQLDriverConnect",
       [](Session& s) {
         SQLCHAR out[512];
         SQLSMALLINT outLength = 0;
         s.api.SQLDriverConnect(s.dbc, nullptr, Text(s.connectionString), SQL_NTS, out, sizeof out, &outLength,
                                SQL_DRIVER_NOPROMPT);
       },
       {{"Connect",
         [](const Session& s) {
           // Mirrors the connection string put together in RunScript; a change there has to be
           // made here too. The company path is expected twice, in the string and again in the
           // InternalConnect line.
           return "\r\n{SQLDriverConnect DRIVER={" + std::string(CORVANT_DRIVER_PATH) + "};DIR=" + s.company +
                  ";UID=MANAGER;PWD=" + InternalConnectLines("", s.company);
         }}}},
      {"SQLGetInfo",
       [](Session& s) {
         // The information type is 9, shown as 0009 and followed by its name.
         SQLSMALLINT conformance = 0;
         s.api.SQLGetInfo(s.dbc, SQL_ODBC_API_CONFORMANCE, &conformance, sizeof conformance, nullptr);
       },
       {{"API", Is("\r\n{SQLGetInfo 0009,  SQL_ODBC_API_CONFORMANCE ")}}},
      {"SQLSetConnectOption", [](Session& s) { s.api.SQLSetConnectOption(s.dbc, SQL_ACCESS_MODE, 0x12345); },
       {{"SetOption", Is("\r\n{SQLSetConnectOption 0065, 0001:2345")}}},
      {"SQLGetConnectOption",
       [](Session& s) {
         // SQL_AUTOCOMMIT is 102, hence 0066 in the line; the value returned is not compared.
         SQLINTEGER autocommit = 0;
         s.api.SQLGetConnectOption(s.dbc, SQL_AUTOCOMMIT, &autocommit);
       },
       {{"GetOption", Is("\r\n{SQLGetConnectOption 0066")}}},
      {"SQLAllocStmt", [](Session& s) { s.api.SQLAllocStmt(s.dbc, &s.stmt); },
       {{"Connect",
         [](const Session& s) {
           // RunScript fills statementFiles after this step's call and before asking for this
           // text, so the four names are known here. They are joined by a comma and three spaces.
           std::string text = "\r\n{SQLAllocStmt ";
           for (std::size_t i = 0; i < s.statementFiles.size(); ++i) text += (i ? ",   " : "") + s.statementFiles[i];
           return text + " }";
         }}}},
      {"SQLSetStmtOption", [](Session& s) { s.api.SQLSetStmtOption(s.stmt, SQL_MAX_ROWS, 0xABCDE); },
       {{"SetOption", Is("\r\n{SQLSetStmtOption 0001, 000a:bcde returns SQL_SUCCESS ")}}},
      {"SQLGetStmtOption",
       [](Session& s) {
         SQLINTEGER rowset = 0;
         s.api.SQLGetStmtOption(s.stmt, SQL_ROWSET_SIZE, &rowset);
       },
       {{"GetOption", Is("\r\n{SQLGetStmtOption 0009")}}},
      {"SQLTables",
       [](Session& s) {
         // The next catalog call needs the statement without an open cursor, so the step closes it
         // itself. That is why one step has lines under two categories.
         s.api.SQLTables(s.stmt, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, nullptr, 0);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog", Is("\r\n{SQLTables: {ScanCatalog  SCAN_DATAFILE \r\n{AddCatalogTable SALES_LEDGERScanCatalog}\r\n")}, {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLColumns",
       [](Session& s) {
         // Both names are given in full, so the scan is expected to add a single column.
         s.api.SQLColumns(s.stmt, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, Text("ACCOUNT_REF"), SQL_NTS);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog",
         Is("\r\n{SQLColumns: {ScanCatalog  SCAN_COLUMN \r\n{AddCatalogColumn SALES_LEDGER.ACCOUNT_REFScanCatalog}\r\n")}, {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLStatistics",
       [](Session& s) {
         // Unlike SQLTables and SQLColumns, this one is expected to leave no ScanCatalog lines.
         s.api.SQLStatistics(s.stmt, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, SQL_INDEX_ALL,
                             SQL_QUICK);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog", Is("\r\n{SQLStatistics: ")}, {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLSpecialColumns",
       [](Session& s) {
         s.api.SQLSpecialColumns(s.stmt, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS,
                                 SQL_SCOPE_CURROW, SQL_NULLABLE);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog", Is("\r\n{SQLSpecialColumns: ")}, {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLGetTypeInfo",
       [](Session& s) {
         // SQL_VARCHAR is 12, shown as 000c.
         s.api.SQLGetTypeInfo(s.stmt, SQL_VARCHAR);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"API", Is("\r\n{SQLGetTypeInfo 000c, ")}, {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLPrepare", [](Session& s) { s.api.SQLPrepare(s.stmt, Text(kSelect), SQL_NTS); },
       {{"Prepare", [](const Session& s) { return PrepareLines(s, kSelect); }}}},
      {"SQLNumParams",
       [](Session& s) {
         SQLSMALLINT count = 0;
         s.api.SQLNumParams(s.stmt, &count);
       },
       {{"BindParam", Is("\r\n{SQLNumParams ")}}},
      {"SQLBindParameter",
       [](Session& s) {
         // The driver gets the addresses of the value and its length and reads them again at
         // SQLExecute, so they belong to the session and not to this lambda. Both show in the
         // line: length=-3 and the C at its end.
         s.api.SQLBindParameter(s.stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, s.parameter,
                                sizeof s.parameter, &s.parameterLength);
       },
       {{"BindParam", Is("\r\n{SQLBindParam, wParam=0001, cType= SQL_C_CHAR , SQLType= SQL_VARCHAR , length=-3, C")}}},
      {"SQLExecute", [](Session& s) { s.api.SQLExecute(s.stmt); },
       {{"Prepare", ExecuteLine}}},
      {"SQLNumResultCols",
       [](Session& s) {
         // The 0002 in the line is the number of columns in kSelect, not an argument of the call.
         SQLSMALLINT columns = 0;
         s.api.SQLNumResultCols(s.stmt, &columns);
       },
       {{"API", Is("\r\n{SQLNumResultCols 0002")}}},
      {"SQLDescribeCol",
       [](Session& s) {
         SQLCHAR name[32];
         SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
         SQLULEN size = 0;
         s.api.SQLDescribeCol(s.stmt, 2, name, sizeof name, &nameLength, &type, &size, &scale, &nullable);
       },
       {{"API", Is("\r\n{SQLDescribeCol 0002, ")}}},
      {"SQLColAttributes",
       [](Session& s) {
         // SQL_COLUMN_LENGTH is 3, the Attr of the line.
         SQLLEN length = 0;
         s.api.SQLColAttributes(s.stmt, 1, SQL_COLUMN_LENGTH, nullptr, 0, nullptr, &length);
       },
       {{"API", Is("\r\n{SQLColAttributes, Col=0001, Attr=0003")}}},
      {"SQLRowCount",
       [](Session& s) {
         // The count is expected before any fetch: of the four customers three are at or above C.
         // The line calls the function SQLNumRowCount.
         SQLLEN rows = 0;
         s.api.SQLRowCount(s.stmt, &rows);
       },
       {{"API", Is("\r\n{SQLNumRowCount  state=0000, count=0000:0003")}}},
      {"SQLBindCol", [](Session& s) { s.api.SQLBindCol(s.stmt, 1, SQL_C_CHAR, s.value, sizeof s.value, &s.valueLength); },
       {{"Result", Is("\\")}}},
      {"SQLFetch", [](Session& s) { s.api.SQLFetch(s.stmt); }, {{"Result", Is("*")}}},
      {"SQLGetData",
       [](Session& s) {
         // The buffer size is part of the expected line: 70 bytes are 0046 in hex. Resizing the
         // array means changing the text.
         char name[70];
         SQLLEN length = 0;
         s.api.SQLGetData(s.stmt, 2, SQL_C_CHAR, name, sizeof name, &length);
       },
       {{"GetData", Is("\r\n{SQLGetData, wCol=0002, len=0000:0046, fCType=0001")}, {"Result", Is("/")}}},
      {"SQLExtendedFetch",
       [](Session& s) {
         // Under Result the calls leave single marks without line breaks, so that whole trace is a
         // backslash from SQLBindCol, a star from SQLFetch, a slash from SQLGetData and a star
         // from this call.
         SQLULEN rows = 0;
         // One status is enough because the script never changes the rowset size from its default
         // of 1.
         SQLUSMALLINT status[1];
         s.api.SQLExtendedFetch(s.stmt, SQL_FETCH_NEXT, 0, &rows, status);
       },
       {{"Result", Is("*")}}},
      {"SQLMoreResults", [](Session& s) { s.api.SQLMoreResults(s.stmt); }, {{"API", Is("\r\n{SQLMoreResults ")}}},
      {"SQLFreeStmt", [](Session& s) { s.api.SQLFreeStmt(s.stmt, SQL_CLOSE); },
       {{"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLExecDirect", [](Session& s) { s.api.SQLExecDirect(s.stmt, Text(kCount), SQL_NTS); },
       {{"Prepare", [](const Session& s) { return PrepareLines(s, kCount) + ExecuteLine(s); }}}},
      // Outside an execution SQLCancel closes the cursor, as SQLFreeStmt does.
      {"SQLCancel", [](Session& s) { s.api.SQLCancel(s.stmt); },
       {{"Cancel",
         [](const Session& s) {
           // The handle's low 32 bits are printed as two halves: 0x34567890 gives 3456:7890.
           const unsigned bits = Bits(s.stmt);
           return Hex("\r\n{SQLCancel %04x:", bits >> 16) + Hex("%04x ", bits & 0xFFFF) + "  SQLCancel}";
         }},
        {"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLError",
       [](Session& s) {
         // Five characters of SQLSTATE and the terminator.
         SQLCHAR state[6];
         SQLINTEGER native = 0;
         SQLCHAR message[200];
         SQLSMALLINT length = 0;
         s.api.SQLError(s.env, s.dbc, s.stmt, state, &native, message, sizeof message, &length);
       },
       {{"API", Is("\r\n{SQLError  lpStmt ")}}},
      {"SQLTransact", [](Session& s) { s.api.SQLTransact(s.env, s.dbc, SQL_COMMIT); },
       {{"API", Is("\r\n{SQLTransact ")}}},
      {"SQLFreeStmt", [](Session& s) { s.api.SQLFreeStmt(s.stmt, SQL_DROP); },
       {{"Connect", Is("\r\n{SQLFreeStmt SQL_DROP")}}},
      {"SQLDisconnect", [](Session& s) { s.api.SQLDisconnect(s.dbc); }, {{"Connect", Is("\r\n{SQLDisconnect ")}}},
      {"SQLFreeConnect", [](Session& s) { s.api.SQLFreeConnect(s.dbc); }, {{"Connect", Is("\r\n{SQLFreeConnect ")}}},
      {"SQLFreeEnv", [](Session& s) { s.api.SQLFreeEnv(s.env); }, {{"Connect", Is("\r\n{SQLFreeEnv ")}}},
  };
}

// What an ODBC 3 application (pyodbc, isql through unixODBC) calls: the ODBC 3 and wide entry
// points write their counterparts' lines under their own names, each call on its own line.
std::vector<Step> Odbc3Script() {
  // Shared by the steps that close their cursor with SQLFreeStmt; SQLCloseCursor writes a line of
  // its own before this one.
  const auto freeStmtClose = Written{"Connect", Is("\r\n{SQLFreeStmt SQL_CLOSE")};
  return {
      {"SQLAllocHandle", [](Session& s) { s.api.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &s.env); },
       {{"Connect", Is("\r\n{SQLAllocHandle ")}}},
      {"SQLSetEnvAttr",
       [](Session& s) {
         // Integer attributes travel in the pointer argument itself, so nothing is dereferenced.
         s.api.SQLSetEnvAttr(s.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
       },
       {{"SetOption", Is("\r\n{SQLSetEnvAttr ")}}},
      {"SQLAllocHandle", [](Session& s) { s.api.SQLAllocHandle(SQL_HANDLE_DBC, s.env, &s.dbc); },
       {{"Connect", Is("\r\n{SQLAllocHandle ")}}},
      {"SQLDriverConnectW",
       [](Session& s) {
         SQLWCHAR out[512];
         SQLSMALLINT outLength = 0;
         // A named buffer, because the call needs mutable text that lives until it returns.
         auto text = Wide(s.connectionString);
         // The output size is given in characters, not bytes, so it is 512 and not sizeof out.
         s.api.SQLDriverConnectW(s.dbc, nullptr, text.data(), SQL_NTS, out, 512, &outLength,
                                 SQL_DRIVER_NOPROMPT);
       },
       {{"Connect",
         [](const Session& s) {
           // Differs from the SQLDriverConnect text only in the W; the wide string is traced as
           // plain text.
           return "\r\n{SQLDriverConnectW DRIVER={" + std::string(CORVANT_DRIVER_PATH) + "};DIR=" + s.company +
                  ";UID=MANAGER;PWD=" + InternalConnectLines("", s.company);
         }}}},
      {"SQLGetInfoW",
       [](Session& s) {
         // This wide call is expected under the plain name SQLGetInfo, unlike SQLTablesW or
         // SQLDescribeColW.
         SQLSMALLINT conformance = 0;
         s.api.SQLGetInfoW(s.dbc, SQL_ODBC_API_CONFORMANCE, &conformance, sizeof conformance, nullptr);
       },
       {{"API", Is("\r\n{SQLGetInfo 0009,  SQL_ODBC_API_CONFORMANCE ")}}},
      {"SQLAllocHandle", [](Session& s) { s.api.SQLAllocHandle(SQL_HANDLE_STMT, s.dbc, &s.stmt); },
       {{"Connect",
         [](const Session& s) {
           // Only the statement's allocation lists files; those of the environment and the
           // connection write the bare opening.
           std::string text = "\r\n{SQLAllocHandle ";
           for (std::size_t i = 0; i < s.statementFiles.size(); ++i) text += (i ? ",   " : "") + s.statementFiles[i];
           return text + " }";
         }}}},
      {"SQLTablesW",
       [](Session& s) {
         // Closes through SQLCloseCursor where the following catalog steps use SQLFreeStmt, so
         // both ways of closing are traced after a catalog result.
         auto text = Wide("SALES_LEDGER");
         s.api.SQLTablesW(s.stmt, nullptr, 0, nullptr, 0, text.data(), SQL_NTS, nullptr, 0);
         s.api.SQLCloseCursor(s.stmt);
       },
       {{"Catalog", Is("\r\n{SQLTablesW: {ScanCatalog  SCAN_DATAFILE \r\n{AddCatalogTable SALES_LEDGERScanCatalog}\r\n")},
        {"Connect", Is("\r\n{SQLCloseCursor \r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLColumnsW",
       [](Session& s) {
         auto table = Wide("SALES_LEDGER"), column = Wide("ACCOUNT_REF");
         s.api.SQLColumnsW(s.stmt, nullptr, 0, nullptr, 0, table.data(), SQL_NTS, column.data(), SQL_NTS);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog",
         Is("\r\n{SQLColumnsW: {ScanCatalog  SCAN_COLUMN \r\n{AddCatalogColumn SALES_LEDGER.ACCOUNT_REFScanCatalog}\r\n")},
        freeStmtClose}},
      {"SQLStatisticsW",
       [](Session& s) {
         auto text = Wide("SALES_LEDGER");
         s.api.SQLStatisticsW(s.stmt, nullptr, 0, nullptr, 0, text.data(), SQL_NTS, SQL_INDEX_ALL,
                              SQL_QUICK);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog", Is("\r\n{SQLStatisticsW: ")}, freeStmtClose}},
      {"SQLSpecialColumnsW",
       [](Session& s) {
         auto text = Wide("SALES_LEDGER");
         s.api.SQLSpecialColumnsW(s.stmt, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, text.data(),
                                  SQL_NTS, SQL_SCOPE_CURROW, SQL_NULLABLE);
         s.api.SQLFreeStmt(s.stmt, SQL_CLOSE);
       },
       {{"Catalog", Is("\r\n{SQLSpecialColumnsW: ")}, freeStmtClose}},
      {"SQLPrepareW",
       [](Session& s) {
         // The expected lines say SQLPrepare without the W and show the statement as plain text,
         // so PrepareLines serves both scripts.
         auto text = Wide(kSelect);
         s.api.SQLPrepareW(s.stmt, text.data(), SQL_NTS);
       },
       {{"Prepare", [](const Session& s) { return PrepareLines(s, kSelect); }}}},
      {"SQLBindParameter",
       [](Session& s) {
         s.api.SQLBindParameter(s.stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, s.parameter,
                                sizeof s.parameter, &s.parameterLength);
       },
       {{"BindParam", Is("\r\n{SQLBindParam, wParam=0001, cType= SQL_C_CHAR , SQLType= SQL_VARCHAR , length=-3, C")}}},
      {"SQLExecute", [](Session& s) { s.api.SQLExecute(s.stmt); }, {{"Prepare", ExecuteLine}}},
      {"SQLDescribeColW",
       [](Session& s) {
         // SQLDescribeColW takes its buffer size in characters, 32 here, while SQLColAttributeW
         // below takes bytes and so gets sizeof name.
         SQLWCHAR name[32];
         SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
         SQLULEN size = 0;
         s.api.SQLDescribeColW(s.stmt, 2, name, 32, &nameLength, &type, &size, &scale, &nullable);
       },
       {{"API", Is("\r\n{SQLDescribeColW 0002, ")}}},
      {"SQLColAttribute",
       [](Session& s) {
         // SQL_DESC_CONCISE_TYPE is 2, hence Attr=0002.
         SQLLEN type = 0;
         s.api.SQLColAttribute(s.stmt, 1, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
       },
       {{"API", Is("\r\n{SQLColAttribute, Col=0001, Attr=0002")}}},
      {"SQLColAttributeW",
       [](Session& s) {
         SQLWCHAR name[32];
         SQLSMALLINT length = 0;
         // SQL_DESC_NAME is 1011, shown as 03f3.
         s.api.SQLColAttributeW(s.stmt, 2, SQL_DESC_NAME, name, sizeof name, &length, nullptr);
       },
       {{"API", Is("\r\n{SQLColAttributeW, Col=0002, Attr=03f3")}}},
      {"SQLFetchScroll", [](Session& s) { s.api.SQLFetchScroll(s.stmt, SQL_FETCH_NEXT, 0); },
       {{"Result", Is("\r\n{SQLFetchScroll ")}}},
      {"SQLCloseCursor", [](Session& s) { s.api.SQLCloseCursor(s.stmt); },
       {{"Connect", Is("\r\n{SQLCloseCursor \r\n{SQLFreeStmt SQL_CLOSE")}}},
      {"SQLExecDirectW",
       [](Session& s) {
         // Traced as a preparation followed by an execution, both under the names without W.
         auto text = Wide(kCount);
         s.api.SQLExecDirectW(s.stmt, text.data(), SQL_NTS);
       },
       {{"Prepare", [](const Session& s) { return PrepareLines(s, kCount) + ExecuteLine(s); }}}},
      {"SQLGetDiagRecW",
       [](Session& s) {
         // Room for the five-character SQLSTATE and its terminator in wide characters; the size of
         // 200 passed for the message also counts characters.
         SQLWCHAR state[6], message[200];
         SQLINTEGER native = 0;
         SQLSMALLINT length = 0;
         s.api.SQLGetDiagRecW(SQL_HANDLE_STMT, s.stmt, 1, state, &native, message, 200, &length);
       },
       {{"API", Is("\r\n{SQLGetDiagRecW ")}}},
      {"SQLEndTran", [](Session& s) { s.api.SQLEndTran(SQL_HANDLE_DBC, s.dbc, SQL_COMMIT); },
       {{"API", Is("\r\n{SQLEndTran ")}}},
      {"SQLFreeHandle", [](Session& s) { s.api.SQLFreeHandle(SQL_HANDLE_STMT, s.stmt); },
       {{"Connect", Is("\r\n{SQLFreeHandle \r\n{SQLFreeStmt SQL_DROP")}}},
      {"SQLDisconnect", [](Session& s) { s.api.SQLDisconnect(s.dbc); }, {{"Connect", Is("\r\n{SQLDisconnect ")}}},
      {"SQLFreeHandle", [](Session& s) { s.api.SQLFreeHandle(SQL_HANDLE_DBC, s.dbc); },
       {{"Connect", Is("\r\n{SQLFreeHandle ")}}},
      {"SQLFreeHandle", [](Session& s) { s.api.SQLFreeHandle(SQL_HANDLE_ENV, s.env); },
       {{"Connect", Is("\r\n{SQLFreeHandle ")}}},
  };
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps each carriage return, which the comparison needs. A file that does not exist
  // reads as empty text, so a missing trace fails against any expected line.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The company, the data source and the library, set up once for every run.
class TraceLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Clears what an earlier run left behind, so nothing else may keep files in this directory.
    fs::remove_all(kWork);
    fs::create_directories(kWork);
    CompanyBuilder company;
    company.Company().SetValue("NAME", std::string("Trace Ltd"));
    // The references are chosen for the parameter C: one lies below it and three at or above it.
    // Adding a customer can change the row count the script expects.
    for (const char* ref : {"A001", "C002", "D003", "E004"}) company.AddCustomer(ref, std::string("Customer ") + ref);
    company.Write(kWork / "company", {.force = true});
    // The name must match the one the SQLConnect step uses, and the path is where the company was
    // just written.
    odbc_ = new OdbcEnvironment(kWork / "odbc", CORVANT_DRIVER_PATH,
                                {{"TraceLines", {{"DataPathname", (kWork / "company").string()}}}});
  }
  static void TearDownTestSuite() {
    delete odbc_;
    odbc_ = nullptr;
  }

  // Runs the script in a child process with only the category (and Trace) on; the trace file
  // and what the table expects of it, both as text.
  static std::pair<std::string, std::string> Run(const std::string& category,
                                                 std::vector<Step> (*script)() = Script) {
    // Both tests use the same directory for a category, so it is emptied first; otherwise the
    // trace of the earlier run could be read as this one's.
    const fs::path dir = kWork / category;
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    // Must start empty and stay so: RunScript stops when it finds a file here after a step.
    fs::create_directories(dir / "tmp");
    const fs::path trace = dir / "trace.txt";
    const fs::path expected = dir / "expected.txt";
    {
      // The inner block closes the stream, so the settings are on disk before the child starts and
      // no unwritten buffer is copied by the fork.
      std::ofstream ini(dir / "config" / "QNWODBC.INI");
      ini << "[Debug]\nOutputTo=" << trace.string() << "\nTrace=1\n" << category << "=1\n";
    }
    // A process for each run gives the library a fresh start with its own settings, and keeps the
    // child's environment changes out of the parent.
    const pid_t pid = fork();
    if (pid == 0) {
      // Both variables are set before RunScript loads the library, so it cannot start up with the
      // parent's values.
      setenv("CORVANT_CONFIG_DIR", (dir / "config").c_str(), 1);
      setenv("TMPDIR", (dir / "tmp").c_str(), 1);
      // _exit leaves at once, without running the test framework's teardown or static destructors
      // a second time in the child.
      _exit(RunScript(script(), category, expected, dir / "tmp"));
    }
    int status = 0;
    // The files are complete only once the child has ended, so the wait comes before reading them.
    waitpid(pid, &status, 0);
    // An exit code of 2 means that the library or one of its functions was not found, 3 that a
    // file was visible in the temporary directory. The printed status is the raw one, where code 2
    // appears as 512. The comparison still follows, to show how far the trace got.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script stopped with status " << status;
    return {ReadFile(trace), ReadFile(expected)};
  }

  static int RunScript(const std::vector<Step>& script, const std::string& category, const fs::path& expectedFile,
                       const fs::path& tmp) {
    Session s;
    if (!s.api.Load(CORVANT_DRIVER_PATH)) return 2;
    s.company = (kWork / "company").string();
    // The steps' expected texts spell out the same parts, so keep them in line with this.
    s.connectionString = "DRIVER={" + std::string(CORVANT_DRIVER_PATH) + "};DIR=" + s.company + ";UID=MANAGER;PWD=";
    std::string expected;
    for (const Step& step : script) {
      // The call comes first because its expected text may need the handle or the file names it
      // creates.
      step.call(s);
      // The statement's files leave no name on disk (nothing can be left behind), so their
      // unique name is taken from the trace once a statement is allocated: the row index,
      // then .000, .001 and .002.
      if (!fs::is_empty(tmp)) return 3;
      // Tried after each step until the names turn up. Under categories whose trace never names
      // the files the list stays empty, which does no harm since only Connect texts use it.
      if (s.statementFiles.empty()) {
        // Read while the session is still running, so the line has to be in the file by the time
        // the allocating call returns.
        const std::string traced = ReadFile(tmp.parent_path() / "trace.txt");
        const std::string head = (tmp / "DNM").string();
        const std::size_t at = traced.find(head);
        if (at != std::string::npos) {
          // The directory, DNM and the four characters that follow, without the extension: for a
          // file DNMab12.tmp the base ends in DNMab12.
          const std::string base = traced.substr(at, head.size() + 4);
          // The order is that of the trace line, with the row index first.
          for (const char* ext : {".tmp", ".000", ".001", ".002"}) s.statementFiles.push_back(base + ext);
        }
      }
      for (const Written& w : step.lines) {
        // Compares the text of the names, not pointers. Texts of other categories are skipped,
        // since their lines must not appear in this trace.
        if (category == w.category) expected += w.text(s);
      }
    }
    // The temporary stream is closed at the end of this statement, which matters because _exit
    // would not flush it.
    std::ofstream(expectedFile, std::ios::binary) << expected;
    return 0;
  }

  // Static because the suite's setup is, and because each test gets a new fixture object while the
  // data source has to last for all of them. TearDownTestSuite deletes it.
  static OdbcEnvironment* odbc_;
};

OdbcEnvironment* TraceLines::odbc_ = nullptr;

// Whole files are compared, so a missing, extra or misplaced line fails as well as a wrong one. A
// failing category does not keep the others from running.
TEST_F(TraceLines, EveryCallWritesItsOwnLinesUnderItsCategory) {
  for (const char* category :
       {"API", "Connect", "Catalog", "Cancel", "Prepare", "Result", "GetData", "GetOption", "SetOption", "BindParam"}) {
    const auto [trace, expected] = Run(category);
    EXPECT_EQ(trace, expected) << "with " << category << " on";
  }
}

TEST_F(TraceLines, Odbc3AndWideCallsWriteTheirOwnLinesUnderTheirCounterpartsCategories) {
  // Cancel, GetData and GetOption are left out because no step of Odbc3Script has lines under
  // them.
  for (const char* category : {"API", "Connect", "Catalog", "Prepare", "Result", "SetOption", "BindParam"}) {
    const auto [trace, expected] = Run(category, Odbc3Script);
    EXPECT_EQ(trace, expected) << "with " << category << " on";
  }
}

}  // namespace
}  // namespace corvant::testing
