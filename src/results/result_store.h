// The result files of one statement and the operations that execution and fetching use on
// them: two data result files (the scan's output and the grouping pass's output), the
// record-number file of cursors that keep record locators, and the row index that gives the
// fetch order. All of them share the statement's memory budget and spill to the statement's
// four temporary files (created at statement allocation, deleted when it is dropped).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "results/result_file.h"
#include "results/result_files.h"
#include "results/result_index.h"
#include "results/result_memory_budget.h"
#include "results/sort_request.h"

namespace corvant {

enum class DataFileId : std::uint8_t { First = 0, Second = 1 };

// One table's place in a record-number row: its source record number (0xFFFFFFFF when an
// outer join supplied a NULL row) and its sub-row.
struct RecordLocator {
  std::uint32_t record = 0;
  std::uint32_t subRow = 0;
};
inline constexpr std::uint32_t kNullRecord = 0xFFFFFFFF;

class ResultStore {
 public:
  ResultStore(const ResultFiles& files, std::size_t memoryBound = kDefaultResultMemoryBytes);
  ResultStore(const ResultStore&) = delete;
  ResultStore& operator=(const ResultStore&) = delete;

  // Forgets the last result: every file empty, the index empty, input and output both the
  // first data file. The statement's own counters (result rows, current row and bookmark,
  // cancel status) are the caller's to reset.
  void ResetResultFiles();

  ResultFile& Data(DataFileId id) { return id == DataFileId::First ? first_ : second_; }
  ResultFile& Input() { return Data(input_); }
  ResultFile& Output() { return Data(output_); }
  DataFileId InputId() const { return input_; }
  DataFileId OutputId() const { return output_; }
  void SelectInput(DataFileId id) { input_ = id; }
  void SelectOutput(DataFileId id) { output_ = id; }

  RowIndex& Index() { return index_; }
  MemoryBudget& Budget() { return budget_; }

  // Orders the input by the request's keys into the row index (with no keys, the index lists
  // the rows as written). The other data file's rows are given up to hold sort runs when the
  // keys do not fit in memory, so call this when only the input is still needed.
  [[nodiscard]] SortStatus SortResultSet(const SortRequest& request);

  // Entry p of the row index; nothing when there is none.
  std::optional<IndexEntry> ReadIndexEntry(std::uint32_t position);
  // The input row at sorted position p, copied into buffer; false when there is none.
  bool ReadResultRow(std::uint32_t position, std::span<std::byte> buffer);
  // The same without a copy: valid until the next read of the result or of the input.
  const std::byte* ResultRowAt(std::uint32_t position);

  // The record-number file: StartRecordNumbers(tables) before the scan, one WriteRecordNumbers
  // per scan row, ReadRecordNumbers(r) to rebuild row r. Read fails (false) past the end.
  void StartRecordNumbers(std::size_t tables);
  void WriteRecordNumbers(std::span<const RecordLocator> locators);
  bool ReadRecordNumbers(std::uint32_t row, std::span<RecordLocator> locators);
  ResultFile& RecordNumbers() { return recordNumbers_; }

  // The 1-based position of the row holding the bookmark among the first resultRows
  // positions, or 0 when no row holds it. Bookmarks grow with position, so the search runs
  // down from the bookmark's own position and stops at the first smaller bookmark.
  std::uint32_t FindBookmark(std::uint32_t bookmark, std::uint32_t resultRows);

 private:
  // How many positions on AskAheadForRow asks for a row: enough to cover a wait on memory.
  static constexpr std::uint32_t kRowsAhead = 16;
  void AskAheadForRow(std::uint32_t position);

  MemoryBudget budget_;
  ResultFile first_;
  ResultFile second_;
  ResultFile recordNumbers_;
  RowIndex index_;
  DataFileId input_ = DataFileId::First;
  DataFileId output_ = DataFileId::First;
};

}  // namespace corvant
