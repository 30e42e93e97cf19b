// File names of a company directory, found without regard to case. A company copied from
// Windows may keep its file names in any case; on Linux "setup.dta" must still be SETUP.DTA.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace corvant {

// The names of one directory, listed once.
class DirectoryNames {
 public:
  explicit DirectoryNames(std::string_view directory);

  // The name as the directory spells it: the exact name when that exists, else a name that
  // differs only in case (the first in byte order when there are several), else the name as
  // given.
  std::string Resolve(std::string_view name) const;
  bool Contains(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::string> byUpperName_;  // upper-case name -> as spelt
  std::unordered_map<std::string, bool> exact_;               // names as spelt
};

// Full path of a file of the directory, its name resolved without regard to case; when no
// such file exists, the path of the name as given.
std::string PathInDirectory(std::string_view directory, std::string_view name);

// Whether the directory holds a file of that name, without regard to case.
bool ExistsInDirectory(std::string_view directory, std::string_view name);

}  // namespace corvant
