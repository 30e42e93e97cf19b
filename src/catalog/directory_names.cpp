/*
 * Finds file names without regard to ASCII case by listing a directory once into two maps, one
 * keyed by the spelling on disk and one by its upper-case form. Lookups try the exact spelling
 * first and fall back to the upper-case key. The free functions probe the exact path before paying
 * for a listing, and each miss there lists the directory anew.
 */
#include "catalog/directory_names.h"

#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace corvant {
namespace {

std::string UpperAscii(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

DirectoryNames::DirectoryNames(std::string_view directory) {
  std::error_code error;
  std::filesystem::directory_iterator it(std::filesystem::path(std::string(directory)), error);
  if (error) return;  // an unreadable directory simply holds nothing we can find
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::string name = it->path().filename().string();
    auto [slot, inserted] = byUpperName_.try_emplace(UpperAscii(name), name);
    // Keeping the lowest spelling in byte order makes the result independent of the listing order:
    // of Setup.dta and SETUP.DTA, SETUP.DTA stays.
    if (!inserted && name < slot->second) slot->second = name;
    exact_.emplace(std::move(name), true);
  }
}

std::string DirectoryNames::Resolve(std::string_view name) const {
  std::string given(name);
  if (exact_.count(given) != 0) return given;
  auto found = byUpperName_.find(UpperAscii(name));
  return found != byUpperName_.end() ? found->second : given;
}

bool DirectoryNames::Contains(std::string_view name) const {
  return exact_.count(std::string(name)) != 0 || byUpperName_.count(UpperAscii(name)) != 0;
}

std::string PathInDirectory(std::string_view directory, std::string_view name) {
  std::string exact = platform::JoinPath(directory, name);
  if (platform::FileExists(exact)) return exact;
  return platform::JoinPath(directory, DirectoryNames(directory).Resolve(name));
}

bool ExistsInDirectory(std::string_view directory, std::string_view name) {
  return platform::FileExists(PathInDirectory(directory, name));
}

}  // namespace corvant
