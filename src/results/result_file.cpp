/*
 * Stores rows in memory chunks until the budget or the allocator refuses a chunk, then sends that
 * row and all later ones to the spill file. Memory therefore holds an unbroken run from row 0, and
 * RowAt needs only memoryRows_ to choose the place to read. StartRows comes first, since it fixes
 * the row length and chunk size that writing and reading share.
 */
#include "results/result_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "diag/error.h"

namespace corvant {
namespace {

constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

}  // namespace

ResultFile::ResultFile(const platform::TempFile* file, MemoryBudget& budget) : file_(file), budget_(budget) {}

ResultFile::~ResultFile() { budget_.ReleaseRows(reservedBytes_); }

void ResultFile::StartRows(std::uint32_t rowLength) {
  Clear();
  rowLength_ = rowLength;
  // Small chunks when the budget is small, so a tight bound still keeps some rows in memory.
  const std::size_t least = std::max<std::size_t>(rowLength, 1);
  // A limit of 64 MiB gives 4 MiB, cut to 1 MiB, or 10485 rows of 100 bytes. The upper bound rises
  // with a longer row, because clamp needs its bounds in order.
  const std::size_t chunkBytes = std::clamp<std::size_t>(budget_.limit() / 16, least, std::max(least, kMaxChunkBytes));
  rowsPerChunk_ = rowLength == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::max<std::size_t>(chunkBytes / rowLength, 1));
}

void ResultFile::Clear() {
  chunks_.clear();
  budget_.ReleaseRows(reservedBytes_);
  reservedBytes_ = 0;
  memoryRows_ = 0;
  spill_.Close();
}

void ResultFile::WriteResultRow(std::span<const std::byte> head, std::span<const std::byte> tail) {
  if (RowCount() == 0xFFFFFFFFu) Fail(DiagCode::DiskFullWritingResultFile);  // row numbers are 32-bit
  if (rowLength_ == 0) {
    ++memoryRows_;
    return;
  }
  if (!spill_.IsOpen()) {
    // Zero means that no chunk exists yet or the last one is full, so a new one is needed.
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
        spill_.Open(file_, rowLength_);
      }
    }
    if (!spill_.IsOpen()) {
      std::byte* at = chunks_.back().get() + std::size_t{inChunk} * rowLength_;
      std::memcpy(at, head.data(), head.size());
      if (!tail.empty()) std::memcpy(at + head.size(), tail.data(), tail.size());
      ++memoryRows_;
      return;
    }
  }
  spill_.Append(head, tail);
}

void ResultFile::TruncateResultFile() {
  if (spill_.IsOpen()) spill_.Finish();
}

const std::byte* ResultFile::RowAt(std::uint32_t r) {
  if (r >= RowCount()) return nullptr;
  // Any non-null pointer will do, as there are no bytes to read; null would mean a missing row.
  if (rowLength_ == 0) return reinterpret_cast<const std::byte*>(this);  // an empty row
  if (r < memoryRows_) {
    // With 10 rows per chunk, row 25 is row 5 of chunk 2.
    return chunks_[r / rowsPerChunk_].get() + std::size_t{r % rowsPerChunk_} * rowLength_;
  }
  return spill_.RecordAt(r - memoryRows_);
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
  return spill_.Lend(file_);
}

}  // namespace corvant
