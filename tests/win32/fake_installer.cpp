// A stand-in for the ODBC installer library (odbccp32.dll) for the dialog tests: keeps the
// profile keys in memory, records every call, and refuses to write the data source named
// "Refused". Built without SQLRemoveDSNFromIni (-DWITHOUT_REMOVE) it stands for an installer
// that lacks a function. FakeInstallerLog gives the calls made so far, one a line.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace fake_installer {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
};
using Section = std::map<std::string, std::string, NoCase>;
// file -> section -> key -> value
std::map<std::string, std::map<std::string, Section, NoCase>, NoCase> g_files;
std::string g_log;

std::string Text(const char* s) { return s != nullptr ? s : "(null)"; }

void Log(const std::string& line) { g_log += line + "\n"; }

}  // namespace fake_installer

using namespace fake_installer;

extern "C" {

int WINAPI SQLGetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size,
                                      LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string value = fallback != nullptr ? fallback : "";
  if (section != nullptr && key != nullptr) {
    const auto& sections = g_files[Text(file)];
    if (auto s = sections.find(section); s != sections.end()) {
      if (auto k = s->second.find(key); k != s->second.end()) value = k->second;
    }
  }
  const int n = std::min<int>(static_cast<int>(value.size()), size - 1);
  value.copy(buffer, static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL WINAPI SQLWritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  Log("SQLWritePrivateProfileString(" + Text(section) + "," + Text(key) + "," + Text(value) + "," + Text(file) + ")");
  if (section == nullptr || key == nullptr) return FALSE;
  g_files[Text(file)][section][key] = Text(value);
  return TRUE;
}

BOOL WINAPI SQLWriteDSNToIni(LPCSTR dsn, LPCSTR driver) {
  Log("SQLWriteDSNToIni(" + Text(dsn) + "," + Text(driver) + ")");
  if (dsn == nullptr || std::string(dsn) == "Refused") return FALSE;
  // Like the real installers: the entry is written anew.
  Section& entry = g_files["ODBC.INI"][dsn];
  entry.clear();
  entry["Driver"] = Text(driver);
  g_files["ODBC.INI"]["ODBC Data Sources"][dsn] = Text(driver);
  return TRUE;
}

#ifndef WITHOUT_REMOVE
BOOL WINAPI SQLRemoveDSNFromIni(LPCSTR dsn) {
  Log("SQLRemoveDSNFromIni(" + Text(dsn) + ")");
  if (dsn == nullptr) return FALSE;
  g_files["ODBC.INI"].erase(dsn);
  g_files["ODBC.INI"]["ODBC Data Sources"].erase(dsn);
  return TRUE;
}
#endif

const char* WINAPI FakeInstallerLog() { return g_log.c_str(); }

}  // extern "C"
