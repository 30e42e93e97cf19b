/*
 * Turns column maximum lengths into byte offsets, then writes values and NULLs at those offsets in
 * a caller's row. Both writers fill the column's whole width and its indicator, so nothing from an
 * earlier row stays behind.
 */
#include "results/result_row.h"

#include <algorithm>

#include "diag/error.h"

namespace corvant {

ResultRowLayout::ResultRowLayout(std::span<const std::uint16_t> maxLengths)
    : lengths_(maxLengths.begin(), maxLengths.end()) {
  offsets_.reserve(lengths_.size());
  // Summed in 64 bits so the size check sees the true total: lengths 10, 4 and 8 give offsets 0,
  // 10 and 14.
  std::uint64_t offset = 0;
  for (std::uint16_t length : lengths_) {
    offsets_.push_back(static_cast<std::uint32_t>(offset));
    offset += length;
  }
  // 65535 columns of 65535 bytes still fit in 32 bits; anything larger is not a row.
  if (offset + 4 * std::uint64_t{lengths_.size()} > 0xFFFFFFFFu) Fail(DiagCode::OutOfMemory);
  dataLength_ = static_cast<std::uint32_t>(offset);
}

void StoreValue(std::byte* row, const ResultRowLayout& layout, std::size_t column, std::span<const std::byte> value) {
  const std::size_t max = layout.MaxLength(column);
  const std::size_t n = std::min(max, value.size());
  std::byte* at = row + layout.ValueOffset(column);
  // An empty span may carry a null pointer, which memcpy must not be given.
  if (n > 0) std::memcpy(at, value.data(), n);
  if (n < max) std::memset(at + n, 0, max - n);
  StoreU32(row + layout.IndicatorOffset(column), static_cast<std::uint32_t>(n));
}

void StoreNull(std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  std::memset(row + layout.ValueOffset(column), 0, layout.MaxLength(column));
  StoreU32(row + layout.IndicatorOffset(column), kNullIndicator);
}

}  // namespace corvant
