#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, std::string())), fd_(std::exchange(other.fd_, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, std::string());
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// The name goes as soon as the file is open: from then on only the descriptor holds it, and
// the system frees it when the descriptor closes, even when the process is killed.
std::optional<TempFile> TempFile::Create(std::string path, bool* taken) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (taken != nullptr) *taken = fd < 0 && (errno == EEXIST || errno == ELOOP);
  if (fd < 0) return std::nullopt;
  ::unlink(path.c_str());
  TempFile file(std::move(path));
  file.fd_ = fd;
  return file;
}

std::optional<TempFile> TempFile::Adopt(std::string path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  ::unlink(path.c_str());
  if (fd < 0) return std::nullopt;
  TempFile file(std::move(path));
  file.fd_ = fd;
  return file;
}

std::uint64_t TempFile::Size() const {
  struct stat info{};
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void TempFile::Remove() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace corvant::platform
