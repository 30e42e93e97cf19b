// A key image: a row's sort keys copied into a compact record behind its row number,
//   [u32 row number][key values …][one u32 indicator per key],
// so sorting touches only the bytes the keys need. The same comparison as on whole rows
// applies to images through keys re-pointed at the image's offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "exec/result_row.h"
#include "exec/sort_compare.h"

namespace corvant {

class KeyImageLayout {
 public:
  explicit KeyImageLayout(std::span<const SortKey> rowKeys) : rowKeys_(rowKeys.begin(), rowKeys.end()) {
    std::uint32_t offset = 4;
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
    stride_ = offset;
  }

  std::size_t Stride() const { return stride_; }
  std::span<const SortKey> ImageKeys() const { return imageKeys_; }

  void Build(const std::byte* row, std::uint32_t rowNumber, std::byte* image) const {
    StoreU32(image, rowNumber);
    for (std::size_t k = 0; k < rowKeys_.size(); ++k) {
      const SortKey& from = rowKeys_[k];
      const SortKey& to = imageKeys_[k];
      std::memcpy(image + to.valueOffset, row + from.valueOffset, from.length);
      std::memcpy(image + to.indicatorOffset, row + from.indicatorOffset, 4);
    }
  }

  static std::uint32_t RowNumber(const std::byte* image) { return LoadU32(image); }

  int Compare(const std::byte* a, const std::byte* b) const { return CompareKeys(imageKeys_, a, b); }

 private:
  std::vector<SortKey> rowKeys_;
  std::vector<SortKey> imageKeys_;
  std::size_t stride_ = 4;
};

}  // namespace corvant
