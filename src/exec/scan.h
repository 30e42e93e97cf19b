// The nested-loop scan of a statement's tables in FROM order: for each record of the table at
// depth d (and each of its sub-rows) the values that depend on it are evaluated, and the scan
// descends to depth d + 1; at the last table a combination that satisfies every condition
// set is selected. An outer join's inner table that contributes nothing gives one NULL row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "exec/execute_state.h"

namespace corvant {

// Scans table d and everything below it. Stops early once `limit` records are selected
// (0: no limit). Throws DriverError on cancel (HY008) or an evaluation or result-file error.
void ScanSourceTable(StatementExecution& ex, std::size_t d, std::uint32_t limit);

// The scan of a one-table statement that reads its table whole, with nothing to do for a
// record but its condition (tested on the record's bytes first, see exec/record_filter.h)
// and its row: the rows, counts and progress of ScanSourceTable (0, limit) without its
// per-record machinery. False, having done nothing, when the statement needs that
// machinery: record rules, key ranges, links, other conditions, a progress callback, traces.
bool ScanWholeTable(StatementExecution& ex, std::uint32_t limit);

// Moves table d to its next record (or sub-row) and reads it into its record buffer; false
// when the table has ended.
bool NextSourceRecord(StatementExecution& ex, std::size_t d, std::uint32_t& n);

// The rows a full pass over table d gives, when they can be counted without reading a record:
// a table without per-record rules, whose every record is one row, read whole. In record order
// they are the records from the first to the last one the file (or its records in use) holds;
// along the table's own index the records its entries name, as the pass takes them; nothing
// for any other table.
std::optional<std::uint32_t> RowsWithoutReading(StatementExecution& ex, std::size_t d);

// The progress total of the first table.
std::uint32_t ScanTotal(StatementExecution& ex, std::size_t d);
// Whether record n of table d's data file may be read at all.
bool RecordLimit(StatementExecution& ex, std::size_t d, std::uint32_t n);
// For tables whose records stand for several rows: moves to the next sub-row; true while the
// same record is used again.
bool RepeatRecord(StatementExecution& ex, std::size_t d);
// The table rules after a record is read; false when the record is skipped. With
// `recordStart` the steps that run at a record's first sub-row run whatever the sub-row (a
// rebuilt row prepares its record as a scanned one does).
bool FilterRecord(StatementExecution& ex, std::size_t d, bool recordStart);
// At the end of a chart layout file: moves on to the next chart; true when the scan goes on.
bool EndOfFileHook(StatementExecution& ex, std::size_t d);

void SetNullRowGroup(StatementExecution& ex, std::uint16_t set, bool on);

// The last record number of table d's data file that may be read; 0 when the file's end is
// the limit. The audit files end at their records in use (0 there: the whole file).
std::uint32_t LastReadableRecord(StatementExecution& ex, std::size_t d);

// Whether FilterRecord may skip a record of table d or prepare anything for it.
bool HasRecordRules(const TableContext& t);

// Counts `records` records (or VAT rows) of table d as read, as the scan counts each one it
// reads: the table's count, the scan's and, for the first table, the progress count.
void CountRead(StatementExecution& ex, std::size_t d, std::uint32_t records);

// The cancel of a scan at a record of table d, with the table named in the Cancel trace.
void ThrowIfCancelledAt(StatementExecution& ex, std::size_t d);

}  // namespace corvant
