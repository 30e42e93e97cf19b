// How the scan reaches a table's records: sequentially, by record number, through an index
// with key conditions and IN lists, or through the links stored in another table's records.
// Each operation moves a table's cursor to its next record number; 0 ends the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "exec/execute_state.h"
#include "files/data_file.h"

namespace corvant {

std::uint32_t AdvanceCursor(StatementExecution& ex, std::size_t d, std::uint32_t n);

// AdvanceCursor, with the usual step of a pass in record order along an index (to a record
// the index is already seen to name) taken here.
inline std::uint32_t NextCursorRecord(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  const ScanState& s = ex.scans[d];
  if (n != 0 && n < s.orderedTo && s.recordOrder) return n + 1;
  return AdvanceCursor(ex, d, n);
}

// How many records from n on (n, which the cursor gave, included) the cursor gives one after
// the other, n, n + 1, ..., each by the usual step of NextCursorRecord: at least 1. For a
// sequential pass without sub-rows, or a pass in record order along an index as far as it is
// seen to name the records in turn.
inline std::uint32_t RecordsGivenInTurn(const StatementExecution& ex, std::size_t d, std::uint32_t n) {
  const ScanState& s = ex.scans[d];
  const TableContext& t = ex.tables[d];
  if (t.linkKind != kNotLinked) return 1;
  if (s.scanIndex == 0) return t.subRow == 0 ? UINT32_MAX : 1;
  if (s.recordOrder && n <= s.orderedTo) return s.orderedTo - n + 1;
  return 1;
}

// The first record a sequential scan of a data file reads.
std::uint32_t FirstSequentialRecord(std::uint16_t dataFile);
// Whether table d is read whole: in record order, or along its own index from the first entry
// to the last, with no key range, IN list or link.
bool IsFullPass(const StatementExecution& ex, std::size_t d);
std::uint32_t LinkedNext(StatementExecution& ex, std::size_t d, std::uint32_t n);
// A link kind that reaches one record from a parent record (a split's header, a stock item's
// category, ...): the parent field that holds the record number, and its form.
struct SingleLink {
  std::uint16_t offset;
  bool signed16;  // a signed 16-bit number, none when not above 0; else an unsigned 32-bit one
};
std::optional<SingleLink> SingleLinkOf(std::uint16_t kind);
// The record such a link names in the parent's bytes; 0 for none.
std::uint32_t SingleLinkRecord(SingleLink link, std::span<const std::byte> parent);
std::uint32_t RecordNumberScan(StatementExecution& ex, std::size_t d, std::uint32_t n);
std::uint32_t IndexScan(StatementExecution& ex, std::size_t d, std::uint32_t n);
std::uint32_t InListScan(StatementExecution& ex, std::size_t d);
// The records a whole pass along table d's own index gives before the first one past `limit`
// (0: none), counted without reading a record.
std::uint32_t CountIndexPass(StatementExecution& ex, std::size_t d, std::uint32_t limit);

// The further key parts of composite keys (the values of key slots 2 and 3), if any.
struct KeyParts {
  const ValueRecord* second = nullptr;
  const ValueRecord* third = nullptr;
};

// Builds a search key of the index's key type from a value into key (the index's key area,
// entry length - 4 bytes). A text longer than the key is cut to it. With cutAtWildcard (LIKE)
// the text ends before its first "_" or "%".
void BuildIndexKey(IndexKeyType type, std::uint16_t indexFileId, const ValueRecord& value, std::span<std::byte> key,
                   bool cutAtWildcard = false, KeyParts parts = {});

// The lowest key of a type: 0, -99999.99 or the empty text.
void LowestIndexKey(IndexKeyType type, std::span<std::byte> key);

// After each record: whether the records are still inside the key range of the scan index.
void CheckKeyRange(StatementExecution& ex, std::size_t d);

// Whether the scan goes on to the next table with this table's record.
bool MayDescend(const StatementExecution& ex, std::size_t d);

}  // namespace corvant
