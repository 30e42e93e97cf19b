// The dispatch of the computed columns: a column whose catalog definition carries a
// computation code gets its value for every row from here, written into the field's own
// storage in the storage form of its SQL type. Computations report no errors.
//
// Computed now: record and sub-row numbers, the period texts, and the columns that present a
// coded value as a fixed text. Every other code delivers NULL until its computation is built;
// a computed column never shows the record's raw bytes.
#pragma once

#include <cstdint>

#include "accounts/company_data.h"
#include "accounts/row_context.h"
#include "connect/connection.h"

namespace corvant {

// Computes the field of its table's current row. Sets the field's length indicator to NULL
// when the computation has no value (or is not built yet); leaves it otherwise.
void ComputeField(const TableContext& table, FieldContext& field, const Connection& connection,
                  const CompanyData& company);

// Whether ComputeField produces the code's value (false: the column delivers NULL for now).
bool IsCodeComputed(std::uint16_t code);

}  // namespace corvant
