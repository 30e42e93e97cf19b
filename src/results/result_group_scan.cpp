/*
 * Walks a result in index order and marks where the keys change, holding a copy of each group's
 * first row to compare the following rows with.
 */
#include "results/result_group_scan.h"

#include <cstring>

#include "diag/error.h"

namespace corvant {

GroupScan::GroupScan(ResultStore& store, std::span<const SortKey> keys)
    : store_(store), keys_(keys.begin(), keys.end()) {}

bool GroupScan::Next(std::span<std::byte> row, bool& startsGroup) {
  const std::uint32_t length = store_.Input().RowLength();
  if (position_ >= store_.Index().Count() || row.size() < length) return false;
  if (position_ == 0 && !KeysFitRow(keys_, length)) Fail(DiagCode::GeneralError);
  const std::byte* current = store_.ResultRowAt(position_);
  if (current == nullptr) return false;
  // At position 0 groupFirst_ is still empty, so the comparison must be skipped.
  startsGroup = position_ == 0 || CompareKeys(keys_, groupFirst_.data(), current) != 0;
  if (startsGroup) groupFirst_.assign(current, current + length);
  if (length > 0) std::memcpy(row.data(), current, length);
  ++position_;
  return true;
}

}  // namespace corvant
