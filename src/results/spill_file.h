// Fixed-length records appended to a temporary file and read back by number: appends go
// through a write buffer, reads through a read-ahead cache (a block ahead when records are
// read in order, the one record after a jump). Both the data result file and the row index
// keep what does not fit in memory this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "results/result_file_io.h"

namespace corvant {

class SpillFile {
 public:
  SpillFile() = default;
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Opens the file, emptied, for records of recordLength (> 0) bytes. Throws DriverError
  // "Cannot open result file" when it cannot be opened.
  void Open(const platform::TempFile* file, std::size_t recordLength);
  // Drops every record, returns the buffers, empties the file on disk and closes it.
  void Close();
  // Open for records (a lent file is not).
  bool IsOpen() const { return recordLength_ > 0; }

  // Appends one record of RecordLength() bytes given in two pieces (the second may be empty).
  // Throws DriverError "Disk full, writing result file" when the buffer cannot be written;
  // the whole records that did reach the file stay, the rest of the buffer is dropped.
  void Append(std::span<const std::byte> head, std::span<const std::byte> tail = {});
  // Writes out the buffer and ends the file after the last record. Throws as Append.
  void Finish();

  // Records kept: those on the file and those still in the buffer.
  std::uint32_t Count() const { return fileRecords_ + pendingRecords_; }
  std::size_t RecordLength() const { return recordLength_; }
  std::uint16_t TraceHandle() const { return io_.TraceHandle(); }

  // Record n, valid until the next call; nullptr when it is not on the file or cannot be read
  // whole. Writes out the buffer first when n is still in it.
  const std::byte* RecordAt(std::uint32_t n);

  // The file itself, emptied, for a caller that lays out its own bytes (a sort's runs); the
  // records are dropped first. Close empties it again.
  ResultFileIo& Lend(const platform::TempFile* file);

 private:
  void FlushPending();

  ResultFileIo io_;
  bool fileDirty_ = false;  // the file on disk holds bytes that Close must remove
  std::size_t recordLength_ = 0;
  std::vector<std::byte> pending_;  // records not yet written
  std::uint32_t pendingRecords_ = 0;
  std::uint32_t fileRecords_ = 0;   // records already on the file
  std::vector<std::byte> cache_;    // read-ahead
  std::uint32_t cacheFirst_ = 0;
  std::uint32_t cacheRecords_ = 0;
  std::uint32_t lastRead_ = 0xFFFFFFFF;
};

}  // namespace corvant
