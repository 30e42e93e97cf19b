/*
 * Creates, measures and removes temporary files through the Win32 ANSI calls. The path is what
 * ties a TempFile to its file here: a move leaves the source's path empty, and with an empty path
 * Size gives 0 and Remove does nothing.
 */
#include "platform/temp_file.h"

#include <windows.h>

#include <utility>

#include "platform/file_system.h"

namespace corvant::platform {

std::string SystemTempDirectory() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  // On success n leaves out the NUL; when the buffer is too small, n is the size needed and not a
  // text length.
  if (n == 0 || n > MAX_PATH) return ".";
  return std::string(buffer, n);
}

std::optional<std::string> CreateUniqueTempFile(const std::string& dir, std::string_view prefix) {
  char buffer[MAX_PATH + 1];
  const std::string head(prefix.substr(0, 3));
  // The 0 makes Windows pick an unused name and create the file, which reserves the name.
  if (GetTempFileNameA(dir.c_str(), head.c_str(), 0, buffer) == 0) return std::nullopt;
  return std::string(buffer);
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, std::string());
  }
  return *this;
}

std::optional<TempFile> TempFile::Create(std::string path, bool* taken) {
  const bool created = CreateExclusiveFile(path);
  // Tells a name already in use from other failures, for which taken is false.
  if (taken != nullptr) *taken = !created && FileExists(path);
  if (!created) return std::nullopt;
  return TempFile(std::move(path));
}

std::optional<TempFile> TempFile::Adopt(std::string path) { return TempFile(std::move(path)); }

std::uint64_t TempFile::Size() const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path_.empty() || !GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

void TempFile::Remove() noexcept {
  if (path_.empty()) return;
  RemoveFile(path_);
  path_.clear();
}

}  // namespace corvant::platform
