// A key image: a row's sort keys copied into a compact record behind its row number,
//   [u64 prefix][u32 row number][key values …][one u32 indicator per key][the row, if carried],
// so sorting touches only the bytes the keys need. A sort of rows that live on disk carries
// each whole row in its image, so that the merge writes the rows out in their new order. The same comparison as on whole rows
// applies to images through keys re-pointed at the image's offsets.
//
// The prefix orders images by the start of their first key as one unsigned number: when two
// prefixes are more than 1 apart they decide, otherwise the keys are compared in full. Texts
// give their first eight characters, integers and dates their value, doubles their place on
// a grid of 1 × 10⁻⁷, twenty times the tolerance within which doubles are equal: two doubles
// whose places are more than one step apart are surely unequal, rounding included.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "catalog/sql_types.h"
#include "results/result_row.h"
#include "results/sort_compare.h"

namespace corvant {

class KeyImageLayout {
 public:
  // carriedRowLength: bytes of the whole row to carry behind the keys (0: none).
  explicit KeyImageLayout(std::span<const SortKey> rowKeys, std::uint32_t carriedRowLength = 0)
      : rowKeys_(rowKeys.begin(), rowKeys.end()), carried_(carriedRowLength) {
    std::uint32_t offset = kKeysOffset;
    for (const SortKey& key : rowKeys_) {
      SortKey image = key;
      image.valueOffset = offset;
      offset += key.length;
      imageKeys_.push_back(image);
    }
    for (SortKey& image : imageKeys_) {
      image.indicatorOffset = offset;
      offset += 4;
    }
    rowOffset_ = offset;
    stride_ = offset + carried_;
  }

  std::size_t Stride() const { return stride_; }
  std::span<const SortKey> ImageKeys() const { return imageKeys_; }

  // skip: leading characters of the first key that every row shares (see Prefix).
  void Build(const std::byte* row, std::uint32_t rowNumber, std::byte* image, std::size_t skip = 0) const {
    const std::uint64_t prefix = rowKeys_.empty() ? 0 : Prefix(rowKeys_.front(), row, skip);
    std::memcpy(image, &prefix, sizeof prefix);
    StoreU32(image + kRowNumberOffset, rowNumber);
    for (std::size_t k = 0; k < rowKeys_.size(); ++k) {
      const SortKey& from = rowKeys_[k];
      const SortKey& to = imageKeys_[k];
      std::memcpy(image + to.valueOffset, row + from.valueOffset, from.length);
      std::memcpy(image + to.indicatorOffset, row + from.indicatorOffset, 4);
    }
    if (carried_ > 0) std::memcpy(image + rowOffset_, row, carried_);
  }

  bool CarriesRows() const { return carried_ > 0; }
  const std::byte* CarriedRow(const std::byte* image) const { return image + rowOffset_; }

  static std::uint32_t RowNumber(const std::byte* image) { return LoadU32(image + kRowNumberOffset); }
  static std::uint64_t PrefixOf(const std::byte* image) { return Load<std::uint64_t>(image); }

  // -1 or 1 when the prefixes decide, 0 when the keys must be compared.
  static int ComparePrefixes(std::uint64_t a, std::uint64_t b) {
    if (a > b) return a - b > 1 ? 1 : 0;
    return b - a > 1 ? -1 : 0;
  }

  int Compare(const std::byte* a, const std::byte* b) const {
    const int c = ComparePrefixes(PrefixOf(a), PrefixOf(b));
    return c != 0 ? c : CompareKeys(imageKeys_, a, b);
  }

  // The prefix of a key's value in a row. NULL is 0, below every value; a descending key
  // inverts the number. skip leaves out the first bytes of a text, for rows that are known
  // to share them.
  static std::uint64_t Prefix(const SortKey& key, const std::byte* row, std::size_t skip = 0) {
    const std::uint32_t indicator = LoadU32(row + key.indicatorOffset);
    const std::uint64_t p = indicator == kNullIndicator ? 0 : ValuePrefix(key, row + key.valueOffset, indicator, skip);
    return key.descending ? ~p : p;
  }

  // The first key of the rows, for a caller that looks for a common text beginning.
  const SortKey* FirstTextKey() const {
    if (rowKeys_.empty() || !IsText(rowKeys_.front().sqlType)) return nullptr;
    return &rowKeys_.front();
  }

  // How many leading characters (compared without regard to case) the key's text in row has
  // in common with reference, at most limit. A NULL value has nothing to say and keeps limit.
  static std::size_t CommonText(const SortKey& key, const std::byte* row, const std::byte* reference,
                                std::size_t limit) {
    if (LoadU32(row + key.indicatorOffset) == kNullIndicator) return limit;
    const std::size_t length = std::min<std::size_t>(TextLength(key, row), limit);
    const std::byte* a = row + key.valueOffset;
    const std::byte* b = reference + key.valueOffset;
    std::size_t i = 0;
    while (i < length && a[i] != std::byte{0} && Fold(a[i]) == Fold(b[i])) ++i;
    return i;
  }

  static std::size_t TextLength(const SortKey& key, const std::byte* row) {
    return std::min<std::size_t>(LoadU32(row + key.indicatorOffset), key.length);
  }

 private:
  static constexpr std::uint32_t kRowNumberOffset = 8;
  static constexpr std::uint32_t kKeysOffset = 12;

  template <typename T>
  static T Load(const std::byte* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }

  // Values map to 1 and up, except texts, whose empty value shares 0 with NULL (a tie that the
  // full comparison settles).
  static bool IsText(std::int16_t sqlType) { return sqlType == kSqlChar || sqlType == kSqlVarChar; }
  static unsigned char Fold(std::byte b) {
    const auto c = static_cast<unsigned char>(b);
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
  }

  static std::uint64_t ValuePrefix(const SortKey& key, const std::byte* v, std::uint32_t indicator, std::size_t skip) {
    switch (key.sqlType) {
      case kSqlChar:
      case kSqlVarChar: {  // up to eight characters, letters folded to lower case, big-endian
        const std::size_t end = std::min<std::size_t>(indicator, key.length);
        const std::size_t length = end > skip ? std::min<std::size_t>(end - skip, 8) : 0;
        std::uint64_t p = 0;
        std::size_t i = 0;
        for (; i < length; ++i) {
          const unsigned char c = Fold(v[skip + i]);
          if (c == 0) break;
          p = (p << 8) | c;
        }
        return i == 0 ? 0 : p << (8 * (8 - i));
      }
      case kSqlTinyInt: return std::uint64_t{static_cast<std::uint8_t>(Load<std::uint8_t>(v) ^ 0x80u)} + 1;
      case kSqlSmallInt: return std::uint64_t{static_cast<std::uint16_t>(Load<std::uint16_t>(v) ^ 0x8000u)} + 1;
      case kSqlInteger: return std::uint64_t{Load<std::uint32_t>(v) ^ 0x80000000u} + 1;
      case kSqlDate: return std::uint64_t{Load<std::uint16_t>(v)} + 1;
      case kSqlFloat:
      case kSqlReal: return DoublePrefix(Load<float>(v));
      case kSqlDouble:
      case kSqlTimestamp: return DoublePrefix(Load<double>(v));
      default: return 0;
    }
  }

  // Values beyond the grid's range (±4 × 10¹¹) and NaN share its end places, where the full
  // comparison decides.
  static std::uint64_t DoublePrefix(double x) {
    constexpr double kStep = 1e-7;
    constexpr double kLimit = 4.0e18;  // places within ±4 × 10¹⁸ fit in 63 bits
    const double place = x / kStep;
    std::int64_t q;
    if (!(place > -kLimit)) {
      q = place != place ? static_cast<std::int64_t>(kLimit) : -static_cast<std::int64_t>(kLimit);
    } else if (place >= kLimit) {
      q = static_cast<std::int64_t>(kLimit);
    } else {
      q = static_cast<std::int64_t>(std::floor(place));
    }
    return static_cast<std::uint64_t>(q + static_cast<std::int64_t>(kLimit)) + 2;  // 2 and up: clear of NULL
  }

  std::vector<SortKey> rowKeys_;
  std::vector<SortKey> imageKeys_;
  std::uint32_t carried_ = 0;
  std::uint32_t rowOffset_ = kKeysOffset;
  std::size_t stride_ = kKeysOffset;
};

}  // namespace corvant
