// Company files on Windows: opened with CreateFile's access and share modes. A local file
// opened for reading is read through a read-only view, which Windows keeps coherent with
// other processes' writes; files on network drives, where it does not, are read with
// positioned ReadFile calls, which also report a region another process has locked.
#include "platform/mapped_file.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/file_lock.h"

namespace corvant {
namespace {

// Judges the volume that holds the full path, so a folder with another volume mounted on it counts
// by that volume. A step that fails answers true, which costs only the mapped view.
bool IsOnNetworkDrive(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return true;  // unknown: take the safe way
  if (full[0] == '\\' && full[1] == '\\') return true;
  char volume[MAX_PATH];
  if (!GetVolumePathNameA(full, volume, sizeof volume)) return true;
  return GetDriveTypeA(volume) == DRIVE_REMOTE;
}

}  // namespace

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    section_ = std::exchange(other.section_, nullptr);
    mappable_ = other.mappable_;
    map_ = std::exchange(other.map_, nullptr);
    map_capacity_ = std::exchange(other.map_capacity_, 0);
    known_size_ = std::exchange(other.known_size_, 0);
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
  // A write-only handle cannot back a read-only section, so View sends it, like network files, to
  // ReadIntoBuffer.
  mappable_ = access != FileAccess::Write && !IsOnNetworkDrive(path);
  // Size() needs handle_ set. If it fails, the size stays 0 and the open still succeeds; a mapped
  // read asks again.
  known_size_ = Size().value_or(0);
  last_error_ = 0;
  return OpenStatus::Opened;
}

// Ends the spans View handed out from the mapping, since those point straight into it.
void MappedFile::Unmap() {
  if (map_) UnmapViewOfFile(map_);
  if (section_) CloseHandle(static_cast<HANDLE>(section_));
  map_ = nullptr;
  section_ = nullptr;
  map_capacity_ = 0;
}

void MappedFile::Close() {
  if (handle_ == nullptr) return;
  Unmap();
  CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  known_size_ = 0;
}

// Also refreshes known_size_, by which View and EnsureMapped reckon; a failed query leaves the old
// value.
std::optional<std::uint64_t> MappedFile::Size() {
  if (handle_ == nullptr) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(static_cast<HANDLE>(handle_), &size)) {
    last_error_ = static_cast<int>(GetLastError());
    return std::nullopt;
  }
  known_size_ = static_cast<std::uint64_t>(size.QuadPart);
  return known_size_;
}

// Keeps the current view while it reaches end, else maps the whole file anew, so known_size_ must
// be up to date. With 4096 bytes mapped and the file grown to 8192, an end of 5000 drops the old
// view and maps all 8192.
bool MappedFile::EnsureMapped(std::uint64_t end) {
  if (map_ && end <= map_capacity_) return true;
  Unmap();
  // A view covers the file as it is now (a read-only section cannot reach past the end).
  if (known_size_ == 0 || known_size_ > static_cast<std::uint64_t>(SIZE_MAX)) return false;
  HANDLE section = CreateFileMappingA(static_cast<HANDLE>(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (section == nullptr) return false;
  void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(section);
    return false;
  }
  section_ = section;
  map_ = static_cast<const std::byte*>(view);
  map_capacity_ = known_size_;
  return end <= map_capacity_;
}

// Reading past the end is not an error: out comes back short or empty. In a mapped file of 1000
// bytes, 200 bytes from offset 900 give 100, and from offset 1000 none.
ReadStatus MappedFile::View(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out) {
  out = {};
  if (handle_ == nullptr) return ReadStatus::Failed;
  if (length == 0) return ReadStatus::Ok;
  if (!mappable_) return ReadIntoBuffer(offset, length, out);
  // A sum that wraps round becomes the largest value, so it still counts as past the end.
  const std::uint64_t end = offset + length < offset ? UINT64_MAX : offset + length;
  // The size is asked again only when the request passes the last known end, which spares other
  // reads a system call.
  if (end > known_size_ && !Size()) return ReadStatus::Failed;
  if (offset >= known_size_) return ReadStatus::Ok;
  const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(length, known_size_ - offset));
  // Too big for the address space, say: read the bytes instead.
  if (!EnsureMapped(offset + available)) return ReadIntoBuffer(offset, available, out);
  out = {map_ + offset, available};
  return ReadStatus::Ok;
}

// Ok may come with fewer bytes than dest holds, at the end of the file; after an error, bytes_read
// still counts what arrived before it.
ReadStatus MappedFile::ReadAt(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read) {
  bytes_read = 0;
  while (bytes_read < dest.size()) {
    // The position travels with each call, so the handle's own file pointer does not matter.
    OVERLAPPED at{};
    const std::uint64_t position = offset + bytes_read;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD got = 0;
    // Capped because ReadFile counts in a DWORD; the loop fetches the rest.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(dest.size() - bytes_read, 0x40000000));
    if (!ReadFile(static_cast<HANDLE>(handle_), dest.data() + bytes_read, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      last_error_ = static_cast<int>(error);
      return error == ERROR_LOCK_VIOLATION ? ReadStatus::Locked : ReadStatus::Failed;
    }
    if (got == 0) break;
    bytes_read += got;
  }
  return ReadStatus::Ok;
}

std::optional<FileIdentity> IdentityOfPath(const std::string&) { return std::nullopt; }

// GetShortPathName fails for a name not on disk, and returns the size needed when the buffer is
// too small; either way the path comes back unchanged.
std::string ShortFormOfPath(const std::string& path) {
  char shortened[MAX_PATH];
  const DWORD n = GetShortPathNameA(path.c_str(), shortened, sizeof shortened);
  if (n == 0 || n >= sizeof shortened) return path;
  return std::string(shortened, n);
}

}  // namespace corvant
