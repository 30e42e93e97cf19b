// The second pass over a sorted result: reads the input rows in index order and tells where
// each group of rows with equal keys begins. A row starts a new group when its keys differ
// from those of the group's first row, compared as the sort compared them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "results/result_store.h"
#include "results/sort_compare.h"

namespace corvant {

class GroupScan {
 public:
  GroupScan(ResultStore& store, std::span<const SortKey> keys);

  // The next row in sorted order, copied into row (at least the input's row length);
  // startsGroup is true for the first row and for every row that begins a new group.
  // False after the last row or when a row cannot be read.
  bool Next(std::span<std::byte> row, bool& startsGroup);

  // The first row of the current group.
  std::span<const std::byte> GroupFirstRow() const { return groupFirst_; }

 private:
  ResultStore& store_;
  std::vector<SortKey> keys_;
  std::vector<std::byte> groupFirst_;
  std::uint32_t position_ = 0;
};

}  // namespace corvant
