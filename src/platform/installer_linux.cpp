// The installer functions on Linux: unixODBC's libodbcinst, linked with the driver.
#include "platform/installer.h"

#include <odbcinst.h>

#include <array>
#include <mutex>
#include <vector>

namespace corvant::platform {
namespace {

// unixODBC's installer library builds file names in static buffers: connections on
// different threads take turns with it.
std::mutex& InstallerLock() {
  // Built on the first call, which the language makes thread-safe, and shared by all the functions
  // below, so one thread's write also waits for another's read.
  static std::mutex lock;
  return lock;
}

}  // namespace

std::string InstallerProfileString(std::string_view section, std::string_view key, std::string_view file) {
  std::array<char, 1024> buffer{};
  // The views need not end in a NUL, which the C functions require, so they are copied, before the
  // lock is taken to keep the hold short.
  const std::string s(section), k(key), f(file);
  const std::lock_guard<std::mutex> hold(InstallerLock());
  const int length = SQLGetPrivateProfileString(s.c_str(), k.c_str(), "", buffer.data(),
                                                 static_cast<int>(buffer.size()), f.c_str());
  if (length <= 0) return {};
  // The copy ends at the first NUL in the buffer, not at the returned length.
  return std::string(buffer.data());
}

std::vector<std::string> InstallerSections(std::string_view file) {
  std::vector<char> buffer(8192, '\0');
  const std::string f(file);
  // Declared outside the block so that the lock is gone before the list is split, which touches
  // only the local buffer.
  int length = 0;
  {
    const std::lock_guard<std::mutex> hold(InstallerLock());
    // A null section asks for the section names instead of a value.
    length = SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), static_cast<int>(buffer.size()), f.c_str());
  }
  // A negative result must become 0 here: cast directly to size_t it would be a huge length.
  return SplitSectionList(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool InstallerWriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                                 std::string_view file) {
  const std::string s(section), k(key), v(value), f(file);
  const std::lock_guard<std::mutex> hold(InstallerLock());
  return SQLWritePrivateProfileString(s.c_str(), k.c_str(), v.c_str(), f.c_str()) != 0;
}

bool InstallerWriteDataSource(std::string_view name, std::string_view driver) {
  const std::string n(name), d(driver);
  const std::lock_guard<std::mutex> hold(InstallerLock());
  return SQLWriteDSNToIni(n.c_str(), d.c_str()) != 0;
}

bool InstallerRemoveDataSource(std::string_view name) {
  const std::string n(name);
  const std::lock_guard<std::mutex> hold(InstallerLock());
  return SQLRemoveDSNFromIni(n.c_str()) != 0;
}

}  // namespace corvant::platform
