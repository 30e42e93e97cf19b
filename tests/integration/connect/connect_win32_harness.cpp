// Connecting on Windows: loads corvodbc.dll as the Driver Manager does, writes a company
// into the temporary directory, and connects through SQLDriverConnect and SQLConnect with
// Windows paths. No cipher is registered here, so only empty passwords log on. Built with
// mingw, run under Wine.
//
// Usage: connect_win32_harness.exe PATH\corvodbc.dll      Exit code 0 when every check passed.
#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <string>

#include "win32/minimal_company.h"

namespace {

// Counts failed checks across the whole run; main turns it into the exit code.
int g_failures = 0;

// Carries on after a failure, so one run reports each check. A caller that cannot go on must test
// the condition itself, as main does for the library.
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++g_failures;
}

using AllocEnvFn = SQLRETURN(SQL_API*)(SQLHENV*);
using AllocConnectFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC*);
using FreeFn = SQLRETURN(SQL_API*)(SQLHANDLE);
using ConnectFn = SQLRETURN(SQL_API*)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT);
using DriverConnectFn = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                            SQLSMALLINT*, SQLUSMALLINT);
using ErrorFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                                    SQLSMALLINT*);

HMODULE g_dll = nullptr;

// Looks the entry point up in the DLL itself, so calls reach the driver with no Driver Manager
// between. g_dll must be loaded first, and Fn must match the export exactly, since the casts check
// nothing. The step through void* avoids a compiler warning about unlike function types.
template <class Fn>
Fn Get(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_dll, name)));
}

struct Result {
  SQLRETURN rc;
  std::string state;
  std::string out;
};

// Uses a new connection handle for each call under the caller's environment. state is filled on
// SQL_ERROR alone.
Result DriverConnect(SQLHENV env, const std::string& in) {
  SQLHDBC dbc = nullptr;
  Get<AllocConnectFn>("SQLAllocConnect")(env, &dbc);
  SQLCHAR out[512] = {};
  SQLSMALLINT length = 0;
  Result result{};
  result.rc = Get<DriverConnectFn>("SQLDriverConnect")(dbc, nullptr, (SQLCHAR*)in.c_str(), SQL_NTS, out, sizeof out,
                                                        &length, SQL_DRIVER_NOPROMPT);
  result.out = reinterpret_cast<char*>(out);
  if (result.rc == SQL_ERROR) {
    SQLCHAR state[6] = {};
    SQLCHAR message[256] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT messageLength = 0;
    // A null statement handle asks for the error of the connection. It has to be read before
    // SQLFreeConnect below discards it.
    Get<ErrorFn>("SQLError")(env, dbc, nullptr, state, &native, message, sizeof message, &messageLength);
    result.state = reinterpret_cast<char*>(state);
  }
  Get<FreeFn>("SQLFreeConnect")(dbc);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("corvodbc harness started\n");
  if (argc < 2) return 2;
  g_dll = LoadLibraryA(argv[1]);
  Check(g_dll != nullptr, "LoadLibrary corvodbc.dll");
  // Each later step calls through g_dll, so nothing more can be checked without it.
  if (g_dll == nullptr) return 1;

  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // GetTempPathA returns a path that ends in a backslash, so no separator is added. The process id
  // keeps runs side by side apart.
  const std::string base = std::string(temp) + "corvant-connect-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(base.c_str(), nullptr);
  // The second argument is the second version byte: 0x01 gives a company the driver opens, 0x02
  // one it refuses.
  const std::string good = minimal_company::Write(base + "\\good", 0x01);
  const std::string old = minimal_company::Write(base + "\\old", 0x02);

  SQLHENV env = nullptr;
  Get<AllocEnvFn>("SQLAllocEnv")(&env);

  Result r = DriverConnect(env, "DIR=" + good + ";UID=manager;PWD=");
  Check(r.rc == SQL_SUCCESS, "DSN-less connect with a Windows data path");
  // Neither DSN nor DRIVER was given, so the out string starts with UID. DIR went in first and
  // comes back last.
  Check(r.out == "UID=manager;PWD=;DIR=" + good + ";", "out string: " + r.out);
  r = DriverConnect(env, "DIR=" + good + "\\;UID=manager;PWD=");
  Check(r.rc == SQL_SUCCESS, "data path with a final backslash");
  r = DriverConnect(env, "DIR=" + good + ";UID=;PWD=");
  Check(r.rc == SQL_SUCCESS, "an empty user is the manager while only the manager may log on");
  r = DriverConnect(env, "DIR=" + good + ";UID=manager;PWD=guess");
  Check(r.rc == SQL_ERROR && r.state == "28000", "without a cipher only an empty password logs on: " + r.state);
  r = DriverConnect(env, "DIR=" + old + ";UID=manager;PWD=");
  Check(r.rc == SQL_ERROR && r.state == "08001", "version 0x11 0x02 is refused: " + r.state);
  // Nothing creates "none", so the path itself does not exist; the state is the same 08001 as for
  // the wrong version.
  r = DriverConnect(env, "DIR=" + base + "\\none;UID=manager;PWD=");
  Check(r.rc == SQL_ERROR && r.state == "08001", "a directory without the company's files: " + r.state);

  Get<FreeFn>("SQLFreeEnv")(env);
  // RemoveDirectoryA removes empty directories alone, so both companies must go before the base
  // directory.
  for (const char* dir : {"\\good", "\\old"}) minimal_company::Remove(base + dir);
  RemoveDirectoryA(base.c_str());
  std::printf("%d failure(s)\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
