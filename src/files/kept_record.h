// Record 1 of a file that is read again at every execution (the company record, the control
// record), kept with the identity the file had when it was read: while the file is the same
// file, unchanged (device, inode, size, modification and change times), reading it again costs
// one look at the file instead of an open, its share locks, a read and a close.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/data_file.h"

namespace corvant {

class KeptFirstRecord {
 public:
  // Record 1 of the file as ReadRecView gives it (empty when it cannot be read). The kept
  // bytes serve when the file is the one they were read from, unchanged, nobody holds it open
  // through this file table, and neither its opens nor its reads are traced (then it is read
  // as always). The bytes stay valid until the next Read.
  std::span<const std::byte> Read(DataFile& file);

 private:
  std::string path_;
  std::optional<FileIdentity> identity_;  // the file as it was just before bytes_ were read
  std::vector<std::byte> bytes_;
};

}  // namespace corvant
