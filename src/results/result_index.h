// The row index: the fetch order of a result as 8-byte entries (row number in the input data
// file, bookmark). Entry p is the row at position p. An index that simply lists the rows in
// order (entry i = (i, i)) takes no space; a sorted index is kept in memory while the budget
// allows and otherwise in the statement's row index file, entry p at byte 8 × p.
//
// A sort of rows that are on disk themselves also stores each row behind its entry in the
// index file (entry p at byte (8 + row length) × p), so the sorted rows are read back in
// order instead of one scattered read each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/result_memory_budget.h"
#include "results/spill_file.h"

namespace corvant {

struct IndexEntry {
  std::uint32_t row = 0;       // row number in the input data result file, from 0
  std::uint32_t bookmark = 0;  // the bookmark the client sees for this row
};

class RowIndex {
 public:
  RowIndex(const platform::TempFile* file, MemoryBudget& budget);
  RowIndex(const RowIndex&) = delete;
  RowIndex& operator=(const RowIndex&) = delete;
  ~RowIndex();

  const platform::TempFile* file() const { return tempFile_; }

  // No entries; memory returned, the file emptied.
  void Clear();
  // Entries (i, i) for i = 0 … n − 1.
  void SetIdentity(std::uint32_t n);

  // Writes a new index of exactly `count` entries, in position order. With a row length the
  // index goes to its file and every entry is followed by its row.
  void StartEntries(std::uint32_t count, std::uint32_t rowLength = 0);
  void Append(IndexEntry entry, const std::byte* row = nullptr);
  void FinishEntries();

  std::uint32_t Count() const { return count_; }
  bool OnFile() const { return mode_ == Mode::File; }
  bool HoldsRows() const { return rowLength_ > 0; }
  std::uint16_t TraceHandle() const { return file_.TraceHandle(); }

  // Entry p; nothing when there is no such entry or it cannot be read.
  std::optional<IndexEntry> ReadIndexEntry(std::uint32_t p);
  // Entry p when the entries are held in memory, read without any other effect; nullptr
  // otherwise.
  const IndexEntry* EntryInMemory(std::uint32_t p) const {
    return mode_ == Mode::Memory && p < entries_.size() ? &entries_[p] : nullptr;
  }
  // The row stored behind entry p (HoldsRows only), valid until the next read; nullptr when
  // there is none.
  const std::byte* RowAt(std::uint32_t p);

 private:
  enum class Mode { Identity, Memory, File };

  const platform::TempFile* tempFile_;  // where the entries go when they do not fit in memory
  MemoryBudget& budget_;
  Mode mode_ = Mode::Identity;
  std::uint32_t count_ = 0;
  std::uint32_t written_ = 0;

  std::vector<IndexEntry> entries_;  // Memory mode
  BudgetReservation entriesMemory_;
  // File mode: records of an entry and, with rows, the row's bytes.
  std::uint32_t rowLength_ = 0;
  SpillFile file_;
};

}  // namespace corvant
