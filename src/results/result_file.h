// A data result file: fixed-length rows appended by one pass and read back by row number.
//
// Rows are kept in memory while the statement's memory budget allows and go to the file on
// disk beyond that: rows 0 … m − 1 in memory chunks, rows m … n − 1 in the file at
// (r − m) × row length. Reading row r is a chunk look-up or one positioned read, with a
// read-ahead block when rows are read in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "results/result_memory_budget.h"
#include "results/spill_file.h"

namespace corvant {

class ResultFile {
 public:
  // The rows that do not fit in memory go to file (null: none can, and spilling fails).
  ResultFile(const platform::TempFile* file, MemoryBudget& budget);
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;
  ~ResultFile();

  const platform::TempFile* file() const { return file_; }

  // Starts a new set of rows of rowLength bytes (0 is allowed: rows are then only counted).
  // Earlier rows are dropped.
  void StartRows(std::uint32_t rowLength);
  // Appends one whole row of RowLength() bytes. Throws DriverError "Disk full, writing result
  // file" when it cannot be stored, "Cannot open result file" when the file cannot be opened.
  void WriteResultRow(const std::byte* row) { WriteResultRow({row, rowLength_}, {}); }
  // The same for a row given in two pieces (its data area and its indicators, say), which
  // together are RowLength() bytes.
  void WriteResultRow(std::span<const std::byte> head, std::span<const std::byte> tail);
  // Ends the pass: every row written is in place and the file ends after the last one.
  void TruncateResultFile();
  // Drops every row, returns the memory and empties the file on disk.
  void Clear();

  std::uint32_t RowCount() const { return memoryRows_ + spill_.Count(); }
  std::uint32_t RowLength() const { return rowLength_; }
  std::uint32_t RowsInMemory() const { return memoryRows_; }
  bool Spilled() const { return spill_.IsOpen(); }
  std::uint16_t TraceHandle() const { return spill_.TraceHandle(); }

  // Row r, valid until the next call on this file; nullptr when there is no such row or it
  // cannot be read whole.
  const std::byte* RowAt(std::uint32_t r);
  // Copies row r into out (at least RowLength() bytes); false when there is no such row.
  bool ReadRow(std::uint32_t r, std::span<std::byte> out);

  // The file itself, emptied, for a sort's runs; the rows are dropped first.
  ResultFileIo& LendFile();

 private:
  const platform::TempFile* file_;
  MemoryBudget& budget_;

  std::uint32_t rowLength_ = 0;

  // Rows in memory: chunks of rowsPerChunk_ rows, each chunk held against the budget.
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::size_t reservedBytes_ = 0;
  std::uint32_t rowsPerChunk_ = 1;
  std::uint32_t memoryRows_ = 0;  // rows of no length are only counted here

  // Rows past the memory chunks, open once the first row did not fit.
  SpillFile spill_;
};

}  // namespace corvant
