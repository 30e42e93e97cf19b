// One open operating-system file of the company directory, read by offset.
//
// Opening applies the Windows access and sharing modes: on Windows they are the CreateFile
// share modes themselves; on Linux they are emulated with open-file-description locks
// (platform/file_lock.h), so that two openers of ours, in one process or in two, and any
// writer that takes the same locks, refuse each other exactly as on Windows.
//
// Reads of a local file do not cost a system call each: it is mapped shared and read-only, so
// a record another process writes is seen by the next read through the page cache. The size
// is asked again before any page beyond the last known size is touched (and on Linux at least
// every 100 ms while reading), so a file that grew is remapped and one that shrank reads as
// shorter. On Linux the mapping reserves room beyond the end for growth, and hands back the
// pages a read has moved well past, so that they do not stay in the resident set; on Windows
// a view covers the file as it is, and a file cannot be truncated under it.
//
// On Linux another program may still cut the file short between a size check and a read of
// a view: the mapping is guarded (platform/mapping_guard.h), so the bytes the file lost read
// as zeros and CutShort() turns true, and the next View drops the mapping and asks the size
// again. A reader that must not take such zeros for data asks CutShort() after using a view.
//
// What the layers above rely on, and all they rely on: Open, Size, View (bytes valid until
// the next View, Read or Close), Read, CutShort and Close. Whether the bytes come from a
// mapping or from positioned reads is this class's own business (see mapped() and the network
// file systems below), so the mapping may outlive one open without any caller changing.
//
// Files on network file systems (NFS, SMB) are read with positioned reads instead: a mapping
// there is not kept coherent with other clients' writes.
//
// On Linux a local file's mapping outlives Close: the next Open of the same file (same
// device, inode, size, modification and change times) takes it over, so that a query run
// again maps nothing and finds the pages it read last time still mapped. Close still closes the file and
// releases its share locks; the mapping goes when the object does, or when the next Open
// finds another file (or the file changed).
#pragma once

#include <atomic>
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

// What tells a file from another, and from itself changed: device, inode, size, modification
// time, and the time of the last change of any kind (which no program can set back, as a copy
// that keeps the source's modification time does with that one).
struct FileIdentity {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_s = 0, modified_ns = 0;
  std::int64_t changed_s = 0, changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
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
  // Whether views point into a mapping (and stay current with other writers) rather than
  // into bytes read into this object's buffer.
  bool mapped() const noexcept { return mappable_ && map_ != nullptr; }

  // The operating system's error of the last failed Open or Read (errno or GetLastError).
  int last_error() const noexcept { return last_error_; }

  // The file's size now, asked of the operating system; nullopt when it cannot be had.
  std::optional<std::uint64_t> Size();

  // The bytes at [offset, offset + length) that the file holds, as a view. The view stays
  // valid until the next View, Read or Close of this object. Fewer bytes at the end of the
  // file, none beyond it.
  ReadStatus View(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out);

  // Whether bytes of a view handed out since the last View may read as zeros because the
  // file was cut short under it (always false where that cannot happen).
  // Cheap: a scan asks it for every record.
  bool CutShort() const noexcept { return cut_short_ != nullptr && cut_short_->load(std::memory_order_acquire); }

  // Copies the bytes at offset into dest; bytes_read is how many the file held. Reads from
  // the mapping when there is one, else straight from the file (one read of a file opened
  // just for it needs no mapping).
  ReadStatus Read(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read);

 private:
  bool EnsureMapped(std::uint64_t end);  // maps or remaps so that [0, end) lies in the mapping
  void Unmap();
  ReadStatus ReadIntoBuffer(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out);
  ReadStatus ReadAt(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read);

#if defined(_WIN32)
  void* handle_ = nullptr;   // HANDLE, null when closed
  void* section_ = nullptr;  // the file-mapping object behind map_
#else
  int fd_ = -1;
  std::int64_t size_checked_ms_ = 0;  // steady-clock time at which known_size_ was asked for
  std::uint64_t released_to_ = 0;     // the mapping's pages below this were handed back
  int guard_ = -1;                    // the mapping's slot in the SIGBUS guard
  // The file as the last look at it found it: a mapping kept after Close serves the next Open
  // of the same file.
  FileIdentity identity_;
  void ReleasePassedPages(std::uint64_t offset);
  bool KeepsMapping() const noexcept;
#endif
  const std::atomic<bool>* cut_short_ = nullptr;  // the guard's flag of the mapping, if any
  bool mappable_ = false;               // a local file opened for reading: read through a mapping
  const std::byte* map_ = nullptr;      // shared read-only mapping of [0, map_capacity_)
  std::uint64_t map_capacity_ = 0;      // bytes the mapping covers (on Linux it may exceed the file)
  std::uint64_t known_size_ = 0;        // the size last seen; no mapped page beyond it is touched
  std::vector<std::byte> buffer_;       // the bytes of the last View when they were read, not mapped
  int last_error_ = 0;
};

// The operating system's short (8.3) form of a path when the platform has short names and the
// path can be shortened; otherwise the path as given.
std::string ShortFormOfPath(const std::string& path);

// The identity of the file a path names now, asked without opening it; nothing when it cannot
// be had (no such file, or a platform whose files have no inode numbers: Windows).
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

}  // namespace corvant
