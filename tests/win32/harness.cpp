// The Win32 harness: loads corvodbc.dll as the Windows Driver Manager does, resolves every
// export by ordinal (and by name, which must give the same address), and runs the handle
// and diagnostic checks through those entry points. Built with mingw, run under Wine.
//
// Usage: harness.exe PATH\corvodbc.dll      Exit code 0 when every check passed.
#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Besides setting the exit code, a count above zero makes CheckTrace print the start of the trace.
int g_failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++g_failures;
}

// One row of the table: the ordinal and the name must both lead to the same function.
struct Export {
  int ordinal;
  const char* name;
};

// The export table of the driver; every other ordinal must be absent.
const Export kExports[] = {
    {1, "SQLAllocConnect"},  {2, "SQLAllocEnv"},         {3, "SQLAllocStmt"},      {4, "SQLBindCol"},
    {5, "SQLCancel"},        {6, "SQLColAttributes"},    {7, "SQLConnect"},        {8, "SQLDescribeCol"},
    {9, "SQLDisconnect"},    {10, "SQLError"},           {11, "SQLExecDirect"},    {12, "SQLExecute"},
    {13, "SQLFetch"},        {14, "SQLFreeConnect"},     {15, "SQLFreeEnv"},       {16, "SQLFreeStmt"},
    {18, "SQLNumResultCols"}, {19, "SQLPrepare"},        {20, "SQLRowCount"},      {23, "SQLTransact"},
    {40, "SQLColumns"},      {41, "SQLDriverConnect"},   {42, "SQLGetConnectOption"}, {43, "SQLGetData"},
    {45, "SQLGetInfo"},      {46, "SQLGetStmtOption"},   {47, "SQLGetTypeInfo"},   {50, "SQLSetConnectOption"},
    {51, "SQLSetStmtOption"}, {52, "SQLSpecialColumns"}, {53, "SQLStatistics"},    {54, "SQLTables"},
    {59, "SQLExtendedFetch"}, {61, "SQLMoreResults"},    {63, "SQLNumParams"},     {72, "SQLBindParameter"},
    {199, "LoadByOrdinal"},  {202, "DllMain"},           {333, "FDriverConnectProc"}, {334, "ConfigDlgProc"},
    {335, "ConfigDSN"},
};

HMODULE g_dll = nullptr;

// The ordinal travels in place of the name pointer, which GetProcAddress recognises by its small
// value. The result is null when nothing is exported there.
FARPROC ByOrdinal(int ordinal) { return GetProcAddress(g_dll, MAKEINTRESOURCEA(ordinal)); }

// Fn must match the real signature and calling convention, as the casts remove every check by the
// compiler.
template <class Fn>
Fn Get(int ordinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(ByOrdinal(ordinal)));
}

using AllocEnvFn = SQLRETURN(SQL_API*)(SQLHENV*);
using AllocConnectFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC*);
using AllocStmtFn = SQLRETURN(SQL_API*)(SQLHDBC, SQLHSTMT*);
using FreeStmtFn = SQLRETURN(SQL_API*)(SQLHSTMT, SQLUSMALLINT);
using HandleFn = SQLRETURN(SQL_API*)(SQLHANDLE);
using ErrorFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                                    SQLSMALLINT*);
using TransactFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC, SQLUSMALLINT);
using GetInfoFn = SQLRETURN(SQL_API*)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);

// Statement files in the temporary directory: the DNM files and their companions.
int CountStatementFiles() {
  char dir[MAX_PATH + 1];
  GetTempPathA(sizeof dir, dir);
  int count = 0;
  for (const char* pattern : {"DNM*.tmp", "DNM*.000", "DNM*.001", "DNM*.002"}) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((std::string(dir) + pattern).c_str(), &data);
    // No match for a pattern is the normal case and adds nothing. Otherwise FindFirstFileA has
    // already delivered the first file, which is why the loop counts before it asks for the next.
    if (h == INVALID_HANDLE_VALUE) continue;
    do ++count; while (FindNextFileA(h, &data));
    FindClose(h);
  }
  return count;
}

// The version resource: the description a Windows file dialog shows.
void CheckVersionResource(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::string block(size, '\0');
  char* description = nullptr;
  UINT length = 0;
  // The steps run in order and stop at the first failure, so description is set whenever found is
  // true, and strcmp below is reached just then. It points into block, which must stay alive until
  // the comparison is done.
  const bool found = size > 0 && GetFileVersionInfoA(path, 0, size, block.data()) &&
                     VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\FileDescription",
                                    reinterpret_cast<void**>(&description), &length);
  Check(found && std::strcmp(description, "Corvant ODBC driver") == 0, "version resource names the driver");
}

void CheckExportTable() {
  for (const Export& e : kExports) {
    const FARPROC byOrdinal = ByOrdinal(e.ordinal);
    const FARPROC byName = GetProcAddress(g_dll, e.name);
    char what[96];
    std::snprintf(what, sizeof what, "ordinal %d is %s", e.ordinal, e.name);
    // The null test is needed as well: an export missing both by ordinal and by name would give
    // two equal null pointers.
    Check(byOrdinal != nullptr && byOrdinal == byName, what);
  }
  int unexpected = 0;
  // The range reaches past 335, the highest ordinal in the table, so stray exports behind it are
  // noticed up to 400. A new export must be entered in the table or it is reported here.
  for (int ordinal = 1; ordinal <= 400; ++ordinal) {
    bool listed = false;
    for (const Export& e : kExports) listed = listed || e.ordinal == ordinal;
    if (!listed && ByOrdinal(ordinal) != nullptr) {
      std::printf("     unexpected export at ordinal %d\n", ordinal);
      ++unexpected;
    }
  }
  Check(unexpected == 0, "no other ordinal is exported");
  // The ODBC 3 and wide entry points are the Linux library's alone.
  bool odbc3Absent = true;
  // These are looked up by name, so they would be found whatever ordinal they had, even one above
  // 400.
  for (const char* name : {"SQLAllocHandle", "SQLGetDiagRec", "SQLSetStmtAttr", "SQLParamData", "SQLDriverConnectW"}) {
    odbc3Absent = odbc3Absent && GetProcAddress(g_dll, name) == nullptr;
  }
  Check(odbc3Absent, "no ODBC 3 or wide function is exported");
}

struct Diagnostic {
  SQLRETURN rc;
  std::string state;
  std::string message;
  SQLINTEGER native;
  SQLSMALLINT length;
};

// Fetching a diagnostic also removes it, so each call here uses one up. bufferSize may be at most
// 128, the size of the message buffer.
Diagnostic ErrorOf(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, SQLSMALLINT bufferSize = 128) {
  auto error = Get<ErrorFn>(10);
  // The filler values, like the native error of -1 below, show whether the driver wrote anything:
  // a call that leaves them alone cannot pass for one that returned a state and a native error of
  // 0.
  SQLCHAR state[6] = "xxxxx";
  SQLCHAR message[128] = {};
  Diagnostic d{};
  d.native = -1;
  d.rc = error(env, dbc, stmt, state, &d.native, message, bufferSize, &d.length);
  d.state = reinterpret_cast<char*>(state);
  d.message = reinterpret_cast<char*>(message);
  return d;
}

void CheckHandlesAndDiagnostics() {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;
  Check(Get<AllocEnvFn>(2)(&env) == SQL_SUCCESS && env != nullptr, "SQLAllocEnv");
  Check(Get<AllocConnectFn>(1)(env, &dbc) == SQL_SUCCESS && dbc != nullptr, "SQLAllocConnect");
  // Taken before the first statement exists; the later file counts are this number or this number
  // plus 4.
  const int filesBefore = CountStatementFiles();
  Check(Get<AllocStmtFn>(3)(dbc, &stmt) == SQL_SUCCESS && stmt != nullptr, "SQLAllocStmt");
  Check(CountStatementFiles() == filesBefore + 4, "SQLAllocStmt creates the four statement files");

  // The options of SQLFreeStmt run from 0 to 3, so 4 is the first value out of range. The
  // statement must stay usable, as the steps below close and drop it.
  Check(Get<FreeStmtFn>(16)(stmt, 4) == SQL_ERROR, "SQLFreeStmt option 4 is SQL_ERROR");
  Diagnostic d = ErrorOf(env, dbc, stmt);
  // The length is that of the text without its NUL: "Option out of range" has 19 characters.
  Check(d.rc == SQL_SUCCESS && d.state == "S1092" && d.message == "Option out of range" && d.native == 0 &&
            d.length == 19,
        "SQLError gives S1092 \"Option out of range\"");
  Check(ErrorOf(env, dbc, stmt).rc == SQL_NO_DATA_FOUND, "a second SQLError is SQL_NO_DATA_FOUND");

  Check(Get<FreeStmtFn>(16)(stmt, SQL_CLOSE) == SQL_SUCCESS, "SQL_CLOSE");
  Check(CountStatementFiles() == filesBefore + 4, "the files stay after SQL_CLOSE");
  Check(Get<FreeStmtFn>(16)(stmt, SQL_DROP) == SQL_SUCCESS, "SQL_DROP");
  Check(CountStatementFiles() == filesBefore, "SQL_DROP deletes the four files");

  SQLCHAR info[64];
  SQLSMALLINT infoLength = 0;
  const SQLRETURN infoRc = Get<GetInfoFn>(45)(dbc, SQL_DRIVER_NAME, info, sizeof info, &infoLength);
  // The connection is allocated but not connected, so the call may fail. The truncation check
  // needs a pending diagnostic and is left out when the call succeeds.
  if (infoRc == SQL_ERROR) {
    d = ErrorOf(env, dbc, nullptr, 5);
    // A buffer of 5 holds 4 characters and the NUL, while the length returned is that of the full
    // message and so exceeds 4.
    Check(d.rc == SQL_SUCCESS && d.state.size() == 5 && d.message.size() <= 4 && d.length > 4,
          "a failing call posts a diagnostic; a short buffer truncates it");
  }

  Check(Get<TransactFn>(23)(env, dbc, SQL_COMMIT) == SQL_SUCCESS, "SQLTransact commits nothing and succeeds");

  // A statement never dropped goes with its connection, files included.
  Get<AllocStmtFn>(3)(dbc, &stmt);
  Check(CountStatementFiles() == filesBefore + 4, "a second statement has its files");
  // The statement is left undropped on purpose of this check, and its handle must not be used
  // after this call. The connection and the environment are then freed in that order, from the
  // inside out.
  Check(Get<HandleFn>(9)(dbc) == SQL_SUCCESS, "SQLDisconnect");
  Check(CountStatementFiles() == filesBefore, "SQLDisconnect drops the connection's statements");
  Check(Get<HandleFn>(14)(dbc) == SQL_SUCCESS, "SQLFreeConnect");
  Check(ErrorOf(env, nullptr, nullptr).rc == SQL_NO_DATA_FOUND, "nothing pending on the environment");
  Check(Get<HandleFn>(15)(env) == SQL_SUCCESS, "SQLFreeEnv");
}

// Debug settings from the Windows directory's QNWODBC.INI, read once when the driver is
// first used: the Connect category traced to a file.
std::string g_settingsFile;
std::string g_traceFile;

// Must run before the driver is first used, because settings written later would not be read and
// CheckTrace would find no trace.
void WriteDebugSettings() {
  char dir[MAX_PATH + 1];
  GetWindowsDirectoryA(dir, MAX_PATH);
  g_settingsFile = std::string(dir) + "\\QNWODBC.INI";
  char temp[MAX_PATH + 1];
  GetTempPathA(sizeof temp, temp);
  g_traceFile = std::string(temp) + "corvodbc-harness-trace.txt";
  // Removes the trace of an earlier run, whose lines could otherwise satisfy the checks.
  DeleteFileA(g_traceFile.c_str());
  WritePrivateProfileStringA("Debug", "OutputTo", g_traceFile.c_str(), g_settingsFile.c_str());
  WritePrivateProfileStringA("Debug", "Connect", "yes", g_settingsFile.c_str());
}

void CheckTrace() {
  std::string text;
  // Binary mode keeps the carriage returns that the searches below look for. If the file is
  // missing, text stays empty and the two checks for statement calls fail.
  if (FILE* f = std::fopen(g_traceFile.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  Check(text.find("\r\n{SQLAllocStmt ") != std::string::npos && text.find(".000,   ") != std::string::npos,
        "the Connect trace shows SQLAllocStmt and the statement's files");
  Check(text.find("\r\n{SQLFreeStmt SQL_DROP") != std::string::npos, "the Connect trace shows SQL_DROP");
  // CheckHandlesAndDiagnostics has called SQLError several times by now, so its absence shows that
  // the category filter works and not that nothing happened.
  Check(text.find("SQLError") == std::string::npos, "categories that are off write nothing");
  if (g_failures > 0) {
    std::string shown;
    // Line ends become bars, so the first 400 characters of the trace fit on one line of the
    // output.
    for (char c : text.substr(0, 400)) shown += (c == '\r' || c == '\n') ? '|' : c;
    std::printf("     trace: %s\n", shown.c_str());
  }
  DeleteFileA(g_traceFile.c_str());
  DeleteFileA(g_settingsFile.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("corvodbc harness started\n");
  if (argc < 2) {
    std::printf("usage: harness.exe corvodbc.dll\n");
    return 2;
  }
  // The settings come before LoadLibrary, and CheckTrace comes after the handle checks, whose
  // calls produce the lines it looks for.
  WriteDebugSettings();
  g_dll = LoadLibraryA(argv[1]);
  Check(g_dll != nullptr, "LoadLibrary");
  // Without the driver there is nothing to resolve, so the run ends here with the exit code of a
  // failed check.
  if (g_dll == nullptr) return 1;
  CheckVersionResource(argv[1]);
  CheckExportTable();
  CheckHandlesAndDiagnostics();
  CheckTrace();
  FreeLibrary(g_dll);
  std::printf("%d failure(s)\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
