// The layout of a result row: every column's value at its offset in the data area (each
// column taking its full maximum length, in column order), then one 32-bit length indicator
// per column, 0xFFFFFFFF meaning NULL. Rows of one file all have the same length, so row r
// of a file lies at r × row length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace corvant {

inline constexpr std::uint32_t kNullIndicator = 0xFFFFFFFF;

class ResultRowLayout {
 public:
  ResultRowLayout() = default;
  // One maximum length per column, in column order.
  explicit ResultRowLayout(std::span<const std::uint16_t> maxLengths);

  std::size_t ColumnCount() const { return lengths_.size(); }
  std::uint16_t MaxLength(std::size_t column) const { return lengths_[column]; }
  std::uint32_t ValueOffset(std::size_t column) const { return offsets_[column]; }
  std::uint32_t IndicatorOffset(std::size_t column) const {
    return dataLength_ + 4 * static_cast<std::uint32_t>(column);
  }
  std::uint32_t DataLength() const { return dataLength_; }
  std::uint32_t RowLength() const { return dataLength_ + 4 * static_cast<std::uint32_t>(lengths_.size()); }

 private:
  std::vector<std::uint16_t> lengths_;
  std::vector<std::uint32_t> offsets_;
  std::uint32_t dataLength_ = 0;
};

// Indicators are stored in the machine's byte order at any byte offset.
inline std::uint32_t LoadU32(const std::byte* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
inline void StoreU32(std::byte* at, std::uint32_t v) { std::memcpy(at, &v, sizeof v); }

inline std::uint32_t ReadIndicator(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  return LoadU32(row + layout.IndicatorOffset(column));
}
inline bool IsNullValue(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  return ReadIndicator(row, layout, column) == kNullIndicator;
}

// Copies a value into its column (cut to the column's maximum length) and sets its indicator
// to the length copied; the rest of the column's bytes become zero.
void StoreValue(std::byte* row, const ResultRowLayout& layout, std::size_t column, std::span<const std::byte> value);
// Marks the column NULL; its value bytes become zero so rows compare and store alike.
void StoreNull(std::byte* row, const ResultRowLayout& layout, std::size_t column);

}  // namespace corvant
