// The Windows access and sharing rules between openers of one file.
//
// On Windows the rules are CreateFile's own: the functions below give the access and share
// flags and tell which errors are worth waiting out.
//
// On Linux there are no share modes, so every opener publishes what it does and what it
// denies as shared open-file-description locks (F_OFD_SETLK) on four bytes far beyond any
// real record, and refuses to open while another opener's bytes conflict with it:
//
//   kShareLockBase + 0   held by an opener with read access
//   kShareLockBase + 1   held by an opener with write access
//   kShareLockBase + 2   held by an opener that denies reading to others
//   kShareLockBase + 3   held by an opener that denies writing to others
//
// An opener with read access conflicts with a holder of byte 2, write access with byte 3, a
// denial of reading with byte 0 and a denial of writing with byte 1. The opener takes its own
// bytes first and then looks for conflicting holders (F_OFD_GETLK), giving its bytes back when
// it finds one, so that two openers racing each other can both be refused but never both let
// in. The locks belong to the open file description: they go when it is closed, also when a
// process dies. A writer that wants the Windows behaviour against us takes the same bytes.
#pragma once

#include <cstdint>

#include "platform/mapped_file.h"

namespace corvant {

#if defined(_WIN32)

// dwDesiredAccess and dwShareMode for CreateFile.
std::uint32_t WindowsDesiredAccess(FileAccess access);
std::uint32_t WindowsShareMode(FileSharing sharing);
// Access denied, sharing violation and lock violation may pass when the other opener leaves.
bool IsWaitableOpenError(std::uint32_t error);

#else

inline constexpr std::int64_t kShareLockBase = 0x7FFFFFFF00000000;
inline constexpr int kShareLockBytes = 4;

// Publishes the opener's access and sharing on fd (opened with at least read access) and checks
// the other openers. Opened when compatible; Busy, with nothing left held, when not; Failed
// when the locks cannot be used at all.
OpenStatus AcquireShareLocks(int fd, FileAccess access, FileSharing sharing);

// Gives back every share lock of fd (closing the last descriptor does it too).
void ReleaseShareLocks(int fd);

#endif

}  // namespace corvant
