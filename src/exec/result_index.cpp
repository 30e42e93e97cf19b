/*
 * Maps a row position to an index entry, in one of three modes: identity, where position p yields
 * the entry {p, p} and nothing is stored; a vector, when the memory budget grants room for the
 * announced count; or a file, written and read through buffers. Entries are built by StartEntries,
 * then Append in position order, then FinishEntries; ReadIndexEntry answers in any mode.
 */
#include "exec/result_index.h"

#include <algorithm>

#include "driver/error.h"

namespace corvant {
namespace {

constexpr std::size_t kBlockEntries = 4096;  // 32 KiB of entries per read or write
static_assert(sizeof(IndexEntry) == 8, "index entries are 8 bytes on disk");

}  // namespace

RowIndex::RowIndex(std::string path, MemoryBudget& budget) : path_(std::move(path)), budget_(budget) {}

RowIndex::~RowIndex() = default;

void RowIndex::Clear() {
  mode_ = Mode::Identity;
  count_ = 0;
  written_ = 0;
  entries_.clear();
  entries_.shrink_to_fit();
  entriesMemory_.Reset();
  pending_.clear();
  fileEntries_ = 0;
  cache_.clear();
  // Adding one to this wraps to 0, so a walk that starts at position 0 counts as sequential from
  // its first read.
  lastRead_ = 0xFFFFFFFF;
  if (fileDirty_) {
    if (io_.IsOpen() || io_.OpenEmpty(path_)) io_.Truncate(0);
    fileDirty_ = false;
  }
  io_.Close();
}

void RowIndex::SetIdentity(std::uint32_t n) {
  Clear();
  count_ = n;
}

void RowIndex::StartEntries(std::uint32_t count) {
  Clear();
  count_ = count;
  if (entriesMemory_.Take(budget_, std::size_t{count} * sizeof(IndexEntry))) {
    mode_ = Mode::Memory;
    entries_.reserve(count);
    return;
  }
  mode_ = Mode::File;
  if (!io_.OpenEmpty(path_)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  pending_.reserve(kBlockEntries);
}

void RowIndex::Append(IndexEntry entry) {
  ++written_;
  if (mode_ == Mode::Memory) {
    entries_.push_back(entry);
    return;
  }
  pending_.push_back(entry);
  if (pending_.size() == kBlockEntries) FlushPending();
}

void RowIndex::FlushPending() {
  if (pending_.empty()) return;
  const std::size_t bytes = pending_.size() * sizeof(IndexEntry);
  const std::size_t done = io_.WriteAt(std::uint64_t{fileEntries_} * sizeof(IndexEntry), pending_.data(), bytes);
  // Only whole entries count after a short write: 20 bytes written add 2, which keeps file offsets
  // on entry boundaries.
  fileEntries_ += static_cast<std::uint32_t>(done / sizeof(IndexEntry));
  pending_.clear();
  if (done != bytes) Fail(DiagCode::DiskFullWritingResultFile);
}

void RowIndex::FinishEntries() {
  if (mode_ == Mode::File) {
    FlushPending();
    if (!io_.Truncate(std::uint64_t{fileEntries_} * sizeof(IndexEntry))) Fail(DiagCode::DiskFullWritingResultFile);
  }
  // An index that received fewer entries than announced only shows those it has.
  count_ = std::min(count_, written_);
}

std::optional<IndexEntry> RowIndex::ReadIndexEntry(std::uint32_t p) {
  if (p >= count_) return std::nullopt;
  switch (mode_) {
    case Mode::Identity: return IndexEntry{p, p};
    case Mode::Memory: return p < entries_.size() ? std::optional(entries_[p]) : std::nullopt;
    case Mode::File: break;
  }
  // Before FinishEntries a position below the announced count may still be waiting in pending_, so
  // it is written out first.
  if (p >= fileEntries_) FlushPending();
  const bool sequential = p == lastRead_ + 1;
  lastRead_ = p;
  if (p >= cacheFirst_ && p - cacheFirst_ < cache_.size()) return cache_[p - cacheFirst_];
  // Only a step to the next position fetches a block; a jump fetches one entry. Walking 10000
  // entries from 0 reads at 0, 4096 and 8192, the last read taking 1808.
  const std::size_t want = sequential ? std::min<std::size_t>(kBlockEntries, fileEntries_ - p) : 1;
  cache_.resize(want);
  const std::size_t got = io_.ReadAt(std::uint64_t{p} * sizeof(IndexEntry), cache_.data(), want * sizeof(IndexEntry));
  cache_.resize(got / sizeof(IndexEntry));
  cacheFirst_ = p;
  if (cache_.empty()) return std::nullopt;
  return cache_[0];
}

}  // namespace corvant
