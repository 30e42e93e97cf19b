// Windows sharing rules between openers, emulated with open-file-description locks on four
// bytes past any record (the byte layout is described in platform/file_lock.h).
#include "platform/file_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace corvant {
namespace {

enum ShareByte : int { kReadAccess = 0, kWriteAccess = 1, kDenyRead = 2, kDenyWrite = 3 };

struct ShareClaims {
  bool reads;
  bool writes;
  bool denies_read;
  bool denies_write;
};

ShareClaims ClaimsOf(FileAccess access, FileSharing sharing) {
  ShareClaims c{};
  c.reads = access != FileAccess::Write;
  c.writes = access != FileAccess::Read;
  c.denies_read = sharing == FileSharing::Exclusive || sharing == FileSharing::DenyRead;
  c.denies_write = sharing == FileSharing::Exclusive || sharing == FileSharing::DenyWrite;
  return c;
}

struct flock LockRange(short type, std::int64_t start, std::int64_t length) {
  struct flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  range.l_pid = 0;  // required for open-file-description locks
  return range;
}

// 0 when taken, else the errno.
int TakeShared(int fd, int byte) {
  struct flock range = LockRange(F_RDLCK, kShareLockBase + byte, 1);
  return fcntl(fd, F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

// 1 when another open file description holds a lock on any of the bytes [first, first +
// count), 0 when none, -1 on error.
int HeldByOther(int fd, int first, int count) {
  struct flock probe = LockRange(F_WRLCK, kShareLockBase + first, count);
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return -1;
  return probe.l_type != F_UNLCK ? 1 : 0;
}

}  // namespace

OpenStatus AcquireShareLocks(int fd, FileAccess access, FileSharing sharing) {
  const ShareClaims c = ClaimsOf(access, sharing);
  // Publish first, then look: of two racing openers at least one sees the other.
  const int ours[] = {c.reads ? kReadAccess : -1, c.writes ? kWriteAccess : -1,
                      c.denies_read ? kDenyRead : -1, c.denies_write ? kDenyWrite : -1};
  for (int byte : ours) {
    if (byte < 0) continue;
    const int error = TakeShared(fd, byte);
    if (error == 0) continue;
    ReleaseShareLocks(fd);
    // A peer holding the byte exclusively keeps everyone out for now.
    return error == EAGAIN || error == EACCES ? OpenStatus::Busy : OpenStatus::Failed;
  }
  bool conflicting[kShareLockBytes] = {};
  conflicting[kDenyRead] = c.reads;
  conflicting[kDenyWrite] = c.writes;
  conflicting[kReadAccess] = c.denies_read;
  conflicting[kWriteAccess] = c.denies_write;
  // One probe for each run of neighbouring bytes (a reader that denies writing looks at 1 and 2).
  for (int first = 0; first < kShareLockBytes; ++first) {
    if (!conflicting[first]) continue;
    int count = 1;
    while (first + count < kShareLockBytes && conflicting[first + count]) ++count;
    const int held = HeldByOther(fd, first, count);
    first += count - 1;
    if (held == 0) continue;
    ReleaseShareLocks(fd);
    return held > 0 ? OpenStatus::Busy : OpenStatus::Failed;
  }
  return OpenStatus::Opened;
}

void ReleaseShareLocks(int fd) {
  struct flock range = LockRange(F_UNLCK, kShareLockBase, kShareLockBytes);
  fcntl(fd, F_OFD_SETLK, &range);
}

}  // namespace corvant
