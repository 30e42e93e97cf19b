/*
 * Swaps file extensions and gives TempFile its hand-over and deletion, where an empty path_ means
 * that nothing is owned.
 */
#include "platform/temp_file.h"

#include "platform/file_system.h"

namespace corvant::platform {

std::string ReplaceExtension(const std::string& path, std::string_view ext) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t sep = path.find_last_of("/\\");
  std::string out = path;
  // A dot in a directory name does not count: "/a.b/data" gets ext appended.
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) out.resize(dot);
  out += ext;
  return out;
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    // A moved-from string may keep its text, and the source's destructor would then delete the
    // file.
    other.path_.clear();
  }
  return *this;
}

void TempFile::Remove() noexcept {
  if (path_.empty()) return;
  RemoveFile(path_);
  path_.clear();
}

}  // namespace corvant::platform
