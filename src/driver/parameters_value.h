// The value of a parameter marker at execution, taken from its binding.
#pragma once

#include <cstddef>

#include "conversion/conversion.h"
#include "driver/handles.h"
#include "sql/value_record.h"

namespace corvant {

// The binding of marker marker_index (0-based) converted to the marker's SQL type and
// maximum length (0 = none); a marker bound for data at execution takes what SQLPutData sent. The length in force is the one the length pointer holds now,
// or, with BindParamEarly on or without a length pointer, the one fixed at bind time.
// Throws DriverError: "Fewer parameters bound than found in Statement" when the marker has no
// binding, or the conversion's own code.
SqlValue BindParameterValue(const StmtRecord& stmt, std::size_t marker_index, SQLSMALLINT target_type,
                            std::size_t max_length, const ConversionContext& context);

// BindParameterValue for a marker of a prepared statement (its SQL type and maximum length),
// stored into the marker's inline area: length the value's bytes, or 0xFFFFFFFF for NULL. A
// LONG VARCHAR text longer than the inline area keeps its first kInlineDataSize - 1 bytes.
// Suits the execution's parameter binder.
void BindParameterInto(const StmtRecord& stmt, std::uint16_t marker_index, ValueRecord& marker,
                       const ConversionContext& context);

// The length a binding's value has at execution (see above).
SQLLEN ParameterLengthInForce(const StmtRecord& stmt, const BoundParameter& binding);

// The C type of a binding's value, SQL_C_DEFAULT resolved by its SQL type.
SQLSMALLINT ParameterCType(const BoundParameter& binding);

}  // namespace corvant
