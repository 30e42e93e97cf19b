/*
 * Implements the result file on Win32 handles. Each transfer carries its own offset in an
 * OVERLAPPED, is split into pieces of at most 1 GiB and adds up what was moved, so a short count
 * tells the caller about end of file or failure. OpenEmpty closes an earlier handle first.
 */
#include "results/result_file_io.h"

#include <windows.h>

namespace corvant {
namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// Offset 0x100000005 becomes OffsetHigh 1 and Offset 5. The handle is opened without
// FILE_FLAG_OVERLAPPED, so calls still finish before they return.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// Largest single transfer; larger requests are split.
constexpr std::size_t kMaxChunk = 1u << 30;

}  // namespace

bool ResultFileIo::OpenEmpty(const platform::TempFile* file) {
  Close();
  // CREATE_ALWAYS below empties an existing file and creates a missing one, so only the path is
  // needed here.
  if (file == nullptr || file->empty()) return false;
  const std::string& path = file->path();
  // Deleting is shared so that dropping the statement can remove the file even while open.
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

void ResultFileIo::Close() noexcept {
  if (handle_ != kClosed) {
    ::CloseHandle(AsHandle(handle_));
    handle_ = kClosed;
  }
}

std::size_t ResultFileIo::ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < bytes) {
    OVERLAPPED o = At(offset + done);
    DWORD n = 0;
    // The cap also keeps the cast exact: 4 GiB cut to 32 bits would ask for 0 bytes.
    const DWORD want = static_cast<DWORD>(bytes - done < kMaxChunk ? bytes - done : kMaxChunk);
    if (!::ReadFile(AsHandle(handle_), out + done, want, &n, &o) || n == 0) break;
    done += n;
  }
  return done;
}

std::size_t ResultFileIo::WriteAt(std::uint64_t offset, const void* buffer, std::size_t bytes) {
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < bytes) {
    OVERLAPPED o = At(offset + done);
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(bytes - done < kMaxChunk ? bytes - done : kMaxChunk);
    if (!::WriteFile(AsHandle(handle_), in + done, want, &n, &o) || n == 0) break;
    done += n;
  }
  return done;
}

bool ResultFileIo::Truncate(std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first.
  return ::SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN) && ::SetEndOfFile(AsHandle(handle_));
}

}  // namespace corvant
