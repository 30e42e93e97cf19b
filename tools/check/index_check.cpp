/*
 * Reads an index file from start to end and compares it with the number of records in its data
 * file. One pass checks each real entry's record number and its key against the key before it,
 * while a bit per record notes which ones a table's own index names. Problems are collected by
 * kind in a Tally, so a badly damaged index gives a few lines and not thousands.
 */
#include "check/index_check.h"

#include <fstream>
#include <span>

#include "files/index_file.h"
#include "files/record_field.h"

namespace corvant {
namespace {

// The first entry with a problem of one kind, and how many entries have it.
struct Tally {
  std::uint64_t count = 0;
  std::string first;
  void Note(std::string text) {
    // The count is tested before it is raised, so only the first text is kept; later calls merely
    // count.
    if (count++ == 0) first = std::move(text);
  }
  void Report(IndexCheck& check, bool fault, const std::string& what) const {
    if (count == 0) return;
    // Three entries of one kind give the first one's text followed by "(and 2 more entries)".
    check.problems.push_back({fault, first + (count > 1 ? " (and " + std::to_string(count - 1) + " more " + what + ")" : "")});
  }
};

}  // namespace

IndexCheck CheckIndexFile(const std::string& path, std::uint32_t entryLength, IndexKeyType keyType,
                          bool duplicateKeys, std::uint64_t dataRecords, bool tableIndex) {
  IndexCheck check;
  // The last four bytes of an entry are the record number, so a length of 4 or less leaves no key
  // to compare.
  if (entryLength <= 4) return check;
  std::ifstream in(path, std::ios::binary);
  constexpr std::size_t kEntriesPerRead = 4096;
  // The size is a multiple of the entry length, so no entry is split between two reads.
  std::vector<std::byte> buffer(kEntriesPerRead * entryLength);
  std::vector<std::byte> previous;
  Tally outside, disordered, repeated;
  // Records count from 1, hence the extra place; place 0 stays unused. For a further key index the
  // vector is empty and must not be touched.
  std::vector<bool> indexed(tableIndex ? dataRecords + 1 : 0, false);  // the records some entry names
  std::uint64_t number = 0;
  while (in) {
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    const std::size_t whole = static_cast<std::size_t>(in.gcount()) / entryLength;
    for (std::size_t i = 0; i < whole; ++i) {
      ++number;
      const std::span<const std::byte> entry(buffer.data() + i * entryLength, entryLength);
      const std::span<const std::byte> key = entry.first(entryLength - 4);
      // End entries are skipped before they can become the previous key, but number has already
      // counted them, so messages give the true position in the file.
      if (IsIndexEndKey(keyType, key)) continue;
      ++check.entries;
      const std::uint32_t record = FieldU32(entry, entryLength - 4);
      if (tableIndex && record != 0 && record <= dataRecords) indexed[record] = true;
      if (record == 0 || record > dataRecords) {
        outside.Note("entry " + std::to_string(number) + " names record " + std::to_string(record) + ", the data file has " +
                     std::to_string(dataRecords) + ": lookups pass over it, so its record is missing from them");
      }
      if (!previous.empty()) {
        const int order = CompareIndexKeys(keyType, previous, key);
        if (order > 0) {
          disordered.Note("entry " + std::to_string(number) + " holds a lower key than the entry before it: lookups miss records");
        } else if (order == 0 && !duplicateKeys) {
          repeated.Note("entry " + std::to_string(number) + " repeats the key of the entry before it in an index of unique keys");
        }
      }
      // The key is copied because the next read overwrites the buffer. It replaces the previous
      // key even when it was lower: keys 5, 9, 3, 4 report only the 3, since 4 is then compared
      // with 3.
      previous.assign(key.begin(), key.end());
    }
  }
  // A record its table's index does not name is passed over by every read of the table that
  // no condition positions, and by look-ups. Only a warning: the application may leave a
  // deleted record out of the index.
  Tally unindexed;
  for (std::uint64_t record = 1; tableIndex && record <= dataRecords; ++record) {
    if (!indexed[record]) {
      unindexed.Note("record " + std::to_string(record) + " of the data file is in no entry: a read of the table that " +
                     "no condition positions, and look-ups, leave it out (UseIndex=No shows it)");
    }
  }
  // Wrong record numbers and descending keys are faults; repeated keys and unnamed records are
  // only warnings.
  outside.Report(check, true, "entries");
  disordered.Report(check, true, "entries");
  repeated.Report(check, false, "entries");
  unindexed.Report(check, false, "records");
  return check;
}

}  // namespace corvant
