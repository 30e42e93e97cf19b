// Index files: flat sorted arrays of fixed-length entries that map a key to a record number
// of a data file. The index is a record file (files/data_file.h) whose record length L is the
// entry length, with a key type and a duplicate-keys flag from the registry.
//
// Entry layout (entries numbered from 1, entry n at byte (n - 1) x L, no header):
//
//   bytes 0 ... L - 5      the key, L - 4 bytes
//   bytes L - 4 ... L - 1  the record number in the data file, u32 little-endian
//
// Key encodings, in the first bytes of the key area (the rest of the area is not compared):
//
//   Text   (0)  bytes up to a zero byte within the key area, compared as unsigned bytes up
//               to the first zero byte (case matters). The application stores keys in upper
//               case, padded with blanks to L - 5 characters and terminated; search keys are
//               built the same way so that they compare byte for byte.
//   U32    (1)  unsigned 32-bit little-endian, numeric order
//   U16    (2)  unsigned 16-bit little-endian, numeric order
//   Double (3)  IEEE 754 double little-endian; a - b below -5e-9 is less, above 5e-9 greater,
//               otherwise equal
//
// Entries are in ascending key order; equal keys repeat only with the duplicate-keys flag.
// An end entry holds the highest key of its type and marks the end of the index for seeking
// and stepping: L - 5 letters 'z' and a zero byte, 0xFFFFFFFF, 0xFFFF, or 1.7e308.
//
// Damaged indexes never crash or hang, and never hide the entries that are still in order:
//   - an entry naming record 0 (or, where the data file is given, a record past its end) is
//     passed over as if it were not there;
//   - an entry whose key is below the key of the entry a walk gave before it (a zero-filled
//     stretch left by a crash, say) is out of key order: damage, passed over, never the end;
//   - a binary search checks every entry it looks at against the keys that bound it (the
//     first and last entry, then the entries already looked at); one that does not fit shows
//     the index damaged, and the search goes through it entry by entry under the rule above;
//   - walks are bounded by the entry count and call the caller's check (a cancel) every few
//     thousand entries they pass over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "files/data_file.h"

namespace corvant {

inline constexpr double kIndexDoubleTolerance = 5e-9;
inline constexpr double kIndexDoubleEnd = 1.7e308;

// --- Keys --------------------------------------------------------------------------------------

// Compares two keys of one type; bytes missing from a shorter span count as zero.
// Negative, zero or positive as a is below, equal to or above b.
int CompareIndexKeys(IndexKeyType type, std::span<const std::byte> a, std::span<const std::byte> b);

// Whether a key is the end key of its type for a key area of key.size() bytes.
bool IsIndexEndKey(IndexKeyType type, std::span<const std::byte> key);

// Key encoders for a key area of key.size() bytes (L - 4). The text encoder copies the text
// as given (callers upper-case it), pads it with blanks to key.size() - 1 characters and
// terminates it; a longer text is cut.
void EncodeTextKey(std::string_view text, std::span<std::byte> key);
void EncodeU32Key(std::uint32_t value, std::span<std::byte> key);
void EncodeU16Key(std::uint16_t value, std::span<std::byte> key);
void EncodeDoubleKey(double value, std::span<std::byte> key);
// The end key of a type.
void EncodeEndKey(IndexKeyType type, std::span<std::byte> key);

// A whole entry of entry_length bytes: the key area then the record number. The key must
// already be encoded for a key area of entry_length - 4 bytes (shorter is zero-padded).
std::vector<std::byte> EncodeIndexEntry(std::span<const std::byte> key, std::uint32_t record,
                                        std::uint32_t entry_length);

// --- Searches ----------------------------------------------------------------------------------

struct IndexSearchResult {
  std::uint32_t entry = 0;     // the entry found (the first of equal keys with duplicates), 0 when none
  std::uint32_t count = 0;     // entries in the index
  std::uint32_t position = 0;  // the entry found, or where the key would be inserted (1 ... count + 1)
};

// The outcome of a seek, find or step: the record number found (0 when none) and the entry
// that the index cursor now holds (0 when none).
struct IndexResult {
  std::uint32_t record = 0;
  std::uint32_t position = 0;
};

// Called by a walk every few thousand entries it passes over; it may throw to stop the walk
// (the execution's cancel does). Empty: nothing to check.
using IndexWalkCheck = std::function<void()>;

// Binary search for key (entry by entry when the index proves damaged). On a hit the entry's
// key is copied back into key. The cursor is not moved.
IndexSearchResult IndexSearch(DataFile& index, std::span<std::byte> key, const IndexWalkCheck& check = {});

// The first entry whose key is not below key; its key is copied back. End entries end the
// index. With data given, entries naming records past its end are passed over too.
IndexResult IndexSeek(DataFile& index, std::span<std::byte> key, DataFile* data = nullptr,
                      const IndexWalkCheck& check = {});

// The first entry whose key equals key (the first usable one of equal keys).
IndexResult IndexFind(DataFile& index, std::span<const std::byte> key, DataFile* data = nullptr,
                      const IndexWalkCheck& check = {});

// The entry after the cursor; its key is copied into key_out (may be empty). Ends with 0 at an
// end entry, at the last entry, or when the cursor is 0.
IndexResult IndexNext(DataFile& index, std::span<std::byte> key_out, DataFile* data = nullptr,
                      const IndexWalkCheck& check = {});

// The usable entries after the cursor, as many as out holds, as IndexNext would give them one
// by one (without their keys): for a scan that steps through a run of entries. Returns how
// many it found, fewer than out holds when the index ended; the cursor holds the last one
// (0 when none). Under the Read trace every entry looked at is traced, as by IndexNext.
std::size_t IndexNextRun(DataFile& index, std::span<IndexResult> out, DataFile* data = nullptr,
                         const IndexWalkCheck& check = {});

// How many entries from entry `from` (2 or more) on name the records `from`, `from + 1`, ...
// in turn and would each be given by a walk whose cursor holds entry `from - 1`: usable, in
// key order, no end entry among them; at most `most`. A scan whose index names its records in
// record order may read them in record order, checking a run of entries at a time. Entries
// are not traced.
std::uint32_t IndexEntriesInRecordOrder(DataFile& index, std::uint32_t from, std::uint32_t most, DataFile& data,
                                        const IndexWalkCheck& check = {});

// IndexFind, then the data file's record into record; record 0 when either fails.
IndexResult IndexFindRead(DataFile& data, DataFile& index, std::span<const std::byte> key,
                          std::span<std::byte> record);

// --- Look-ups by code ----------------------------------------------------------------------------

struct LookupFiles {
  std::int32_t data_file = -1;
  std::int32_t index_file = -1;  // -1: the code has no index
};

// The data and index file ids of a lookup code; both -1 for a code that names no files.
LookupFiles LookupCodeFiles(std::uint32_t code);

// Opens the code's files, finds the key (and reads the record into record when it is not
// empty), closes them; the record number, or 0. A code without an index gives 0 at once.
IndexResult IndexLookup(FileTable& table, std::uint32_t code, std::span<const std::byte> key,
                        std::span<std::byte> record);

}  // namespace corvant
