// One open operating-system file of the company directory, read by offset.
//
// Opening applies the Windows access and sharing modes: on Windows they are the CreateFile
// share modes themselves; on Linux they are emulated with open-file-description locks
// (platform/file_lock.h), so that two openers of ours, in one process or in two, and any
// writer that takes the same locks, refuse each other exactly as on Windows.
//
// Reads do not cost a system call each. On Linux the file is mapped shared and read-only, so
// a record another process writes is seen by the next read through the page cache; the
// mapping reserves room beyond the end for growth, and no page past the last known size is
// touched before the size has been checked again, so a file that shrank reads as shorter
// instead of faulting. On Windows records are read with positioned ReadFile calls: a view of
// a file on a network share is not kept coherent with other clients' writes, and a mapped
// view would stop the application from truncating its own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvant {

// Access of an opener; the values are the stored forms of the open modes.
enum class FileAccess : std::uint32_t { Read = 0, Write = 1, ReadWrite = 2 };

// Sharing of an opener: what it lets later openers do. Compatibility behaves as DenyNone.
enum class FileSharing : std::uint32_t {
  Compatibility = 0,
  Exclusive = 16,
  DenyWrite = 32,
  DenyRead = 48,
  DenyNone = 64,
};

enum class OpenStatus {
  Opened,
  Busy,      // another opener's access or sharing refuses us, or the region is locked: worth waiting
  NotFound,  // no such file
  Failed,    // any other error: waiting will not help
};

enum class ReadStatus {
  Ok,      // the bytes that exist at the offset (possibly fewer than asked, none past the end)
  Locked,  // the region is locked by another process: worth waiting
  Failed,
};

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens path once; Busy means the sharing rules refuse it now. On Linux a name that is not
  // found is looked for again in its directory without regard to case (companies copied from
  // Windows keep their names in any case).
  OpenStatus Open(const std::string& path, FileAccess access, FileSharing sharing);
  void Close();
  bool is_open() const noexcept;

  // The operating system's error of the last failed Open or Read (errno or GetLastError).
  int last_error() const noexcept { return last_error_; }

  // The file's size now, asked of the operating system; nullopt when it cannot be had.
  std::optional<std::uint64_t> Size();

  // The bytes at [offset, offset + length) that the file holds, as a view. The view stays
  // valid until the next View, Read or Close of this object. Fewer bytes at the end of the
  // file, none beyond it.
  ReadStatus View(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out);

  // Copies the bytes at offset into dest; bytes_read is how many the file held.
  ReadStatus Read(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read);

 private:
#if defined(_WIN32)
  void* handle_ = nullptr;              // HANDLE, null when closed
#else
  int fd_ = -1;
  const std::byte* map_ = nullptr;      // shared read-only mapping of [0, map_capacity_)
  std::uint64_t map_capacity_ = 0;      // bytes reserved by the mapping (may exceed the file)
  std::uint64_t known_size_ = 0;        // the size last seen; pages beyond it are not touched
  bool EnsureMapped(std::uint64_t end);  // maps or remaps so that [0, end) lies in the mapping
  void Unmap();
#endif
  std::vector<std::byte> buffer_;       // the bytes of the last View when they were read, not mapped
  int last_error_ = 0;
};

// The operating system's short (8.3) form of a path when the platform has short names and the
// path can be shortened; otherwise the path as given.
std::string ShortFormOfPath(const std::string& path);

}  // namespace corvant
