// A fresh directory for one test, removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace corvant::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp overwrites the six X characters in place, so they must end the pattern and the
    // string must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvant-catalog-XXXXXX").string();
    // If the directory can't be made, path_ stays empty and the destructor then removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, or while the other object still uses it.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  void Write(std::string_view name, std::string_view bytes = {}) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next call reads it. An existing file is replaced.
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  void Remove(std::string_view name) const { std::filesystem::remove(File(name)); }

  std::set<std::string> Names() const {
    // A set makes two snapshots comparable, since directory iteration has no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

}  // namespace corvant::testing
