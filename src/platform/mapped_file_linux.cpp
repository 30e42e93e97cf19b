// Company files on Linux: opened with the emulated sharing rules and read through a shared,
// read-only mapping, so that a scan costs no system call per record and sees other processes'
// writes at once through the page cache. The mapping is guarded (platform/mapping_guard.h):
// a file cut short under it reads as zeros there, never as a SIGBUS. Network file systems
// are read with pread.
#include "platform/mapped_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/file_lock.h"
#include "platform/mapping_guard.h"

namespace corvant {
namespace {

// Room the mapping keeps beyond the end, so that a growing file is rarely remapped.
constexpr std::uint64_t kMapSlack = 1 << 20;
// While reading through the mapping the size is asked for again at least this often, so that
// a file another program shrank is noticed before its vanished pages are touched.
constexpr std::int64_t kSizeRecheckMs = 100;

// A scan that has moved this far past pages it read hands them back (see ReleasePassedPages).
constexpr std::uint64_t kReleaseStep = 16 << 20;
// Files up to this size keep the pages read mapped, for the next scan of a kept mapping.
constexpr std::uint64_t kKeepPagesUpTo = std::uint64_t{512} << 20;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// File systems whose page cache is not kept coherent with other clients' writes.
bool IsNetworkFileSystem(int fd) {
  struct statfs info{};
  if (fstatfs(fd, &info) != 0) return true;  // unknown: take the safe way
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x01021997u:  // 9P
    case 0x00C36400u:  // Ceph
    case 0x5346414Fu:  // AFS
      return true;
    default:
      return false;
  }
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::int64_t>(info.st_ctim.tv_sec),
          static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

std::uint64_t PageSize() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

int OpenFlags(FileAccess access) {
  // Share locks are read locks, which need a readable descriptor; the driver never writes.
  const int mode = access == FileAccess::Read ? O_RDONLY : O_RDWR;
  // O_NONBLOCK: a FIFO planted under a data file's name must not hang the open.
  return mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

// The directory entry that matches the path's last component without regard to case.
std::string FindNameIgnoringCase(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return {};
  DIR* listing = opendir(dir.c_str());
  if (!listing) return {};
  std::string found;
  while (const dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

MappedFile::~MappedFile() {
  Close();
  Unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    Unmap();
    fd_ = std::exchange(other.fd_, -1);
    identity_ = other.identity_;
    size_checked_ms_ = other.size_checked_ms_;
    released_to_ = std::exchange(other.released_to_, 0);
    guard_ = std::exchange(other.guard_, -1);
    cut_short_ = std::exchange(other.cut_short_, nullptr);
    mappable_ = other.mappable_;
    map_ = std::exchange(other.map_, nullptr);
    map_capacity_ = std::exchange(other.map_capacity_, 0);
    known_size_ = std::exchange(other.known_size_, 0);
    buffer_ = std::move(other.buffer_);
    last_error_ = other.last_error_;
  }
  return *this;
}

bool MappedFile::is_open() const noexcept { return fd_ >= 0; }

OpenStatus MappedFile::Open(const std::string& path, FileAccess access, FileSharing sharing) {
  Close();
  int fd = open(path.c_str(), OpenFlags(access));
  if (fd < 0 && errno == ENOENT) {
    const std::string other = FindNameIgnoringCase(path);
    if (other.empty()) {
      errno = ENOENT;
    } else {
      fd = open(other.c_str(), OpenFlags(access));
    }
  }
  if (fd < 0) {
    last_error_ = errno;
    return last_error_ == ENOENT || last_error_ == ENOTDIR ? OpenStatus::NotFound : OpenStatus::Failed;
  }
  struct stat info{};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    last_error_ = errno != 0 ? errno : EINVAL;
    close(fd);
    return OpenStatus::Failed;
  }
  const OpenStatus shared = AcquireShareLocks(fd, access, sharing);
  if (shared != OpenStatus::Opened) {
    last_error_ = shared == OpenStatus::Busy ? EAGAIN : errno;
    close(fd);
    return shared;
  }
  fd_ = fd;
  known_size_ = static_cast<std::uint64_t>(info.st_size);
  size_checked_ms_ = NowMs();
  // The mapping kept from the last open serves this one if the file is the one it maps, as it
  // was; the pages it kept are as good as any the file would map now.
  const FileIdentity found = IdentityOf(info);
  if (map_ != nullptr && (found != identity_ || CutShort())) Unmap();
  identity_ = found;
  released_to_ = 0;
  mappable_ = map_ != nullptr || !IsNetworkFileSystem(fd);
  last_error_ = 0;
  return OpenStatus::Opened;
}

bool MappedFile::KeepsMapping() const noexcept {
  return map_ != nullptr && mappable_ && !CutShort() && platform::GuardHasRoomToKeep();
}

void MappedFile::Close() {
  if (fd_ < 0) return;
  if (!KeepsMapping()) Unmap();
  ReleaseShareLocks(fd_);
  close(fd_);
  fd_ = -1;
  known_size_ = 0;
}

void MappedFile::Unmap() {
  // Out of the guard first: once unmapped, the addresses may be mapped again by anyone.
  platform::UnguardMapping(guard_);
  guard_ = -1;
  cut_short_ = nullptr;
  if (map_) munmap(const_cast<std::byte*>(map_), map_capacity_);
  map_ = nullptr;
  map_capacity_ = 0;
  released_to_ = 0;
}

std::optional<std::uint64_t> MappedFile::Size() {
  if (fd_ < 0) return std::nullopt;
  struct stat info{};
  if (fstat(fd_, &info) != 0) {
    last_error_ = errno;
    return std::nullopt;
  }
  known_size_ = static_cast<std::uint64_t>(info.st_size);
  size_checked_ms_ = NowMs();
  identity_ = IdentityOf(info);
  return known_size_;
}

bool MappedFile::EnsureMapped(std::uint64_t end) {
  if (map_ && end <= map_capacity_) return true;
  Unmap();
  const std::uint64_t page = PageSize();
  const std::uint64_t want = end + end / 2 + kMapSlack;
  const std::uint64_t capacity = (want + page - 1) / page * page;
  if (capacity > static_cast<std::uint64_t>(SIZE_MAX)) return false;
  void* map = mmap(nullptr, static_cast<std::size_t>(capacity), PROT_READ, MAP_SHARED, fd_, 0);
  if (map == MAP_FAILED) {
    last_error_ = errno;
    return false;
  }
  // Another program may cut the file short under the mapping at any moment: a mapping the
  // guard cannot cover is not used at all.
  guard_ = platform::GuardMapping(map, static_cast<std::size_t>(capacity));
  if (guard_ < 0) {
    munmap(map, static_cast<std::size_t>(capacity));
    return false;
  }
  cut_short_ = platform::MappingCutShortFlag(guard_);
  map_ = static_cast<const std::byte*>(map);
  map_capacity_ = capacity;
  return true;
}

ReadStatus MappedFile::View(std::uint64_t offset, std::size_t length,
                            std::span<const std::byte>& out) {
  out = {};
  if (fd_ < 0) return ReadStatus::Failed;
  if (length == 0) return ReadStatus::Ok;
  if (!mappable_) return ReadIntoBuffer(offset, length, out);
  // Pages the file lost under the mapping read as zeros now: drop it and ask the size again.
  if (CutShort()) {
    Unmap();
    if (!Size()) return ReadStatus::Failed;
  }
  const std::uint64_t end = offset + length < offset ? UINT64_MAX : offset + length;
  // Never touch a page past the size last seen without asking again (the file may have grown
  // or shrunk), and never trust a size for long, so that a shorter file reads short instead
  // of faulting.
  if ((end > known_size_ || NowMs() - size_checked_ms_ >= kSizeRecheckMs) && !Size()) {
    return ReadStatus::Failed;
  }
  if (offset >= known_size_) return ReadStatus::Ok;
  const std::size_t available =
      static_cast<std::size_t>(std::min<std::uint64_t>(length, known_size_ - offset));
  if (!EnsureMapped(offset + available)) return ReadIntoBuffer(offset, available, out);
  out = {map_ + offset, available};
  ReleasePassedPages(offset);
  return ReadStatus::Ok;
}

// Pages of a shared mapping that were read stay in the process's resident set until it is
// unmapped, so a scan of a file of many gigabytes would count all of them. Once reads have
// moved well past a stretch of the mapping its pages are handed back; they stay in the page
// cache, and a later read of them maps them again without reading the disk.
void MappedFile::ReleasePassedPages(std::uint64_t offset) {
  if (known_size_ <= kKeepPagesUpTo || offset < released_to_ + 2 * kReleaseStep) return;
  const std::uint64_t page = PageSize();
  const std::uint64_t upto = (offset - kReleaseStep) / page * page;
  if (upto <= released_to_ || upto > map_capacity_) return;
  madvise(const_cast<std::byte*>(map_) + released_to_, static_cast<std::size_t>(upto - released_to_), MADV_DONTNEED);
  released_to_ = upto;
}


ReadStatus MappedFile::ReadAt(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read) {
  bytes_read = 0;
  while (bytes_read < dest.size()) {
    const ssize_t got = pread(fd_, dest.data() + bytes_read, dest.size() - bytes_read,
                              static_cast<off_t>(offset + bytes_read));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      last_error_ = errno;
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    bytes_read += static_cast<std::size_t>(got);
  }
  return ReadStatus::Ok;
}

std::string ShortFormOfPath(const std::string& path) { return path; }

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
}

}  // namespace corvant
