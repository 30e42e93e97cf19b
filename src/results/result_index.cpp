#include "results/result_index.h"

#include <algorithm>
#include <cstring>

#include "diag/error.h"

namespace corvant {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{256} << 10;  // per read-ahead or write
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
  rowLength_ = 0;
  recordLength_ = sizeof(IndexEntry);
  pending_.clear();
  pending_.shrink_to_fit();
  pendingRecords_ = 0;
  fileEntries_ = 0;
  cache_.clear();
  cache_.shrink_to_fit();
  cacheRecords_ = 0;
  lastRead_ = 0xFFFFFFFF;
  if (fileDirty_ && io_.IsOpen()) io_.Truncate(0);
  fileDirty_ = false;
  io_.Close();
}

void RowIndex::SetIdentity(std::uint32_t n) {
  Clear();
  count_ = n;
}

void RowIndex::StartEntries(std::uint32_t count, std::uint32_t rowLength) {
  Clear();
  count_ = count;
  const std::uint64_t bytes = std::uint64_t{count} * sizeof(IndexEntry);
  if (rowLength == 0 && bytes <= budget_.available() && entriesMemory_.Take(budget_, static_cast<std::size_t>(bytes))) {
    mode_ = Mode::Memory;
    entries_.reserve(count);
    return;
  }
  mode_ = Mode::File;
  rowLength_ = rowLength;
  recordLength_ = sizeof(IndexEntry) + rowLength;
  if (!io_.OpenEmpty(path_)) Fail(DiagCode::CannotOpenResultFile);
  fileDirty_ = true;
  pending_.resize(std::max(kBlockBytes / recordLength_, std::size_t{1}) * recordLength_);
}

void RowIndex::Append(IndexEntry entry, const std::byte* row) {
  ++written_;
  if (mode_ == Mode::Memory) {
    entries_.push_back(entry);
    return;
  }
  std::byte* at = pending_.data() + std::size_t{pendingRecords_} * recordLength_;
  std::memcpy(at, &entry, sizeof entry);
  if (rowLength_ > 0) std::memcpy(at + sizeof entry, row, rowLength_);
  ++pendingRecords_;
  if (std::size_t{pendingRecords_} * recordLength_ == pending_.size()) FlushPending();
}

void RowIndex::FlushPending() {
  if (pendingRecords_ == 0) return;
  const std::size_t bytes = std::size_t{pendingRecords_} * recordLength_;
  const std::size_t done = io_.WriteAt(std::uint64_t{fileEntries_} * recordLength_, pending_.data(), bytes);
  fileEntries_ += static_cast<std::uint32_t>(done / recordLength_);
  pendingRecords_ = 0;
  if (done != bytes) Fail(DiagCode::DiskFullWritingResultFile);
}

void RowIndex::FinishEntries() {
  if (mode_ == Mode::File) {
    FlushPending();
    if (!io_.Truncate(std::uint64_t{fileEntries_} * recordLength_)) Fail(DiagCode::DiskFullWritingResultFile);
  }
  // An index that received fewer entries than announced only shows those it has.
  count_ = std::min(count_, written_);
}

const std::byte* RowIndex::RecordAt(std::uint32_t p) {
  if (p >= fileEntries_) FlushPending();
  const bool sequential = p == lastRead_ + 1;
  lastRead_ = p;
  if (p >= cacheFirst_ && p - cacheFirst_ < cacheRecords_) {
    return cache_.data() + std::size_t{p - cacheFirst_} * recordLength_;
  }
  if (p >= fileEntries_) return nullptr;
  // In-order reads fetch a block ahead; a jump fetches the one record.
  const std::size_t blockRecords = std::max(kBlockBytes / recordLength_, std::size_t{1});
  const std::size_t want = sequential ? std::min<std::size_t>(blockRecords, fileEntries_ - p) : 1;
  if (cache_.size() < want * recordLength_) cache_.resize(blockRecords * recordLength_);
  const std::size_t got = io_.ReadAt(std::uint64_t{p} * recordLength_, cache_.data(), want * recordLength_);
  cacheFirst_ = p;
  cacheRecords_ = static_cast<std::uint32_t>(got / recordLength_);
  return cacheRecords_ == 0 ? nullptr : cache_.data();
}

std::optional<IndexEntry> RowIndex::ReadIndexEntry(std::uint32_t p) {
  if (p >= count_) return std::nullopt;
  switch (mode_) {
    case Mode::Identity: return IndexEntry{p, p};
    case Mode::Memory: return p < entries_.size() ? std::optional(entries_[p]) : std::nullopt;
    case Mode::File: break;
  }
  const std::byte* record = RecordAt(p);
  if (record == nullptr) return std::nullopt;
  IndexEntry entry;
  std::memcpy(&entry, record, sizeof entry);
  return entry;
}

const std::byte* RowIndex::RowAt(std::uint32_t p) {
  if (p >= count_ || rowLength_ == 0) return nullptr;
  const std::byte* record = RecordAt(p);
  return record == nullptr ? nullptr : record + sizeof(IndexEntry);
}

}  // namespace corvant
