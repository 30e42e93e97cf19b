/*
 * Keeps the order of a result's rows in one of three modes: computed, in memory or in a file.
 * StartEntries picks memory or file, Append fills the entries by position and FinishEntries
 * settles the count before reading. ReadIndexEntry hides the mode from its caller.
 */
#include "results/result_index.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace corvant {

static_assert(sizeof(IndexEntry) == 8, "index entries are 8 bytes on disk");

RowIndex::RowIndex(const platform::TempFile* file, MemoryBudget& budget) : tempFile_(file), budget_(budget) {}

RowIndex::~RowIndex() = default;

void RowIndex::Clear() {
  mode_ = Mode::Identity;
  count_ = 0;
  written_ = 0;
  entries_.clear();
  // clear alone keeps the vector's capacity, so a release is requested before the budget gets its
  // bytes back.
  entries_.shrink_to_fit();
  entriesMemory_.Reset();
  rowLength_ = 0;
  file_.Close();
}

void RowIndex::SetIdentity(std::uint32_t n) {
  Clear();
  count_ = n;
}

void RowIndex::StartEntries(std::uint32_t count, std::uint32_t rowLength) {
  Clear();
  count_ = count;
  const std::uint64_t bytes = std::uint64_t{count} * sizeof(IndexEntry);
  // Entries with rows go to the file whatever the budget. The 64-bit size is checked before the
  // cast, which could cut it where size_t has 32 bits.
  if (rowLength == 0 && bytes <= budget_.available() && entriesMemory_.Take(budget_, static_cast<std::size_t>(bytes))) {
    mode_ = Mode::Memory;
    entries_.reserve(count);
    return;
  }
  mode_ = Mode::File;
  rowLength_ = rowLength;
  // Rows of 100 bytes make records of 108.
  file_.Open(tempFile_, sizeof(IndexEntry) + rowLength);
}

void RowIndex::Append(IndexEntry entry, const std::byte* row) {
  ++written_;
  if (mode_ == Mode::Memory) {
    entries_.push_back(entry);
    return;
  }
  // Without rows the second piece has length 0, so a null row is allowed.
  file_.Append(std::as_bytes(std::span(&entry, 1)), {row, rowLength_});
}

void RowIndex::FinishEntries() {
  if (mode_ == Mode::File) file_.Finish();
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
  const std::byte* record = file_.RecordAt(p);
  if (record == nullptr) return std::nullopt;
  IndexEntry entry;
  std::memcpy(&entry, record, sizeof entry);
  return entry;
}

const std::byte* RowIndex::RowAt(std::uint32_t p) {
  // Only file mode sets a row length, so this test also rules out the other modes.
  if (p >= count_ || rowLength_ == 0) return nullptr;
  const std::byte* record = file_.RecordAt(p);
  return record == nullptr ? nullptr : record + sizeof(IndexEntry);
}

}  // namespace corvant
