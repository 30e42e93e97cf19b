/*
 * Swaps a path's extension as plain text, without touching the disk.
 */
#include "platform/temp_file.h"

#include "platform/file_system.h"

namespace corvant::platform {

std::string ReplaceExtension(const std::string& path, std::string_view ext) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t sep = path.find_last_of("/\\");
  std::string out = path;
  // A dot in a directory name does not count: "a.b/c" with ".tmp" gives "a.b/c.tmp".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) out.resize(dot);
  out += ext;
  return out;
}

}  // namespace corvant::platform
