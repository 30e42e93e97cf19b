// Whether an index file matches the data file it orders: every entry names a record the data
// file has, the keys ascend (repeat only where the index allows duplicates), and a table's
// own index names every record. Lookups of
// a damaged index skip what they cannot use, so such an index gives too few rows, not errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/data_file.h"

namespace corvant {

struct IndexProblem {
  bool fault;        // false: a warning
  std::string text;  // names the first entry concerned and how many there are
};

struct IndexCheck {
  std::uint64_t entries = 0;  // real entries (end entries not counted)
  std::vector<IndexProblem> problems;
};

// Reads the whole entries of the file (entryLength bytes each: the key, then the record
// number). A table's own index (tableIndex) must also name every record of the data file:
// the table is read through it; a further key index may hold only some of them.
IndexCheck CheckIndexFile(const std::string& path, std::uint32_t entryLength, IndexKeyType keyType,
                          bool duplicateKeys, std::uint64_t dataRecords, bool tableIndex);

}  // namespace corvant
