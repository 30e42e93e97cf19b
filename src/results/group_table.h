// The groups of a grouping pass, found by their key values in a hash table while the scan
// runs, so that only the groups are sorted and never the rows.
//
// Each group keeps the first row that fell into it (the row whose values the group shows)
// and a state of fixed length that the caller accumulates into. Keys are equal exactly when
// CompareKeys finds them equal: texts without regard to the case of A–Z and up to their NUL,
// integers, dates and times as numbers, NULL equal to NULL, other types by their bytes.
// Doubles, floats and timestamps are equal within a tolerance, which no hash can respect, so
// keys of those types cannot be hashed (CanHash) and their grouping sorts the rows instead.
//
// The table draws on the statement's memory budget for result rows; when the budget has no
// room for another group, FindOrAdd finds only the groups already there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "results/result_memory_budget.h"
#include "results/sort_compare.h"

namespace corvant {

class GroupTable {
 public:
  // Groups of rows of rowLength bytes, keyed by keys (which CanHash accepts), each with
  // stateLength bytes of state, aligned to 8 bytes.
  GroupTable(std::span<const SortKey> keys, std::uint32_t rowLength, std::uint32_t stateLength, MemoryBudget& budget);
  GroupTable(const GroupTable&) = delete;
  GroupTable& operator=(const GroupTable&) = delete;
  ~GroupTable();

  // Whether every key is of a type whose equality a hash can follow.
  static bool CanHash(std::span<const SortKey> keys);

  // The state of the group of the row's keys. A row of no group yet starts one, with a copy
  // of the row and initialState (stateLength bytes) as its state, when the budget allows;
  // nullptr when it does not. The pointer stays valid until the next FindOrAdd.
  std::byte* FindOrAdd(const std::byte* row, const std::byte* initialState);
  // The state of the row's group; nullptr when the row has none.
  std::byte* Find(const std::byte* row);

  std::uint32_t Count() const { return count_; }
  const std::byte* FirstRow(std::uint32_t group) const { return Entry(group) + stateLength_; }
  std::byte* State(std::uint32_t group) { return Entry(group); }

  // The groups in the order of their keys (no two groups have equal keys).
  std::vector<std::uint32_t> InKeyOrder() const;

  // The hash of a row's keys; rows whose keys CompareKeys finds equal hash alike.
  static std::uint64_t HashKeys(std::span<const SortKey> keys, const std::byte* row);

 private:
  // Group g: its state, then its first row.
  std::byte* Entry(std::uint32_t g) { return entries_ + g * entryLength_; }
  const std::byte* Entry(std::uint32_t g) const { return entries_ + g * entryLength_; }
  std::byte* Lookup(const std::byte* row, std::uint64_t hash);
  bool SameKeyBytes(const std::byte* a, const std::byte* b) const;
  bool Grow();

  std::vector<SortKey> keys_;
  std::uint32_t rowLength_;
  std::size_t stateLength_;
  std::size_t entryLength_;  // a multiple of 8, so that every state is aligned
  MemoryBudget& budget_;
  std::size_t reserved_ = 0;

  std::vector<std::uint64_t> storage_;  // the entries, aligned
  std::byte* entries_ = nullptr;
  std::vector<std::uint64_t> hashes_;  // the hash of group g's keys
  std::vector<std::uint32_t> slots_;   // open addressing: 0 empty, else group + 1
  std::uint32_t count_ = 0;
  std::size_t capacity_ = 0;           // groups the entries have room for
};

}  // namespace corvant
