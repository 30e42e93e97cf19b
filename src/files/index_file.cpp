// Searches and steps over index files.
#include "files/index_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/file_trace.h"
#include "files/record_field.h"

namespace corvant {
namespace {

constexpr std::uint32_t kRecordNumberSize = 4;

// An index whose entries cannot even hold a record number has no entries.
bool HasEntries(const DataFile& index) { return index.record_length() > kRecordNumberSize; }

std::size_t KeyLength(const DataFile& index) { return index.record_length() - kRecordNumberSize; }

struct Entry {
  std::span<const std::byte> key;
  std::uint32_t record = 0;
  bool present = false;
};

Entry ReadEntry(DataFile& index, std::uint32_t n) {
  Entry entry;
  const std::span<const std::byte> bytes = ReadRecView(index, n);
  if (bytes.empty()) return entry;
  entry.key = bytes.first(KeyLength(index));
  entry.record = FieldU32(bytes, KeyLength(index));
  entry.present = true;
  return entry;
}

void CopyKey(std::span<const std::byte> from, std::span<std::byte> to) {
  const std::size_t n = std::min(from.size(), to.size());
  if (n != 0) std::memcpy(to.data(), from.data(), n);  // an empty span may have no storage at all
}

// IsIndexEndKey, with the number keys a run steps through most often decided here.
bool IsEndEntry(IndexKeyType type, std::span<const std::byte> key) {
  if (type == IndexKeyType::U32) return FieldU32(key, 0) == 0xFFFFFFFF;
  return IsIndexEndKey(type, key);
}

// An entry is usable when it names a record that can be there.
bool Usable(const Entry& entry, DataFile* data) {
  return entry.record != 0 && (data == nullptr || RecordExists(*data, entry.record));
}

// Walks call their check after this many entries, so that a cancel stops one that passes
// over a long damaged stretch.
constexpr std::uint32_t kCheckEvery = 4096;

void CheckNow(const IndexWalkCheck& check) {
  if (check) check();
}

// A key kept while a walk or search goes on: views of the index last only until its next read.
class KeptKey {
 public:
  KeptKey() = default;
  explicit KeptKey(std::span<const std::byte> key) { Set(key); }
  void Set(std::span<const std::byte> key) {
    size_ = std::min(key.size(), bytes_.size());
    if (size_ != 0) std::memcpy(bytes_.data(), key.data(), size_);
    set_ = true;
  }
  bool set() const { return set_; }
  std::span<const std::byte> view() const { return {bytes_.data(), size_}; }

 private:
  std::array<std::byte, 256> bytes_{};  // index keys are at most a few dozen bytes
  std::size_t size_ = 0;
  bool set_ = false;
};

// A key below the one a walk used last is out of key order: damage, passed over.
bool Below(IndexKeyType type, std::span<const std::byte> key, std::span<const std::byte> floor) {
  if (type == IndexKeyType::U32) return FieldU32(key, 0) < FieldU32(floor, 0);
  return CompareIndexKeys(type, key, floor) < 0;
}

// What a walk stepping through the index does with an entry.
enum class Step { End, PassOver, Give };

// The walk's rule for one entry: an end entry ends it; an entry naming no record of the data
// file (record 0, or one past its `records`) or whose key is below `last` (the key given
// before, empty at first) is passed over; any other is given.
inline Step WalkStep(IndexKeyType type, std::span<const std::byte> key, std::uint32_t record, std::uint32_t records,
                     std::span<const std::byte> last) {
  if (IsEndEntry(type, key)) return Step::End;
  if (record == 0 || record > records || (!last.empty() && Below(type, key, last))) return Step::PassOver;
  return Step::Give;
}

// The first usable entry from `from` on whose key is not below `floor` (when set): an end
// entry or the last entry ends the search, and so does the first key above `equal_to` when
// one is given.
IndexResult SettleForward(DataFile& index, std::uint32_t from, std::uint32_t count,
                          std::span<std::byte> key_out, DataFile* data, const KeptKey& floor,
                          const IndexWalkCheck& check, std::span<const std::byte> equal_to = {}) {
  const IndexKeyType type = index.key_type();
  std::uint32_t walked = 0;
  for (std::uint32_t n = from; n >= 1 && n <= count; ++n) {
    if (++walked % kCheckEvery == 0) CheckNow(check);
    const Entry entry = ReadEntry(index, n);
    if (!entry.present || IsIndexEndKey(type, entry.key)) break;
    if (floor.set() && Below(type, entry.key, floor.view())) continue;
    if (!equal_to.empty() && CompareIndexKeys(type, equal_to, entry.key) != 0) break;
    if (!Usable(entry, data)) continue;
    CopyKey(entry.key, key_out);
    return {entry.record, n};
  }
  return {};
}

// The search of a damaged index, entry by entry: the entries in key order (each not below the
// last one taken, naming a record) stand for the index; the first of them not below the key
// is where it is, or would be inserted.
IndexSearchResult SearchEntryByEntry(DataFile& index, std::span<std::byte> key, std::uint32_t count,
                                     const IndexWalkCheck& check) {
  const IndexKeyType type = index.key_type();
  IndexSearchResult result;
  result.count = count;
  result.position = count + 1;
  KeptKey last;
  for (std::uint32_t n = 1; n <= count; ++n) {
    if (n % kCheckEvery == 0) CheckNow(check);
    const Entry entry = ReadEntry(index, n);
    if (!entry.present) {
      result.position = n;
      break;
    }
    if (entry.record == 0 || (last.set() && Below(type, entry.key, last.view()))) continue;
    const int c = IsIndexEndKey(type, entry.key) ? -1 : CompareIndexKeys(type, key, entry.key);
    if (c <= 0) {
      result.position = n;
      if (c == 0) {
        result.entry = n;
        CopyKey(entry.key, key);
      }
      break;
    }
    last.Set(entry.key);
  }
  return result;
}

}  // namespace

IndexSearchResult IndexSearch(DataFile& index, std::span<std::byte> key, const IndexWalkCheck& check) {
  IndexSearchResult result;
  result.position = 1;
  if (!HasEntries(index)) return result;
  FileHold hold(index, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return result;
  const IndexKeyType type = index.key_type();
  const std::uint32_t count = RecordCount(index);
  result.count = count;
  if (count == 0) return result;
  // Every key lies between the first and the last, and between the keys of the entries the
  // search has looked at on either side: an entry that does not shows the index damaged.
  // (The last first, so that one mapping covers the whole search; each key is kept before
  // the next read, as a view lasts only until then.)
  const Entry last = ReadEntry(index, count);
  if (!last.present) return result;
  KeptKey high(last.key);
  const Entry first = ReadEntry(index, 1);
  if (!first.present) return result;
  KeptKey low(first.key);
  bool damaged = CompareIndexKeys(type, high.view(), low.view()) < 0;
  std::uint32_t lo = 1;
  std::uint32_t hi = count;
  std::uint32_t mid = 0;
  int c = 1;
  while (!damaged && lo <= hi) {
    mid = lo + (hi - lo) / 2;
    const Entry entry = ReadEntry(index, mid);
    if (!entry.present) break;  // the file shrank under us: what was read so far stands
    if (CompareIndexKeys(type, entry.key, low.view()) < 0 || CompareIndexKeys(type, entry.key, high.view()) > 0) {
      damaged = true;
      break;
    }
    c = CompareIndexKeys(type, key, entry.key);
    if (c == 0) break;
    if (c < 0) {
      hi = mid - 1;
      high.Set(entry.key);
    } else {
      lo = mid + 1;
      low.Set(entry.key);
    }
  }
  if (damaged) return SearchEntryByEntry(index, key, count, check);
  if (c != 0 || mid == 0) {
    result.position = mid == 0 ? 1 : (c < 0 ? mid : mid + 1);
    return result;
  }
  if (index.duplicate_keys()) {
    while (mid >= 2) {
      const Entry before = ReadEntry(index, mid - 1);
      if (!before.present || CompareIndexKeys(type, key, before.key) != 0) break;
      --mid;
    }
  }
  CopyKey(ReadEntry(index, mid).key, key);
  result.entry = mid;
  result.position = mid;
  return result;
}

IndexResult IndexSeek(DataFile& index, std::span<std::byte> key, DataFile* data, const IndexWalkCheck& check) {
  FileHold hold(index, FileAccess::Read, FileSharing::DenyNone);
  const IndexSearchResult found = IndexSearch(index, key, check);
  const std::uint32_t from = found.entry != 0 ? found.entry : found.position;
  const IndexResult result = SettleForward(index, from, found.count, key, data, KeptKey(key), check);
  index.set_index_position(result.position);
  return result;
}

IndexResult IndexFind(DataFile& index, std::span<const std::byte> key, DataFile* data, const IndexWalkCheck& check) {
  FileHold hold(index, FileAccess::Read, FileSharing::DenyNone);
  std::vector<std::byte> probe(key.begin(), key.end());
  const IndexSearchResult found = IndexSearch(index, probe, check);
  IndexResult result;
  if (found.entry != 0) {
    // Equal keys only: a damaged first entry gives way to the next equal one.
    result = SettleForward(index, found.entry, found.count, probe, data, KeptKey(key), check, key);
  }
  index.set_index_position(result.position);
  return result;
}

namespace {

// The key of the cursor's entry: where a step after it may not go below.
KeptKey CursorKey(DataFile& index, std::uint32_t cursor) {
  const Entry entry = ReadEntry(index, cursor);
  return entry.present ? KeptKey(entry.key) : KeptKey();
}

}  // namespace

IndexResult IndexNext(DataFile& index, std::span<std::byte> key_out, DataFile* data, const IndexWalkCheck& check) {
  const std::uint32_t cursor = index.index_position();
  IndexResult result;
  if (cursor != 0 && HasEntries(index)) {
    // No count needed: an entry past the end of the file simply is not there. A scan holds
    // its index open already; a hold of our own per step would cost more than the step.
    if (index.open_count() >= 1 && index.is_open()) {
      result = SettleForward(index, cursor + 1, UINT32_MAX, key_out, data, CursorKey(index, cursor), check);
    } else if (FileHold hold(index, FileAccess::Read, FileSharing::DenyNone); hold) {
      result = SettleForward(index, cursor + 1, UINT32_MAX, key_out, data, CursorKey(index, cursor), check);
    }
  }
  index.set_index_position(result.position);
  return result;
}

std::size_t IndexNextRun(DataFile& index, std::span<IndexResult> out, DataFile* data, const IndexWalkCheck& check) {
  const std::uint32_t cursor = index.index_position();
  std::size_t found = 0;
  FileHold hold(index, FileAccess::Read, FileSharing::DenyNone);
  if (cursor != 0 && HasEntries(index) && hold) {
    const std::uint32_t length = index.record_length();
    const std::size_t key_length = KeyLength(index);
    const IndexKeyType type = index.key_type();
    // One look at the data file's size serves the whole run.
    const std::uint32_t records = data != nullptr ? RecordCount(*data) : UINT32_MAX;
    const bool traced = RecordReadsTraced();
    // The key of the last entry given (the cursor's at first): an entry below it is out of
    // key order and passed over.
    KeptKey floor = CursorKey(index, cursor);
    std::uint32_t walked = 0;
    std::uint32_t n = cursor + 1;
    bool ended = false;
    while (found < out.size() && !ended) {
      // The entries still wanted, in one view; unusable ones may leave room for more after.
      const std::span<const std::byte> bytes =
          ReadBytes(index, std::uint64_t{n - 1} * length, (out.size() - found) * std::size_t{length});
      const std::size_t entries = bytes.size() / length;
      if (entries == 0) break;
      std::span<const std::byte> last = floor.view();
      for (std::size_t i = 0; i < entries && found < out.size(); ++i, ++n) {
        if (++walked % kCheckEvery == 0) CheckNow(check);
        const std::span<const std::byte> entry = bytes.subspan(i * length, length);
        if (traced) TraceRecordRead(index.path(), n);
        const std::span<const std::byte> key = entry.first(key_length);
        const std::uint32_t record = FieldU32(entry, key_length);
        const Step step = WalkStep(type, key, record, records, last);
        if (step == Step::End) {
          ended = true;
          break;
        }
        if (step == Step::PassOver) continue;
        out[found++] = {record, n};
        last = key;
      }
      // The view lasts only until the next read of the index.
      if (last.data() != floor.view().data()) floor.Set(last);
    }
  }
  index.set_index_position(found != 0 ? out[found - 1].position : 0);
  return found;
}

namespace {

// The entries of `bytes` that name the records `first`, `first + 1`, ... in turn, each given
// by the walk after the entry whose key is `last`. The key type, and for a number key the
// bytes it is (CompareIndexKeys reads a number key's first bytes), are fixed at compile time,
// so that the walk's rule costs a few instructions an entry.
template <IndexKeyType kType, std::size_t kCompared>
std::uint32_t EntriesInTurn(std::span<const std::byte> bytes, std::uint32_t length, std::size_t key_length,
                            std::uint32_t first, std::uint32_t records, std::span<const std::byte> floor) {
  const std::size_t compared = kCompared != 0 ? kCompared : key_length;
  const std::size_t entries = bytes.size() / length;
  const std::byte* entry = bytes.data();
  std::span<const std::byte> last = floor.first(std::min(floor.size(), compared));
  std::uint32_t named = 0;
  if constexpr (kType == IndexKeyType::U32 && kCompared == 4) {
    // WalkStep on the two words of each entry: the record is first + named, so not 0.
    std::uint32_t lastKey = last.empty() ? 0 : FieldU32(last, 0);
    // A block of entries at a time, its tests folded into one without a branch an entry: in a
    // block wholly within the data file a record that is first + named + j is not past it.
    // The block where one fails is gone through again one entry at a time.
    constexpr std::uint32_t kBlock = 8;
    constexpr std::size_t kEntriesAhead = 128;
    while (entries - named >= kBlock && std::uint64_t{first} + named + kBlock - 1 <= records) {
#if defined(__GNUC__)
      // The index is read apart from the records, each entry once: the entries a few blocks
      // on are asked for ahead, so that the check does not wait for them one line at a time.
      __builtin_prefetch(entry + kEntriesAhead * length);
#endif
      const std::uint32_t blockFloor = lastKey;
      const std::uint32_t expected = first + named;
      bool failed = false;
      for (std::uint32_t j = 0; j < kBlock; ++j) {
        std::uint32_t key = 0, record = 0;
        std::memcpy(&key, entry + std::size_t{j} * length, 4);
        std::memcpy(&record, entry + std::size_t{j} * length + key_length, 4);
        failed |= (record != expected + j) | (key == 0xFFFFFFFF) | (key < lastKey);
        lastKey = key;
      }
      if (failed) {
        lastKey = blockFloor;
        break;
      }
      named += kBlock;
      entry += std::size_t{kBlock} * length;
    }
    for (; named < entries; ++named, entry += length) {
      std::uint32_t key = 0, record = 0;
      std::memcpy(&key, entry, 4);
      std::memcpy(&record, entry + key_length, 4);
      if (record != first + named || key == 0xFFFFFFFF || record > records || key < lastKey) break;
      lastKey = key;
    }
    return named;
  }
  for (; named < entries; ++named, entry += length) {
    const std::uint32_t record = FieldU32(std::span<const std::byte>(entry + key_length, 4), 0);
    const std::span<const std::byte> key(entry, compared);
    if (record != first + named || WalkStep(kType, key, record, records, last) != Step::Give) break;
    last = key;
  }
  return named;
}

}  // namespace

std::uint32_t IndexEntriesInRecordOrder(DataFile& index, std::uint32_t from, std::uint32_t most, DataFile& data,
                                        const IndexWalkCheck& check) {
  if (from < 2 || most == 0 || !HasEntries(index)) return 0;
  FileHold hold(index, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return 0;
  CheckNow(check);
  const std::uint32_t length = index.record_length();
  const std::size_t key_length = KeyLength(index);
  const std::uint32_t records = RecordCount(data);
  // The entry before `from` was given: its key is the first floor.
  const KeptKey floor = CursorKey(index, from - 1);
  if (!floor.set()) return 0;
  const std::span<const std::byte> bytes = ReadBytes(index, std::uint64_t{from - 1} * length, std::size_t{most} * length);
  const std::span<const std::byte> last = floor.view();
  switch (index.key_type()) {
    case IndexKeyType::U32:
      if (key_length >= 4) return EntriesInTurn<IndexKeyType::U32, 4>(bytes, length, key_length, from, records, last);
      return EntriesInTurn<IndexKeyType::U32, 0>(bytes, length, key_length, from, records, last);
    case IndexKeyType::U16:
      if (key_length >= 2) return EntriesInTurn<IndexKeyType::U16, 2>(bytes, length, key_length, from, records, last);
      return EntriesInTurn<IndexKeyType::U16, 0>(bytes, length, key_length, from, records, last);
    case IndexKeyType::Text: return EntriesInTurn<IndexKeyType::Text, 0>(bytes, length, key_length, from, records, last);
    case IndexKeyType::Double:
      return EntriesInTurn<IndexKeyType::Double, 0>(bytes, length, key_length, from, records, last);
  }
  return 0;
}

IndexResult IndexFindRead(DataFile& data, DataFile& index, std::span<const std::byte> key,
                          std::span<std::byte> record) {
  FileHold hold(data, FileAccess::Read, FileSharing::DenyNone);
  IndexResult result = IndexFind(index, key, &data);
  if (result.record != 0 && ReadRec(data, result.record, record) == 0) result.record = 0;
  return result;
}

}  // namespace corvant
