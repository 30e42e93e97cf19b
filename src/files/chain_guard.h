// Guards a walk along records linked by record number against damaged links. A chain may
// point back into itself (a split whose next split is itself, two usages naming each other):
// the walk must stop at the first record it would visit a second time, so that every record
// of the chain is given once and the records before the repeat still stand. A scan through a
// damaged index uses it the same way, to give no record twice.
//
// Exact, and cheap for the walks that matter: the first records are kept in a small array
// searched linearly (most chains are a handful of splits or items), longer walks move to a
// flat hash table, and a walk longer than a few thousand records to one bit per record (up to
// the highest record met). The guard also ends a walk after as many steps as the file has
// records.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvant {

class ChainGuard {
 public:
  // Records of the file the walk runs through; kNoLimit when no count bounds it.
  static constexpr std::uint32_t kNoLimit = UINT32_MAX;

  // `recordCount` is the number of records of the file the chain runs through.
  explicit ChainGuard(std::uint32_t recordCount = 0) : limit_(recordCount) {}

  // Starts a new chain of a file of `recordCount` records, forgetting the old one.
  void Reset(std::uint32_t recordCount) {
    limit_ = recordCount;
    steps_ = 0;
    hashed_.clear();  // (their memory stays for the next walk)
    bits_.clear();
  }

  // True when `record` may be visited: it is on the file (1 to the record count) and has not
  // been visited on this chain. False means the walk ends before this record (or, for a
  // scan, passes over it).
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
      if (hashed_.empty()) {
        hashed_.assign(kTableSlots, 0);
        for (const std::uint32_t seen : inline_) Insert(seen);
      }
      if (!Insert(record)) return false;
      ++steps_;
      return true;
    }
    // Long enough that one bit per record costs less than the table.
    for (const std::uint32_t seen : hashed_) {
      if (seen != 0) SetBit(seen);
    }
    hashed_.clear();
    return Mark(record);
  }

  // Right after Reset: the records 1 ... count have been visited, in turn (a scan that read
  // them in record order and goes on along its index).
  void VisitedFirst(std::uint32_t count) {
    if (count <= kInline) {
      for (std::uint32_t r = 1; r <= count; ++r) inline_[r - 1] = r;
    } else {
      // Bits 1 ... count: whole words, then the low bits of the last one up to bit count.
      const std::uint32_t top = count % 64;
      bits_.assign(count / 64 + 1, ~std::uint64_t{0});
      bits_.back() = top == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (top + 1)) - 1;
      bits_[0] &= ~std::uint64_t{1};  // record 0 is never visited
    }
    steps_ = count;
  }

  // Records visited on this chain.
  std::uint32_t Steps() const { return steps_; }

 private:
  static constexpr std::uint32_t kInline = 16;
  static constexpr std::uint32_t kHashed = 4096;
  static constexpr std::size_t kTableSlots = 2 * kHashed;  // a power of two, never more than half full

  // False when the record is in the table already.
  bool Insert(std::uint32_t record) {
    std::size_t slot = (record * 2654435761u) & (kTableSlots - 1);
    while (hashed_[slot] != 0) {
      if (hashed_[slot] == record) return false;
      slot = (slot + 1) & (kTableSlots - 1);
    }
    hashed_[slot] = record;
    return true;
  }

  void SetBit(std::uint32_t record) {
    const std::size_t word = record >> 6;
    if (word >= bits_.size()) bits_.resize(word + 1 + bits_.size() / 2, 0);
    bits_[word] |= std::uint64_t{1} << (record & 63);
  }

  bool Mark(std::uint32_t record) {
    const std::size_t word = record >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (record & 63);
    if (word < bits_.size() && (bits_[word] & bit) != 0) return false;
    SetBit(record);
    ++steps_;
    return true;
  }

  std::uint32_t limit_ = 0;
  std::uint32_t steps_ = 0;
  std::array<std::uint32_t, kInline> inline_{};
  std::vector<std::uint32_t> hashed_;  // open addressing; 0 is an empty slot
  std::vector<std::uint64_t> bits_;
};

}  // namespace corvant
