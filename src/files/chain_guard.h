// Guards a walk along records linked by record number against damaged links. A chain may
// point back into itself (a split whose next split is itself, two usages naming each other):
// the walk must stop at the first record it would visit a second time, so that every record
// of the chain is given once and the records before the repeat still stand.
//
// Exact, and cheap for the chains that matter: the first records are kept in a small array
// searched linearly (most chains are a handful of splits or items), longer chains move to a
// hash set, and a chain longer than a few thousand records to one bit per record of the file.
// The guard also ends a walk after as many steps as the file has records.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace corvant {

class ChainGuard {
 public:
  // `recordCount` is the number of records of the file the chain runs through.
  explicit ChainGuard(std::uint32_t recordCount = 0) : limit_(recordCount) {}

  // Starts a new chain of a file of `recordCount` records, forgetting the old one.
  void Reset(std::uint32_t recordCount) {
    limit_ = recordCount;
    steps_ = 0;
    hashed_.clear();
    bits_.clear();
  }

  // True when `record` may be visited: it is on the file (1 to the record count) and has not
  // been visited on this chain. False means the walk ends before this record.
  bool Visit(std::uint32_t record) {
    if (record == 0 || record > limit_ || steps_ >= limit_) return false;
    if (steps_ < kInline) {
      const auto end = inline_.begin() + steps_;
      if (std::find(inline_.begin(), end, record) != end) return false;
      inline_[steps_++] = record;
      return true;
    }
    if (!bits_.empty()) return Mark(record);
    if (steps_ < kHashed) {
      if (hashed_.empty()) hashed_.insert(inline_.begin(), inline_.end());
      if (!hashed_.insert(record).second) return false;
      ++steps_;
      return true;
    }
    // Long enough that one bit per record of the file costs less than the hash set.
    bits_.assign((static_cast<std::size_t>(limit_) >> 6) + 1, 0);
    for (const std::uint32_t seen : hashed_) SetBit(seen);
    hashed_.clear();
    return Mark(record);
  }

  // Records visited on this chain.
  std::uint32_t Steps() const { return steps_; }

 private:
  static constexpr std::uint32_t kInline = 16;
  static constexpr std::uint32_t kHashed = 4096;

  void SetBit(std::uint32_t record) { bits_[record >> 6] |= std::uint64_t{1} << (record & 63); }

  bool Mark(std::uint32_t record) {
    std::uint64_t& word = bits_[record >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (record & 63);
    if (word & bit) return false;
    word |= bit;
    ++steps_;
    return true;
  }

  std::uint32_t limit_ = 0;
  std::uint32_t steps_ = 0;
  std::array<std::uint32_t, kInline> inline_{};
  std::unordered_set<std::uint32_t> hashed_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace corvant
