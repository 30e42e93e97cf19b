// The per-record preparations of the computed columns: what the computations of a table need
// in place before its fields are computed — the split's audit header, the aged balances, the
// VAT rows of a split, a document's totals and analysis, a credit note's lines. The scan's
// record rules run them for every record read (and every sub-row of one), and a row rebuilt
// from its record locator (keyset-driven cursors) runs the same, so both show the same values.
// What runs for a table follows its RecordNeeds (row_context.h), set from the fields the
// statement uses: nothing is prepared for a column nobody asked for.
#pragma once

#include <cstddef>
#include <span>

#include "accounts/compute_context.h"

namespace corvant {

// The record needs a table has whatever its fields (AUDIT_VAT's rows come from its VAT
// analysis).
RecordNeeds TableRecordNeeds(const CatalogTable& table, std::uint16_t linkKind);

// Adds the needs of a computation (RecordNeed flags, computed_column.h) used on the table.
void AddRecordNeeds(TableContext& table, std::uint8_t needs);

// Whether PrepareRecord has anything to do for the table.
bool HasRecordPreparation(const TableContext& table);

// Prepares the table's current record for its computations. `recordStart`: the record's first
// row (or a row rebuilt from its locator); the steps that belong to the record run then, the
// steps of each row every time. False: the record gives no rows (a split outside the VAT
// return in AUDIT_VAT) and is passed over.
bool PrepareRecord(ComputeContext& cx, TableContext& table, bool recordStart);

// The split's audit header for the computations of a split table (AUDIT_SPLIT, AUDIT_JOURNAL,
// AUDIT_VAT, AUDIT_HISTORY_SPLIT, AUDIT_HISTORY_JOURNAL): the partner's record when the split
// is reached from its header, else the header read for the current split. Empty when the
// table's needs do not include it; all zeros when the split's header cannot be read.
std::span<const std::byte> SplitHeader(const ComputeContext& cx, const TableContext& table);

}  // namespace corvant
