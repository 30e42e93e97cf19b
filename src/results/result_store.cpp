#include "results/result_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "results/sort_result_set.h"

namespace corvant {

ResultStore::ResultStore(const ResultFiles& paths, std::size_t memoryBound)
    : budget_(memoryBound),
      first_(paths.firstData, budget_),
      second_(paths.secondData, budget_),
      recordNumbers_(paths.recordNumbers, budget_),
      index_(paths.rowIndex, budget_) {}

void ResultStore::ResetResultFiles() {
  first_.Clear();
  second_.Clear();
  recordNumbers_.Clear();
  index_.Clear();
  input_ = DataFileId::First;
  output_ = DataFileId::First;
}

SortStatus ResultStore::SortResultSet(const SortRequest& request) {
  ResultFile& scratch = Data(input_ == DataFileId::First ? DataFileId::Second : DataFileId::First);
  return SortRows(Input(), index_, scratch, budget_, request);
}

std::optional<IndexEntry> ResultStore::ReadIndexEntry(std::uint32_t position) { return index_.ReadIndexEntry(position); }

const std::byte* ResultStore::ResultRowAt(std::uint32_t position) {
  if (index_.HoldsRows()) return index_.RowAt(position);
  const std::optional<IndexEntry> entry = index_.ReadIndexEntry(position);
  if (!entry) return nullptr;
  AskAheadForRow(position + kRowsAhead);
  return Input().RowAt(entry->row);
}

// Rows read in sorted order jump about the unsorted rows, and each jump waits on memory: the
// processor is asked now for the row some positions on, when both its entry and the row are
// in memory (a hint, no read of a file and no change to what the reads give).
void ResultStore::AskAheadForRow(std::uint32_t position) {
#if defined(__GNUC__)
  const IndexEntry* ahead = index_.EntryInMemory(position);
  ResultFile& input = Input();
  if (ahead == nullptr || ahead->row >= input.RowsInMemory() || input.RowLength() == 0) return;
  const std::byte* row = input.RowAt(ahead->row);
  __builtin_prefetch(row);
  __builtin_prefetch(row + input.RowLength() - 1);
#else
  (void)position;
#endif
}

bool ResultStore::ReadResultRow(std::uint32_t position, std::span<std::byte> buffer) {
  const std::uint32_t length = Input().RowLength();
  const std::byte* row = ResultRowAt(position);
  if (row == nullptr || buffer.size() < length) return false;
  if (length > 0) std::memcpy(buffer.data(), row, length);
  return true;
}

void ResultStore::StartRecordNumbers(std::size_t tables) {
  recordNumbers_.StartRows(static_cast<std::uint32_t>(tables * sizeof(RecordLocator)));
}

void ResultStore::WriteRecordNumbers(std::span<const RecordLocator> locators) {
  static_assert(sizeof(RecordLocator) == 8);
  // The row is the locators, table by table; tables not given are stored as zero.
  const std::size_t length = recordNumbers_.RowLength();
  if (locators.size_bytes() >= length) {
    recordNumbers_.WriteResultRow(reinterpret_cast<const std::byte*>(locators.data()));
    return;
  }
  std::vector<std::byte> row(length);
  std::memcpy(row.data(), locators.data(), locators.size_bytes());
  recordNumbers_.WriteResultRow(row.data());
}

bool ResultStore::ReadRecordNumbers(std::uint32_t row, std::span<RecordLocator> locators) {
  const std::byte* bytes = recordNumbers_.RowAt(row);
  if (bytes == nullptr) return false;
  const std::size_t n = std::min<std::size_t>(locators.size_bytes(), recordNumbers_.RowLength());
  std::memcpy(locators.data(), bytes, n);
  return true;
}

std::uint32_t ResultStore::FindBookmark(std::uint32_t bookmark, std::uint32_t resultRows) {
  const std::uint32_t rows = std::min(resultRows, index_.Count());
  if (rows == 0) return 0;
  for (std::uint32_t p = std::min(bookmark, rows - 1) + 1; p-- > 0;) {
    const std::optional<IndexEntry> entry = index_.ReadIndexEntry(p);
    if (!entry || entry->bookmark < bookmark) return 0;
    if (entry->bookmark == bookmark) return p + 1;
  }
  return 0;
}

}  // namespace corvant
