// Windows access and sharing modes are CreateFile's own.
#include "platform/file_lock.h"

#include <windows.h>

namespace corvant {

std::uint32_t WindowsDesiredAccess(FileAccess access) {
  switch (access) {
    case FileAccess::Read:
      return GENERIC_READ;
    case FileAccess::Write:
      return GENERIC_WRITE;
    case FileAccess::ReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
  }
  // Reached only by a value outside the enumerators, such as a cast from a stored number.
  return GENERIC_READ;
}

// Share flags name what other openers may still do, so a denial is expressed by leaving its flag
// out: DenyWrite yields FILE_SHARE_READ alone, and Exclusive yields 0.
std::uint32_t WindowsShareMode(FileSharing sharing) {
  switch (sharing) {
    case FileSharing::Exclusive:
      return 0;
    case FileSharing::DenyWrite:
      return FILE_SHARE_READ;
    case FileSharing::DenyRead:
      return FILE_SHARE_WRITE;
    case FileSharing::DenyNone:
    case FileSharing::Compatibility:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return FILE_SHARE_READ | FILE_SHARE_WRITE;
}

bool IsWaitableOpenError(std::uint32_t error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace corvant
