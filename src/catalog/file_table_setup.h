// Filling a connection's file table from the registry, and the check that a company
// directory holds the files every company must have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/data_file.h"

namespace corvant {

// Resets the files of ids 0-243 and gives each its path in the data directory (its name
// matched without regard to case, so a company copied from Windows is found on Linux), its
// record length, key type and duplicate-keys flag. Ids without a file (242, 243) keep an
// empty path. False, touching nothing, when the directory is empty.
bool BuildFileTable(FileTable& files, std::string_view dataDirectory);

// The outcome of InitVornFiles.
struct RequiredFilesCheck {
  bool ok = false;
  std::int32_t missingId = -1;  // first required file not found; -1 when none or no directory
  std::string missingPath;      // its path in the data directory

  explicit operator bool() const noexcept { return ok; }
};

// BuildFileTable, then looks for the required files (ids 0-53 but 31 and 32) in ascending
// order; the first one not found ends the check. The caller turns a failure into "Cannot
// find all files in data path".
RequiredFilesCheck InitVornFiles(FileTable& files, std::string_view dataDirectory);

}  // namespace corvant
