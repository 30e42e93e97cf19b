/*
 * Cuts the NUL-separated name list that both platforms' section queries fill into separate
 * strings.
 */
#include "platform/installer.h"

#include <algorithm>

namespace corvant::platform {

std::vector<std::string> SplitSectionList(const char* list, std::size_t length) {
  std::vector<std::string> names;
  const std::string_view all(list, length);
  std::size_t pos = 0;
  while (pos < all.size() && all[pos] != '\0') {
    // A last name without its NUL runs to the length; pos then passes the end and stops the loop.
    const std::size_t end = std::min(all.find('\0', pos), all.size());
    names.emplace_back(all.substr(pos, end - pos));
    pos = end + 1;
  }
  return names;
}

}  // namespace corvant::platform
