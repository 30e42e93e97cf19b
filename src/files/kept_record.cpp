#include "files/kept_record.h"

#include "files/file_trace.h"

namespace corvant {

std::span<const std::byte> KeptFirstRecord::Read(DataFile& file) {
  if (file.open_count() >= 1 || FileOpensTraced() || RecordReadsTraced()) {
    identity_.reset();
    return ReadRecView(file, 1);
  }
  // Asked before the read: a change while it reads gives another identity next time.
  const std::optional<FileIdentity> now = IdentityOfPath(file.path());
  if (now && identity_ && *now == *identity_ && path_ == file.path()) return bytes_;
  identity_.reset();
  const std::span<const std::byte> record = ReadRecView(file, 1);
  if (record.empty() || !now) return record;
  bytes_.assign(record.begin(), record.end());
  path_ = file.path();
  identity_ = now;
  return bytes_;
}

}  // namespace corvant
