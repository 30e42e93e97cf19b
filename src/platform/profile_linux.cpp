/*
 * Looks up profile values in an INI file, first resolving the file's name to a path. A bare name
 * is sought in the configuration directory, another in its own directory, and both go through the
 * same match without regard to case. ProfileString then loads that path and falls back to the
 * default.
 */
#include "platform/profile.h"

#include <dirent.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace corvant::platform {
namespace {

std::string TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The entry of dir whose name equals name without regard to case; the exact name when
// there is none (or it exists as given).
std::string MatchNameNoCase(const std::string& dir, const std::string& name) {
  // The exact name wins and saves the directory scan; otherwise the first match in directory order
  // is taken.
  const std::string exact = JoinPath(dir, name);
  if (FileExists(exact)) return exact;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return exact;
  std::string found = exact;
  while (const dirent* entry = ::readdir(d)) {
    if (EqualsNoCase(entry->d_name, name)) {
      found = JoinPath(dir, entry->d_name);
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ConfigDirectory() {
  const char* dir = std::getenv("CORVANT_CONFIG_DIR");
  // An empty variable counts as unset.
  if (dir != nullptr && *dir != '\0') return dir;
  return "/etc/corvant";
}

std::string ResolveProfileFile(const std::string& file) {
  const std::size_t sep = file.find_last_of('/');
  if (sep == std::string::npos) return MatchNameNoCase(ConfigDirectory(), file);
  // For a file directly under the root, such as "/VORN.INI", the part before the slash is empty,
  // so "/" is passed instead.
  return MatchNameNoCase(sep == 0 ? "/" : file.substr(0, sep), file.substr(sep + 1));
}

std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize, const std::string& file) {
  // Also keeps bufferSize - 1 below from wrapping around.
  if (bufferSize == 0) return {};
  std::string value;
  const std::optional<IniFile> ini = IniFile::Load(ResolveProfileFile(file));
  std::optional<std::string> found;
  if (ini) found = ini->Get(section, key);
  // A file that cannot be loaded is treated like a missing key. Only the default is trimmed here.
  value = found ? *found : TrimTrailingBlanks(defaultValue);
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

}  // namespace corvant::platform
