/*
 * Gets the temporary directory and unique files from Windows, with the current directory as the
 * fallback.
 */
#include "platform/temp_file.h"

#include <windows.h>

namespace corvant::platform {

std::string SystemTempDirectory() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  if (n == 0 || n > MAX_PATH) return ".";
  return std::string(buffer, n);
}

std::optional<std::string> CreateUniqueTempFile(const std::string& dir, std::string_view prefix) {
  char buffer[MAX_PATH + 1];
  const std::string head(prefix.substr(0, 3));
  // The number 0 makes Windows pick an unused name and create the file, which reserves it.
  if (GetTempFileNameA(dir.c_str(), head.c_str(), 0, buffer) == 0) return std::nullopt;
  return std::string(buffer);
}

}  // namespace corvant::platform
