// A company directory written as a whole or not at all: the files go into a temporary sibling
// of the target, which replaces the target only when everything has been written. A failure
// (or an exception) before Commit removes the temporary directory and leaves the target as
// it was.
#pragma once

#include <filesystem>

namespace corvant {

class StagedDirectory {
 public:
  // WriterError when the target exists and is not an empty directory, unless force is set
  // (then it is replaced at Commit), or when the temporary directory cannot be made.
  StagedDirectory(std::filesystem::path target, bool force);
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;
  ~StagedDirectory();

  // Where the files are written until Commit.
  const std::filesystem::path& path() const noexcept { return staging_; }
  const std::filesystem::path& target() const noexcept { return target_; }

  // Moves the staging directory into the target's place. WriterError when it cannot.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path staging_;
  bool committed_ = false;
};

}  // namespace corvant
