#include "platform/temp_file.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/file_system.h"

namespace corvant::platform {

std::string SystemTempDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && *tmp != '\0' && IsDirectory(tmp)) return tmp;
  return "/tmp";
}

std::optional<std::string> CreateUniqueTempFile(const std::string& dir, std::string_view prefix) {
  // Like GetTempFileName with unique number 0: start from a time-derived number and step
  // through the 65535 possible names until one can be created exclusively.
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const unsigned start = static_cast<unsigned>(now ^ (static_cast<long long>(::getpid()) << 8)) & 0xFFFFu;
  const std::string head(prefix.substr(0, 3));
  for (unsigned i = 0; i < 0x10000u; ++i) {
    const unsigned number = (start + i) & 0xFFFFu;
    if (number == 0) continue;
    char name[32];
    std::snprintf(name, sizeof name, "%s%04X.tmp", head.c_str(), number);
    std::string path = JoinPath(dir, name);
    if (CreateExclusiveFile(path)) return path;
    if (!IsDirectory(dir)) break;
  }
  return std::nullopt;
}

}  // namespace corvant::platform
