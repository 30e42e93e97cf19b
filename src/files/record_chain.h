// Walking records linked by record number (an item's next item, a split's next split, an
// allocation's next allocation). A damaged file may link in a circle or point anywhere: the
// walk ends at a link of 0, at a record that is not there, and at the first record it would
// visit a second time (ChainGuard), so each record of the chain is visited once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "files/chain_guard.h"
#include "files/data_file.h"
#include "files/record_field.h"

namespace corvant {

// Calls visit(record number, record bytes) for each record of the chain from `first`, following
// the u32 link at next_offset, until visit returns false or the chain ends, in a file of
// `recordCount` records (a walk repeated for every record of a scan passes the count it took
// once, rather than asking the file's size each time). The bytes are a view valid during the
// call only. Returns the number of records visited.
template <typename Visit>
std::uint32_t WalkRecordChain(DataFile& file, std::uint32_t recordCount, std::uint32_t first, std::size_t next_offset,
                              Visit visit) {
  ChainGuard guard(recordCount);
  for (std::uint32_t n = first; guard.Visit(n);) {
    const std::span<const std::byte> record = ReadRecView(file, n);
    if (record.empty()) return guard.Steps() - 1;
    const std::uint32_t next = FieldU32(record, next_offset);
    if (!visit(n, record)) break;
    n = next;
  }
  return guard.Steps();
}

// The same over the file's records now, holding the file open for the walk.
template <typename Visit>
std::uint32_t WalkRecordChain(DataFile& file, std::uint32_t first, std::size_t next_offset, Visit visit) {
  FileHold hold(file, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return 0;
  return WalkRecordChain(file, RecordCount(file), first, next_offset, visit);
}

}  // namespace corvant
