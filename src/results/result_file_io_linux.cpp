/*
 * Implements the result file on POSIX descriptors. OpenEmpty duplicates the temporary file's
 * descriptor and empties the file; the reads and writes then loop until everything is transferred
 * or the system stops them, and return the count reached. They expect an open handle and do not
 * check for one.
 */
#include "results/result_file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace corvant {

bool ResultFileIo::OpenEmpty(const platform::TempFile* file) {
  Close();
  // The file has no name left to open by: its descriptor is shared (reads and writes are
  // positioned, so the shared offset does not matter).
  if (file == nullptr || file->descriptor() < 0) return false;
  // The duplicate is this object's own, so Close leaves the temporary file's descriptor open. It
  // is also closed on exec.
  const int fd = ::fcntl(file->descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void ResultFileIo::Close() noexcept {
  if (handle_ != kClosed) {
    ::close(static_cast<int>(handle_));
    handle_ = kClosed;
  }
}

std::size_t ResultFileIo::ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < bytes) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out + done, bytes - done, static_cast<off_t>(offset + done));
    // A signal interrupted the call before any byte moved, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t ResultFileIo::WriteAt(std::uint64_t offset, const void* buffer, std::size_t bytes) {
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < bytes) {
    const ssize_t n = ::pwrite(static_cast<int>(handle_), in + done, bytes - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A short write is continued from where it stopped; an error or no progress ends the loop.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool ResultFileIo::Truncate(std::uint64_t size) {
  return ::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) == 0;
}

}  // namespace corvant
