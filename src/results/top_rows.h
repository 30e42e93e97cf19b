// The first n rows a sort would give, kept while the rows are produced instead of sorting
// them all: a heap of the n best rows so far by their keys, a tie going to the row produced
// first, as the stable sort has it. The rows kept then come out in the order they were
// produced, so that sorting them gives exactly the first n rows of the whole sort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "results/result_file.h"
#include "results/result_memory_budget.h"
#include "results/sort_compare.h"

namespace corvant {

class TopRows {
 public:
  // Room for n rows of rowLength bytes, taken from the budget's share for rows; Holding()
  // is false when the budget has not that much room.
  TopRows(std::span<const SortKey> keys, std::uint32_t rowLength, std::uint32_t n, MemoryBudget& budget);
  TopRows(const TopRows&) = delete;
  TopRows& operator=(const TopRows&) = delete;
  ~TopRows();

  bool Holding() const { return held_ != 0; }

  // The next row produced: kept when it is among the n best so far.
  void Offer(const std::byte* row);

  // The row a later one has to sort before to be kept: the last of the n kept; nullptr while
  // fewer than n are kept.
  const std::byte* Last() const { return heap_.size() < n_ ? nullptr : RowOf(heap_.front()); }
  std::span<const SortKey> Keys() const { return keys_; }

  // Appends the rows kept to the file, in the order they were offered.
  void WriteInOfferOrder(ResultFile& out) const;

 private:
  const std::byte* RowOf(std::uint32_t slot) const { return rows_.data() + std::size_t{slot} * rowLength_; }
  // Whether slot a's row sorts after slot b's (the heap keeps the row that sorts last on top).
  bool SortsAfter(std::uint32_t a, std::uint32_t b) const;

  std::vector<SortKey> keys_;
  std::uint32_t rowLength_;
  std::uint32_t n_;
  MemoryBudget& budget_;
  std::size_t held_ = 0;
  std::vector<std::byte> rows_;          // slot s: a kept row
  std::vector<std::uint32_t> offered_;   // slot s: when its row was offered
  std::vector<std::uint32_t> heap_;      // slots, the one whose row sorts last first
  std::uint32_t offers_ = 0;
};

}  // namespace corvant
