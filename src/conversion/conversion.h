// The two converters between the driver's values and the client's C types.
//
// ConvertToClient writes one stored value (a column of a result row) into a client buffer in
// the C type the client asked for; SQLGetData and the bound-column transfer use it.
// ConvertFromClient turns a client value (a bound parameter) or a literal's text into the
// storage form of a target SQL type; parameters at execution and literals at prepare use it.
//
// Errors are thrown as DriverError with the code to post:
//   CannotConvertDataType (07006)        a date or time from a number, or a number from a date
//   CannotTruncateNumericData (22003)    a number outside the target's range
//   CannotConvertNonNumericData (22005)  a C type the source or target does not take
//   InvalidDateFormatShouldBeYyyyMmDd, InvalidTimeFormatShouldBeHhMmSs (22005)  bad date/time text
//   DataDoesNotReferToTimeDate (22008)   a date or timestamp beyond what its storage form holds
//   NullPointer, InvalidStringOrBufferLength  a client value without data or with a bad length
#pragma once

#include <cstddef>
#include <string_view>

#include "conversion/conversion_context.h"
#include "conversion/conversion_odbc.h"
#include "conversion/conversion_value.h"

namespace corvant {

// A client's target: SQLGetData's or SQLBindCol's fCType, rgbValue, cbValueMax and pcbValue.
struct ClientBuffer {
  SQLSMALLINT c_type = SQL_C_DEFAULT;
  void* data = nullptr;      // null: nothing is written but the length
  SQLLEN size = 0;           // bytes; counts for character and binary types only
  SQLLEN* length = nullptr;  // length or SQL_NULL_DATA out; may be null
};

enum class ToClientStatus {
  Success,
  Truncated,  // a character or binary value was cut; the caller decides about 01004
  NoData,     // every piece of a value read in pieces has been returned (SQL_NO_DATA_FOUND)
};

// partial_offset is the column's piece position: 0 after every fetch; a cut value advances it
// by the bytes returned, so that the next call returns the next piece.
ToClientStatus ConvertToClient(const StoredValue& value, const ClientBuffer& target, SQLLEN& partial_offset,
                               const ConversionContext& context);

// A client's value: a parameter binding's fCType, rgbValue and length (the one in force).
struct ClientValue {
  SQLSMALLINT c_type = SQL_C_DEFAULT;
  const void* data = nullptr;
  SQLLEN length = SQL_NTS;  // bytes, SQL_NTS or SQL_NULL_DATA; ignored for fixed-size C types
  // The binding's fSqlType (0 for literals). A text declared NUMERIC, DECIMAL, FLOAT, REAL or
  // DOUBLE is read as a decimal number by integer targets ("5.0" gives 5).
  SQLSMALLINT declared_sql_type = 0;
};

// max_length limits CHAR and VARCHAR targets (0 = none); every text but LONG VARCHAR is also
// limited to kMaxInlineText bytes, the size of a value's inline area.
inline constexpr std::size_t kMaxInlineText = 255;

SqlValue ConvertFromClient(const ClientValue& source, SQLSMALLINT target_type, std::size_t max_length,
                           const ConversionContext& context);

// A literal of a statement: client text (UTF-8 on Linux) to the target type.
SqlValue ConvertLiteral(std::string_view text, SQLSMALLINT target_type, std::size_t max_length,
                        const ConversionContext& context);

}  // namespace corvant
