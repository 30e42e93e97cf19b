/*
 * Keeps up to n rows in fixed slots under a heap of slot numbers. Once the slots are full, a new
 * row is compared first with the row on top, and either is dropped or takes over that slot. Offer
 * needs Holding() to be true, since otherwise the slots have no storage.
 */
#include "results/top_rows.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace corvant {

TopRows::TopRows(std::span<const SortKey> keys, std::uint32_t rowLength, std::uint32_t n, MemoryBudget& budget)
    : keys_(keys.begin(), keys.end()), rowLength_(rowLength), n_(n), budget_(budget) {
  // The three numbers per row are its entries in offered_, in heap_ and in the list
  // WriteInOfferOrder builds: 100 rows of 200 bytes reserve 21,200 bytes.
  const std::size_t bytes = std::size_t{n} * (rowLength + 3 * sizeof(std::uint32_t));
  if (n == 0 || !budget_.TryReserveRows(bytes)) return;
  held_ = bytes;
  rows_.resize(std::size_t{n} * rowLength);
  offered_.reserve(n);
  heap_.reserve(n);
}

TopRows::~TopRows() { budget_.ReleaseRows(held_); }

bool TopRows::SortsAfter(std::uint32_t a, std::uint32_t b) const {
  const int c = CompareKeys(keys_, RowOf(a), RowOf(b));
  return c != 0 ? c > 0 : offered_[a] > offered_[b];
}

void TopRows::Offer(const std::byte* row) {
  const std::uint32_t offer = offers_++;
  auto last = [this](std::uint32_t a, std::uint32_t b) { return SortsAfter(b, a); };
  if (heap_.size() < n_) {
    const auto slot = static_cast<std::uint32_t>(heap_.size());
    std::memcpy(rows_.data() + std::size_t{slot} * rowLength_, row, rowLength_);
    offered_.push_back(offer);
    heap_.push_back(slot);
    std::push_heap(heap_.begin(), heap_.end(), last);
    return;
  }
  // A later row takes the place of the last kept one only when it sorts before it: on equal
  // keys the earlier row stays.
  const std::uint32_t worst = heap_.front();
  if (CompareKeys(keys_, row, RowOf(worst)) >= 0) return;
  // The slot leaves the heap before its row is overwritten, because heap comparisons read the rows
  // in place. It ends up at the back, where push_heap expects the new entry.
  std::pop_heap(heap_.begin(), heap_.end(), last);
  std::memcpy(rows_.data() + std::size_t{worst} * rowLength_, row, rowLength_);
  offered_[worst] = offer;
  std::push_heap(heap_.begin(), heap_.end(), last);
}

void TopRows::WriteInOfferOrder(ResultFile& out) const {
  std::vector<std::uint32_t> slots(heap_.size());
  std::iota(slots.begin(), slots.end(), 0u);
  // With n = 2 and ascending keys 5, 3, 4, the 4 takes slot 0 from the 5, so slot 1 is written
  // before slot 0.
  std::sort(slots.begin(), slots.end(), [this](std::uint32_t a, std::uint32_t b) { return offered_[a] < offered_[b]; });
  for (std::uint32_t slot : slots) out.WriteResultRow(RowOf(slot));
}

}  // namespace corvant
