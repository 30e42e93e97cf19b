// The run-time meaning of a prepared statement: binding every value to where it will be
// found, loading the fields of a table's current record, evaluating the expression nodes and
// building the current row.
#pragma once

#include <cstddef>
#include <span>

#include "catalog/catalog.h"
#include "exec/execute_state.h"

namespace corvant {

// Sets up the tables' working memory and binds every value of the statement: columns to
// their fields, node operands to node results, aggregation columns to the current row,
// literals converted to their types, parameters from the client's buffers. Throws DriverError.
void LockDataPointer(StatementExecution& ex);

// A stored value that stands for no value: a date of day 0; for other columns but the
// integers and memo offsets (outside UPDATE_LEDGER), bytes all 0xFF.
bool IsStoredNull(const CatalogColumn& column, const std::byte* value, std::uint16_t tableNumber);

// The length indicator of a stored column's value held at `value` (the column's bytes, as
// the record has them), which it makes the field's value: NULL by the stored rules, a text
// cut at its NUL and without its trailing blanks.
std::uint32_t StoredValueLength(const CatalogColumn& column, std::byte* value, std::uint16_t tableNumber);

// Gives every field of table d its value of the current row: computed, NULL by the stored
// rules, texts without trailing blanks.
void LoadFieldValues(StatementExecution& ex, std::size_t d);

// LoadFieldValues(d), then every node but those evaluated after aggregation, in list order.
void EvaluateExpressions(StatementExecution& ex, std::size_t d, bool hasRecord);

// EvaluateExpressions, then copies the aggregation columns into the current row: the columns
// of other tables are left as they are; without a record, table d's columns become NULL.
void EvaluateRow(StatementExecution& ex, std::size_t d, bool hasRecord);
// EvaluateRow's second half: the aggregation columns of table d (and those of no table)
// copied into the current row.
void CopyAggregationColumns(StatementExecution& ex, std::size_t d, bool hasRecord);

// The nodes that depend on aggregates, evaluated once a group is complete.
void EvaluateHavingPhase(StatementExecution& ex);

}  // namespace corvant
