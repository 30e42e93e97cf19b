/*
 * Hands profile lookups to the Windows private-profile function, which itself seeks a bare file
 * name in the Windows directory; ResolveProfileFile spells out that same path for callers.
 */
#include "platform/profile.h"

#include <windows.h>

#include <vector>

namespace corvant::platform {

std::string ConfigDirectory() {
  char buffer[MAX_PATH + 1];
  const UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return {};
  return std::string(buffer, n);
}

std::string ResolveProfileFile(const std::string& file) {
  if (file.find_first_of("/\\") != std::string::npos) return file;
  std::string dir = ConfigDirectory();
  // A Windows directory that is a drive root already ends in a backslash.
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + file;
}

std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize, const std::string& file) {
  if (bufferSize == 0) return {};
  // A string_view need not end in a NUL, which the API requires, so each is copied.
  const std::string s(section), k(key), d(defaultValue);
  std::vector<char> buffer(bufferSize, '\0');
  const DWORD n = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buffer.data(),
                                           static_cast<DWORD>(bufferSize), file.c_str());
  // The count n leaves out the closing NUL.
  return std::string(buffer.data(), n);
}

}  // namespace corvant::platform
