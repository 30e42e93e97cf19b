// The installer functions on Windows: ODBCCP32.DLL, loaded when a call first needs it, each
// function looked up when first called. A missing library or function is reported once per
// process in a box; every call that needs it fails.
#include "platform/installer.h"

#include <windows.h>

#include <mutex>
#include <vector>

#include "platform/dialog.h"

namespace corvant::platform {
namespace {

constexpr const char* kBoxTitle = "ODBC Installer Error";

// The load is tried once per process. Threads that arrive meanwhile wait in call_once until it
// ends, message box included; after a failure each later call gets null at once, with no second
// box.
HMODULE InstallerLibrary() {
  static HMODULE library = nullptr;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    library = LoadLibraryA("ODBCCP32.DLL");
    if (library == nullptr) {
      ShowMessageBox(nullptr, "The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.", kBoxTitle,
                     BoxKind::Error);
    }
  });
  return library;
}

// Accepts both separators, taking whichever comes last: "C:\apps/tool.exe" gives "tool.exe", and a
// path without one comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One installer function, found when first called.
template <class Fn>
class InstallerFunction {
 public:
  // Keeps only the pointer, so name must outlive the object, as the literals below do. Nothing is
  // loaded until get() is called.
  constexpr explicit InstallerFunction(const char* name) : name_(name) {}
  Fn get() {
    // This flag belongs to one function, while the library has its own, so the nested call_once
    // cannot wait on itself.
    std::call_once(found_, [this] {
      const HMODULE library = InstallerLibrary();
      // The library's absence was already reported by InstallerLibrary, so no box is shown for the
      // function as well.
      if (library == nullptr) return;
      // The cast checks nothing: Fn must match the exported function's parameters and calling
      // convention exactly.
      function_ = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name_)));
      if (function_ == nullptr) {
        ShowMessageBox(nullptr,
                       BaseName(ProgramFileName()) + " cannot find the function " + name_ +
                           " in the ODBC installer DLL (ODBCCP32.DLL).",
                       kBoxTitle, BoxKind::Error);
      }
    });
    return function_;
  }

 private:
  const char* name_;
  std::once_flag found_;
  // Null both before the lookup and after a failed one, so it is read only after call_once in
  // get().
  Fn function_ = nullptr;
};

using GetProfileFn = int(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, int, LPCSTR);
using WriteProfileFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
using WriteDsnFn = BOOL(WINAPI*)(LPCSTR, LPCSTR);
using RemoveDsnFn = BOOL(WINAPI*)(LPCSTR);

// Each object looks up its own name, so a missing function fails only the calls that need it.
InstallerFunction<GetProfileFn> g_getProfile("SQLGetPrivateProfileString");
InstallerFunction<WriteProfileFn> g_writeProfile("SQLWritePrivateProfileString");
InstallerFunction<WriteDsnFn> g_writeDsn("SQLWriteDSNToIni");
InstallerFunction<RemoveDsnFn> g_removeDsn("SQLRemoveDSNFromIni");

}  // namespace

std::string InstallerProfileString(std::string_view section, std::string_view key, std::string_view file) {
  const GetProfileFn get = g_getProfile.get();
  // The user has been told by now; the caller just sees an empty result, the same as for a missing
  // key.
  if (get == nullptr) return {};
  char buffer[1024] = {};
  const std::string s(section), k(key), f(file);
  const int length = get(s.c_str(), k.c_str(), "", buffer, sizeof buffer, f.c_str());
  if (length <= 0) return {};
  return std::string(buffer);
}

std::vector<std::string> InstallerSections(std::string_view file) {
  const GetProfileFn get = g_getProfile.get();
  if (get == nullptr) return {};
  std::vector<char> buffer(8192, '\0');
  const std::string f(file);
  const int length = get(nullptr, nullptr, "", buffer.data(), static_cast<int>(buffer.size()), f.c_str());
  // An error result counts as an empty list, since a negative number cast to size_t would send the
  // split far past the buffer.
  return SplitSectionList(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool InstallerWriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                                 std::string_view file) {
  const WriteProfileFn write = g_writeProfile.get();
  const std::string s(section), k(key), v(value), f(file);
  // The null test comes first and short-circuits, so a function that was not found is never called
  // and the result is false.
  return write != nullptr && write(s.c_str(), k.c_str(), v.c_str(), f.c_str()) != FALSE;
}

bool InstallerWriteDataSource(std::string_view name, std::string_view driver) {
  const WriteDsnFn write = g_writeDsn.get();
  const std::string n(name), d(driver);
  return write != nullptr && write(n.c_str(), d.c_str()) != FALSE;
}

bool InstallerRemoveDataSource(std::string_view name) {
  const RemoveDsnFn remove = g_removeDsn.get();
  const std::string n(name);
  return remove != nullptr && remove(n.c_str()) != FALSE;
}

}  // namespace corvant::platform
