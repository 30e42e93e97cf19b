#include "platform/file_system.h"

namespace corvant::platform {

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  const char sep = PathSeparator();
  // An empty dir gets no separator, so the result is just the name; '/' is accepted as an ending
  // on Windows too.
  if (!path.empty() && path.back() != sep && path.back() != '/') path += sep;
  path += name;
  return path;
}

}  // namespace corvant::platform
