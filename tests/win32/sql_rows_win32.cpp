// The Windows half of the SQL comparison, run under Wine on the company the Linux half wrote:
// registers the test cipher component (cipher_server.dll) and the driver's cipher settings in
// the registry, loads corvodbc.dll as the Driver Manager does and prints the rows of the
// compared statements; logs on through a data source as well.
//
// Usage: sql_rows_win32.exe CORVODBC.dll COMPANY_DIR CIPHER_SERVER.dll OUT.txt
//        (Windows paths)                       Exit 0 when every check passed.
#include <windows.h>

#include "sql_compare.h"

namespace {

// Registers the driver, its cipher component and a data source in the registry, runs the shared
// comparison through functions taken straight from the DLL, then removes the entries. main loads
// the DLL before it registers anything, so a failed load leaves the registry untouched. Resolve
// then fills the function table that Run calls through. The Run lives in an inner scope because
// its destructor still disconnects through the DLL, which must happen before FreeLibrary.
constexpr const char* kDriver = "CorvantWine";
constexpr const char* kDataSource = "WineCompany";

HMODULE g_dll = nullptr;

template <class Fn>
void Resolve(Fn& fn, const char* name) {
  // Fn is deduced from the table's field, so the cast takes that field's signature. g_dll must be
  // loaded first.
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_dll, name)));
}

void SetValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) return;
  // REG_SZ data includes its closing zero, hence size + 1: "abc" is stored as 4 bytes. A null name
  // sets the key's default value.
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

// Register and Unregister share these paths, so what one writes the other finds.
const std::string kClassKey = std::string("CLSID\\") + CORVANT_TEST_CIPHER_CLASS;
const std::string kDriverKey = std::string("Software\\ODBC\\ODBCINST.INI\\") + kDriver;
const std::string kDataSourceKey = std::string("Software\\ODBC\\ODBC.INI\\") + kDataSource;
const std::string kDataSourceListKey = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

// What an installation of the driver and its cipher component leaves in the registry.
void Register(const std::string& dll, const std::string& company, const std::string& server) {
  // COM reads the component's library path from the default value of InprocServer32.
  SetValue(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", nullptr, server);
  SetValue(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  SetValue(HKEY_CURRENT_USER, kDriverKey, "Driver", dll);
  // The Linux half enciphers the company's passwords with these same two constants; with other
  // values here the logon would not match.
  SetValue(HKEY_CURRENT_USER, kDriverKey, "LogonCipherKey", CORVANT_TEST_CIPHER_KEY);
  SetValue(HKEY_CURRENT_USER, kDriverKey, "LogonCipherIV", CORVANT_TEST_CIPHER_IV);
  SetValue(HKEY_CURRENT_USER, kDriverKey, "LogonCipherClass", CORVANT_TEST_CIPHER_CLASS);
  SetValue(HKEY_CURRENT_USER, kDriverKey, "LogonCipherInterface", CORVANT_TEST_CIPHER_INTERFACE);
  // A data source as Windows keeps it: Driver is the library's path, the list names the driver.
  SetValue(HKEY_CURRENT_USER, kDataSourceKey, "Driver", dll);
  SetValue(HKEY_CURRENT_USER, kDataSourceKey, "DataPathname", company);
  SetValue(HKEY_CURRENT_USER, kDataSourceListKey, kDataSource, kDriver);
}

void Unregister() {
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey.c_str());
  RegDeleteTreeA(HKEY_CURRENT_USER, kDriverKey.c_str());
  RegDeleteTreeA(HKEY_CURRENT_USER, kDataSourceKey.c_str());
  HKEY list = nullptr;
  // The list is shared with the user's other data sources, so only this one's value is deleted,
  // not the key.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDataSourceListKey.c_str(), 0, KEY_WRITE, &list) == ERROR_SUCCESS) {
    RegDeleteValueA(list, kDataSource);
    RegCloseKey(list);
  }
}

std::string Utf8From1252(const std::string& text) {
  // MultiByteToWideChar fails on a length of zero.
  if (text.empty()) return text;
  std::wstring wide(text.size(), L'\0');
  const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  // Each 1252 byte becomes one UTF-16 unit and each unit at most three UTF-8 bytes. The 11 bytes
  // of "Café £5 Ltd" get room for 33 and use 13; the resize below cuts off the rest.
  std::string utf8(static_cast<std::size_t>(n) * 3, '\0');
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                    nullptr);
  utf8.resize(static_cast<std::size_t>(m));
  return utf8;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("corvodbc harness started\n");
  if (argc != 5) {
    std::printf("usage: sql_rows_win32.exe CORVODBC.dll COMPANY_DIR CIPHER_SERVER.dll OUT.txt\n");
    return 2;
  }
  g_dll = LoadLibraryA(argv[1]);
  if (g_dll == nullptr) {
    std::printf("FAIL LoadLibrary %s\n", argv[1]);
    return 1;
  }
  Register(argv[1], argv[2], argv[3]);

  sql_compare::OdbcApi api{};
  Resolve(api.AllocEnv, "SQLAllocEnv");
  Resolve(api.AllocConnect, "SQLAllocConnect");
  Resolve(api.Connect, "SQLConnect");
  Resolve(api.DriverConnect, "SQLDriverConnect");
  Resolve(api.AllocStmt, "SQLAllocStmt");
  Resolve(api.Prepare, "SQLPrepare");
  Resolve(api.BindParameter, "SQLBindParameter");
  Resolve(api.Execute, "SQLExecute");
  Resolve(api.ExecDirect, "SQLExecDirect");
  Resolve(api.Columns, "SQLColumns");
  Resolve(api.NumResultCols, "SQLNumResultCols");
  Resolve(api.DescribeCol, "SQLDescribeCol");
  Resolve(api.Fetch, "SQLFetch");
  Resolve(api.GetData, "SQLGetData");
  Resolve(api.FreeStmt, "SQLFreeStmt");
  Resolve(api.Disconnect, "SQLDisconnect");
  Resolve(api.FreeConnect, "SQLFreeConnect");
  Resolve(api.FreeEnv, "SQLFreeEnv");
  Resolve(api.Error, "SQLError");
  api.toUtf8 = Utf8From1252;

  FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) return 2;
  int failures = 0;
  {
    sql_compare::Run run(api, out);
    sql_compare::CompareRun(run, std::string("DRIVER={") + kDriver + "};DIR=" + argv[2] + ";");
    // The name is compared as delivered; toUtf8 serves only the printed rows.
    run.Check(run.CafeNameBytes() == sql_compare::kCafeName1252, "Windows delivers the text as code-page 1252 bytes");
    const std::string length = run.SalesLedgerNameLength();
    run.Check(length == "60", "Windows describes a VARCHAR(60) by its code-page bytes: LENGTH " + length);
    // The data source's own key holds no cipher settings. They are under the driver's key, whose
    // name stands in the data source list. This logon replaces the connection the checks above
    // used.
    run.Check(run.Connect(kDataSource, "MANAGER", sql_compare::kManagerPassword) == "00000",
              "SQLConnect finds the cipher through the data source list");
    // "Boss" differs from the password only in its capital, so this also shows that case counts.
    run.Check(run.Connect(kDataSource, "MANAGER", "Boss").rfind("28000", 0) == 0,
              "SQLConnect with a wrong password is refused with 28000");
    // Copied out because run ends with this scope, while the exit code is decided after the
    // cleanup.
    failures = run.failures();
  }
  std::fclose(out);
  Unregister();
  FreeLibrary(g_dll);
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
