/*
 * Implements the file services on the ANSI Win32 calls, each function closing whatever handle it
 * opens, so no state is kept between calls.
 */
#include "platform/file_system.h"

#include <windows.h>

namespace corvant::platform {

char PathSeparator() { return '\\'; }

bool FileExists(const std::string& path) {
  // Directories count as existing, and a failed query for whatever reason counts as missing.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateExclusiveFile(const std::string& path) {
  // CREATE_NEW makes the existence test and the creation one step, so of two callers racing for a
  // name only one succeeds.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool AppendToFile(const std::string& path, std::string_view bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // OPEN_ALWAYS leaves the position at 0 in an existing file; without this move the write would
  // overwrite its beginning.
  SetFilePointer(h, 0, nullptr, FILE_END);
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  // A short write counts as failure, though the bytes that were written stay in the file.
  return ok && written == bytes.size();
}

}  // namespace corvant::platform
