/*
 * Takes what follows the last slash or backslash of ModuleFileName and upper-cases it; an empty
 * path gives an empty name.
 */
#include "platform/module.h"

#include <cctype>

namespace corvant::platform {

std::string ModuleBaseNameUpper() {
  std::string path = ModuleFileName();
  const std::size_t sep = path.find_last_of("/\\");
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace corvant::platform
