// Company files on Windows: opened with CreateFile's access and share modes and read with
// positioned ReadFile calls. Files are not mapped: a view of a file on a network share is
// not kept coherent with other clients' writes, and a mapped view would stop the application
// from truncating its own files while the driver holds them.
#include "platform/mapped_file.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "platform/file_lock.h"

namespace corvant {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    buffer_ = std::move(other.buffer_);
    last_error_ = other.last_error_;
  }
  return *this;
}

bool MappedFile::is_open() const noexcept { return handle_ != nullptr; }

OpenStatus MappedFile::Open(const std::string& path, FileAccess access, FileSharing sharing) {
  Close();
  HANDLE h = CreateFileA(path.c_str(), WindowsDesiredAccess(access), WindowsShareMode(sharing), nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    last_error_ = static_cast<int>(error);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return OpenStatus::NotFound;
    return IsWaitableOpenError(error) ? OpenStatus::Busy : OpenStatus::Failed;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    last_error_ = ERROR_INVALID_HANDLE;
    CloseHandle(h);
    return OpenStatus::Failed;
  }
  handle_ = h;
  last_error_ = 0;
  return OpenStatus::Opened;
}

void MappedFile::Close() {
  if (handle_ == nullptr) return;
  CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

std::optional<std::uint64_t> MappedFile::Size() {
  if (handle_ == nullptr) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(static_cast<HANDLE>(handle_), &size)) {
    last_error_ = static_cast<int>(GetLastError());
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

ReadStatus MappedFile::View(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out) {
  out = {};
  if (handle_ == nullptr) return ReadStatus::Failed;
  buffer_.resize(length);
  std::size_t done = 0;
  while (done < length) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length - done, 0x40000000));
    if (!ReadFile(static_cast<HANDLE>(handle_), buffer_.data() + done, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      last_error_ = static_cast<int>(error);
      return error == ERROR_LOCK_VIOLATION ? ReadStatus::Locked : ReadStatus::Failed;
    }
    if (got == 0) break;
    done += got;
  }
  out = {buffer_.data(), done};
  return ReadStatus::Ok;
}

ReadStatus MappedFile::Read(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read) {
  bytes_read = 0;
  std::span<const std::byte> bytes;
  const ReadStatus status = View(offset, dest.size(), bytes);
  if (status == ReadStatus::Ok && !bytes.empty()) {
    std::memcpy(dest.data(), bytes.data(), bytes.size());
    bytes_read = bytes.size();
  }
  return status;
}

std::string ShortFormOfPath(const std::string& path) {
  char shortened[MAX_PATH];
  const DWORD n = GetShortPathNameA(path.c_str(), shortened, sizeof shortened);
  if (n == 0 || n >= sizeof shortened) return path;
  return std::string(shortened, n);
}

}  // namespace corvant
