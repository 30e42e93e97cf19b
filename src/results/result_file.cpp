#include "results/result_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "diag/error.h"

namespace corvant {
namespace {

constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kIoBlockBytes = std::size_t{256} << 10;

}  // namespace

ResultFile::ResultFile(std::string path, MemoryBudget& budget) : path_(std::move(path)), budget_(budget) {}

ResultFile::~ResultFile() { budget_.ReleaseRows(reservedBytes_); }

void ResultFile::StartRows(std::uint32_t rowLength) {
  Clear();
  rowLength_ = rowLength;
  // Small chunks when the budget is small, so a tight bound still keeps some rows in memory.
  const std::size_t least = std::max<std::size_t>(rowLength, 1);
  const std::size_t chunkBytes = std::clamp<std::size_t>(budget_.limit() / 16, least, std::max(least, kMaxChunkBytes));
  rowsPerChunk_ = rowLength == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::max<std::size_t>(chunkBytes / rowLength, 1));
}

void ResultFile::Clear() {
  chunks_.clear();
  budget_.ReleaseRows(reservedBytes_);
  reservedBytes_ = 0;
  memoryRows_ = 0;
  rowCount_ = 0;
  pending_.clear();
  pending_.shrink_to_fit();
  pendingRows_ = 0;
  fileRows_ = 0;
  cache_.clear();
  cache_.shrink_to_fit();
  cacheRows_ = 0;
  lastRead_ = 0xFFFFFFFF;
  spilled_ = false;
  // Give the disk space back: the next result may be small. A file is only written while it
  // is open, and never reopened here, so a file already deleted stays deleted.
  if (fileDirty_ && io_.IsOpen()) io_.Truncate(0);
  fileDirty_ = false;
  io_.Close();
}

void ResultFile::OpenSpillFile() {
  if (!io_.OpenEmpty(path_)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  spilled_ = true;
  const std::size_t rowsPerBlock = std::max<std::size_t>(kIoBlockBytes / std::max<std::uint32_t>(rowLength_, 1), 1);
  pending_.resize(rowsPerBlock * rowLength_);
}

void ResultFile::WriteResultRow(const std::byte* row) {
  if (rowCount_ == 0xFFFFFFFFu) Fail(DiagCode::DiskFullWritingResultFile);  // row numbers are 32-bit
  if (rowLength_ == 0) {
    ++rowCount_;
    ++memoryRows_;
    return;
  }
  if (!spilled_) {
    const std::uint32_t inChunk = memoryRows_ % rowsPerChunk_;
    if (inChunk == 0) {
      const std::size_t bytes = std::size_t{rowsPerChunk_} * rowLength_;
      std::unique_ptr<std::byte[]> chunk;
      if (budget_.TryReserveRows(bytes)) {
        try {
          chunk = std::make_unique_for_overwrite<std::byte[]>(bytes);
        } catch (const std::bad_alloc&) {
          budget_.ReleaseRows(bytes);  // a bound set above what the process can get: use the disk
        }
      }
      if (chunk) {
        chunks_.push_back(std::move(chunk));
        reservedBytes_ += bytes;
      } else {
        OpenSpillFile();
      }
    }
    if (!spilled_) {
      std::memcpy(chunks_.back().get() + std::size_t{inChunk} * rowLength_, row, rowLength_);
      ++memoryRows_;
      ++rowCount_;
      return;
    }
  }
  std::memcpy(pending_.data() + std::size_t{pendingRows_} * rowLength_, row, rowLength_);
  ++pendingRows_;
  ++rowCount_;
  if (std::size_t{pendingRows_} * rowLength_ == pending_.size()) FlushPending();
}

void ResultFile::FlushPending() {
  if (pendingRows_ == 0) return;
  const std::size_t bytes = std::size_t{pendingRows_} * rowLength_;
  const std::uint64_t at = std::uint64_t{fileRows_} * rowLength_;
  const std::size_t written = io_.WriteAt(at, pending_.data(), bytes);
  // Whole rows that did reach the file stay; the pass fails.
  const auto whole = static_cast<std::uint32_t>(written / rowLength_);
  fileRows_ += whole;
  if (written != bytes) {
    rowCount_ -= pendingRows_ - whole;
    pendingRows_ = 0;
    Fail(DiagCode::DiskFullWritingResultFile);
  }
  pendingRows_ = 0;
}

void ResultFile::TruncateResultFile() {
  if (!spilled_) return;
  FlushPending();
  if (!io_.Truncate(std::uint64_t{fileRows_} * rowLength_)) Fail(DiagCode::DiskFullWritingResultFile);
}

const std::byte* ResultFile::RowAt(std::uint32_t r) {
  if (r >= rowCount_) return nullptr;
  if (rowLength_ == 0) return reinterpret_cast<const std::byte*>(this);  // an empty row
  if (r < memoryRows_) {
    return chunks_[r / rowsPerChunk_].get() + std::size_t{r % rowsPerChunk_} * rowLength_;
  }
  return SpilledRowAt(r - memoryRows_);
}

const std::byte* ResultFile::SpilledRowAt(std::uint32_t r) {
  if (r >= fileRows_) FlushPending();
  const bool sequential = r == lastRead_ + 1;
  lastRead_ = r;
  if (r >= cacheFirst_ && r - cacheFirst_ < cacheRows_) {
    return cache_.data() + std::size_t{r - cacheFirst_} * rowLength_;
  }
  // In-order reads fetch a block ahead; a jump fetches the one row.
  const std::uint32_t blockRows = static_cast<std::uint32_t>(std::max<std::size_t>(kIoBlockBytes / rowLength_, 1));
  const std::uint32_t want = sequential ? std::min(blockRows, fileRows_ - r) : 1;
  const std::size_t bytes = std::size_t{want} * rowLength_;
  if (cache_.size() < bytes) cache_.resize(sequential ? std::size_t{blockRows} * rowLength_ : bytes);
  const std::size_t got = io_.ReadAt(std::uint64_t{r} * rowLength_, cache_.data(), bytes);
  cacheFirst_ = r;
  cacheRows_ = static_cast<std::uint32_t>(got / rowLength_);
  if (cacheRows_ == 0) return nullptr;
  return cache_.data();
}

bool ResultFile::ReadRow(std::uint32_t r, std::span<std::byte> out) {
  const std::byte* row = RowAt(r);
  if (row == nullptr || out.size() < rowLength_) return false;
  if (rowLength_ > 0) std::memcpy(out.data(), row, rowLength_);
  return true;
}

ResultFileIo& ResultFile::LendFile() {
  const std::uint32_t length = rowLength_;
  Clear();
  rowLength_ = length;
  if (!io_.IsOpen() && !io_.OpenEmpty(path_)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  return io_;
}

}  // namespace corvant
