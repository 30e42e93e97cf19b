/*
 * Groups rows by hashed keys, numbering the groups in the order their first rows arrive. A row's
 * hash picks a slot, linear probing walks on from there, and the slot leads to a group number that
 * indexes both hashes_ and the entries, where state and first row lie together. FindOrAdd looks
 * the row up first and grows the table only for a new group, charging the growth to the row
 * budget; the destructor returns that charge. CanHash has to accept the keys beforehand, because
 * HashKeys does not check for tolerance types.
 */
#include "results/group_table.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "catalog/sql_types.h"
#include "results/result_row.h"

namespace corvant {
namespace {

constexpr std::uint64_t kMultiplier = 0x100000001B3ull;  // FNV-1a's prime
constexpr std::uint64_t kNullMark = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kFirstCapacity = 16;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * kMultiplier; }

// Spreads the bits, so that the low bits that choose a slot depend on all of them.
std::uint64_t Finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// The types CompareValues compares by a tolerance.
bool ComparedWithTolerance(const SortKey& key) {
  switch (key.sqlType) {
    case kSqlFloat:
    case kSqlReal:
    case kSqlDouble:
    case kSqlTimestamp: return true;
    // A time of 8 bytes or more is compared by tolerance; a shorter one is hashed as a 4-byte
    // number.
    case kSqlTime: return key.length >= 8;
    default: return false;
  }
}

std::uint64_t LittleEndian(const std::byte* at, std::size_t width) {
  std::uint64_t v = 0;
  // The upper bytes stay zero, so on a little-endian machine the bytes 05 01 with width 2 give
  // 261. The width must not exceed 8.
  std::memcpy(&v, at, width);
  return v;
}

}  // namespace

// The entry length is rounded up to a multiple of 8: a state of 12 bytes and a row of 21 make 33,
// stored in 40.
GroupTable::GroupTable(std::span<const SortKey> keys, std::uint32_t rowLength, std::uint32_t stateLength,
                       MemoryBudget& budget)
    : keys_(keys.begin(), keys.end()),
      rowLength_(rowLength),
      stateLength_(stateLength),
      entryLength_((std::size_t{stateLength} + rowLength + 7) / 8 * 8),
      budget_(budget) {}

GroupTable::~GroupTable() { budget_.ReleaseRows(reserved_); }

bool GroupTable::CanHash(std::span<const SortKey> keys) {
  return std::none_of(keys.begin(), keys.end(), ComparedWithTolerance);
}

// Follows CompareValues key by key: the same bytes, read the same way, make the same hash.
std::uint64_t GroupTable::HashKeys(std::span<const SortKey> keys, const std::byte* row) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const SortKey& key : keys) {
    const std::uint32_t indicator = LoadU32(row + key.indicatorOffset);
    const std::byte* value = row + key.valueOffset;
    // The value bytes of a NULL are skipped, so whatever lies there cannot give two NULL keys
    // different hashes.
    if (indicator == kNullIndicator) {
      h = Mix(h, kNullMark);
      continue;
    }
    switch (key.sqlType) {
      case kSqlTinyInt: h = Mix(h, LittleEndian(value, 1)); break;
      case kSqlSmallInt:
      case kSqlDate: h = Mix(h, LittleEndian(value, 2)); break;
      case kSqlInteger:
      case kSqlTime: h = Mix(h, LittleEndian(value, 4)); break;
      case kSqlChar:
      case kSqlVarChar: {
        // Up to the indicator, the maximum length or the NUL; A-Z as a-z.
        const std::size_t length = std::min<std::size_t>(indicator, key.length);
        std::size_t i = 0;
        for (; i < length; ++i) {
          auto c = std::to_integer<unsigned char>(value[i]);
          if (c == 0) break;
          if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
          h = Mix(h, c);
        }
        // The number of characters used marks where a text ends: without it the key pairs "ab",
        // "c" and "a", "bc" would feed the same sequence into the hash.
        h = Mix(h, i);
        break;
      }
      default:
        for (std::size_t i = 0; i < key.length; ++i) h = Mix(h, std::to_integer<unsigned char>(value[i]));
        break;
    }
  }
  return Finish(h);
}

bool GroupTable::Grow() {
  const std::size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
  const std::size_t slots = capacity * 2;  // at most half full
  // With entries of 40 bytes, the first 16 groups need 16 × 48 + 32 × 4 = 896 bytes.
  const std::size_t bytes = capacity * (entryLength_ + sizeof(std::uint64_t)) + slots * sizeof(std::uint32_t);
  // Only the increase is reserved. If an allocation below throws, reserved_ already covers this
  // size, so another attempt does not charge it twice.
  if (bytes > reserved_) {
    if (!budget_.TryReserveRows(bytes - reserved_)) return false;
    reserved_ = bytes;
  }
  storage_.resize(capacity * entryLength_ / sizeof(std::uint64_t));
  entries_ = reinterpret_cast<std::byte*>(storage_.data());
  hashes_.reserve(capacity);
  slots_.assign(slots, 0);
  // Capacities start at 16 and double, so the slot count is a power of two and the mask can stand
  // in for a remainder.
  const std::size_t mask = slots - 1;
  for (std::uint32_t g = 0; g < count_; ++g) {
    // Slots depend on the table's size, so every group is placed anew. The stored hashes suffice,
    // and no keys are compared because the groups are already distinct.
    std::size_t i = hashes_[g] & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = g + 1;
  }
  capacity_ = capacity;
  return true;
}

std::byte* GroupTable::Lookup(const std::byte* row, std::uint64_t h) {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  // The probe ends because at least half the slots are empty. Groups are never removed, so an
  // empty slot proves that the key is absent.
  for (std::size_t i = h & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const std::uint32_t g = slots_[i] - 1;
    // Cheapest test first: the hash rules out most other groups, and the full comparison is left
    // for equal keys with different bytes, such as "Abc" and "ABC".
    if (hashes_[g] == h && (SameKeyBytes(FirstRow(g), row) || CompareKeys(keys_, FirstRow(g), row) == 0)) {
      return State(g);
    }
  }
  return nullptr;
}

// Keys whose bytes and indicators are the same are equal keys whatever their type: the usual
// case of a row of a group spelled as its first row, settled without comparing values.
bool GroupTable::SameKeyBytes(const std::byte* a, const std::byte* b) const {
  for (const SortKey& key : keys_) {
    if (std::memcmp(a + key.indicatorOffset, b + key.indicatorOffset, 4) != 0) return false;
    if (std::memcmp(a + key.valueOffset, b + key.valueOffset, key.length) != 0) return false;
  }
  return true;
}

std::byte* GroupTable::Find(const std::byte* row) { return Lookup(row, HashKeys(keys_, row)); }

std::byte* GroupTable::FindOrAdd(const std::byte* row, const std::byte* initialState) {
  const std::uint64_t h = HashKeys(keys_, row);
  if (std::byte* state = Lookup(row, h)) return state;
  if (count_ == capacity_ && !Grow()) return nullptr;
  // Grow may have replaced the slots, so the mask and the position are worked out only after it.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  const std::uint32_t g = count_++;
  slots_[i] = g + 1;
  hashes_.push_back(h);
  std::byte* entry = Entry(g);
  std::memcpy(entry, initialState, stateLength_);
  std::memcpy(entry + stateLength_, row, rowLength_);
  return entry;
}

std::vector<std::uint32_t> GroupTable::InKeyOrder() const {
  std::vector<std::uint32_t> order(count_);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [this](std::uint32_t a, std::uint32_t b) { return CompareKeys(keys_, FirstRow(a), FirstRow(b)) < 0; });
  return order;
}

}  // namespace corvant
