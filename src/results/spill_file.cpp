/*
 * Buffers fixed-length records in memory, writes them to a temporary file in blocks and reads them
 * back by number through a cache. Records on the file are numbered first and buffered ones follow,
 * so reading past the written part flushes the buffer. Open and Lend both start with Close, which
 * drops the previous records.
 */
#include "results/spill_file.h"

#include <algorithm>
#include <cstring>

#include "diag/error.h"

namespace corvant {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{256} << 10;  // per read-ahead or write

}  // namespace

void SpillFile::Open(const platform::TempFile* file, std::size_t recordLength) {
  Close();
  if (!io_.OpenEmpty(file)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  recordLength_ = recordLength;
  // The buffer holds whole records only, so that Append can detect a full one by equality:
  // 100-byte records give 2,621 records in 262,100 bytes, and a record longer than a block gets
  // room for one.
  pending_.resize(std::max(kBlockBytes / recordLength_, std::size_t{1}) * recordLength_);
}

void SpillFile::Close() {
  recordLength_ = 0;
  pending_.clear();
  pending_.shrink_to_fit();
  pendingRecords_ = 0;
  fileRecords_ = 0;
  cache_.clear();
  cache_.shrink_to_fit();
  cacheRecords_ = 0;
  lastRead_ = 0xFFFFFFFF;
  // Give the disk space back: the next result may be small. A file is only written while it
  // is open, and never reopened here, so a file already deleted stays deleted.
  if (fileDirty_ && io_.IsOpen()) io_.Truncate(0);
  fileDirty_ = false;
  io_.Close();
}

void SpillFile::Append(std::span<const std::byte> head, std::span<const std::byte> tail) {
  std::byte* at = pending_.data() + std::size_t{pendingRecords_} * recordLength_;
  std::memcpy(at, head.data(), head.size());
  if (!tail.empty()) std::memcpy(at + head.size(), tail.data(), tail.size());
  ++pendingRecords_;
  if (std::size_t{pendingRecords_} * recordLength_ == pending_.size()) FlushPending();
}

void SpillFile::FlushPending() {
  if (pendingRecords_ == 0) return;
  const std::size_t bytes = std::size_t{pendingRecords_} * recordLength_;
  const std::size_t written = io_.WriteAt(std::uint64_t{fileRecords_} * recordLength_, pending_.data(), bytes);
  // After a short write only whole records count: 250 bytes of 100-byte records add 2. The buffer
  // is emptied before the failure is thrown, so a later flush does not write it again.
  fileRecords_ += static_cast<std::uint32_t>(written / recordLength_);
  pendingRecords_ = 0;
  if (written != bytes) Fail(DiagCode::DiskFullWritingResultFile);
}

void SpillFile::Finish() {
  FlushPending();
  // Cuts off the piece of a record that an earlier short write may have left after the last whole
  // one.
  if (!io_.Truncate(std::uint64_t{fileRecords_} * recordLength_)) Fail(DiagCode::DiskFullWritingResultFile);
}

const std::byte* SpillFile::RecordAt(std::uint32_t n) {
  if (n >= fileRecords_) FlushPending();
  // After Close lastRead_ is 0xFFFFFFFF, and adding 1 wraps to 0, so a first read of record 0
  // already fetches a block.
  const bool sequential = n == lastRead_ + 1;
  lastRead_ = n;
  if (n >= cacheFirst_ && n - cacheFirst_ < cacheRecords_) {
    return cache_.data() + std::size_t{n - cacheFirst_} * recordLength_;
  }
  if (n >= fileRecords_) return nullptr;
  // In-order reads fetch a block ahead; a jump fetches the one record.
  const std::size_t blockRecords = std::max(kBlockBytes / recordLength_, std::size_t{1});
  const std::size_t want = sequential ? std::min<std::size_t>(blockRecords, fileRecords_ - n) : 1;
  const std::size_t bytes = want * recordLength_;
  if (cache_.size() < bytes) cache_.resize(sequential ? blockRecords * recordLength_ : bytes);
  const std::size_t got = io_.ReadAt(std::uint64_t{n} * recordLength_, cache_.data(), bytes);
  cacheFirst_ = n;
  cacheRecords_ = static_cast<std::uint32_t>(got / recordLength_);
  return cacheRecords_ == 0 ? nullptr : cache_.data();
}

ResultFileIo& SpillFile::Lend(const platform::TempFile* file) {
  Close();
  if (!io_.OpenEmpty(file)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  return io_;
}

}  // namespace corvant
