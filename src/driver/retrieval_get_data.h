// The transfer of one value of the current row into a client buffer: SQLGetData itself, and
// every bound column when a row is fetched.
#pragma once

#include "conversion/conversion.h"
#include "conversion/to_client_routine.h"
#include "driver/handles.h"

namespace corvant {

// The C types a bookmark is delivered in: a 32-bit number (SQL_C_BOOKMARK of ODBC 2) or,
// for 64-bit ODBC 3 applications whose SQL_C_BOOKMARK is SQL_C_UBIGINT, a 64-bit one.
inline constexpr SQLSMALLINT kCBookmark32 = SQL_C_ULONG;
inline constexpr SQLSMALLINT kCBookmark64 = -27;  // SQL_C_UBIGINT
// ODBC 3's variable-length bookmark (SQL_C_VARBOOKMARK): the same four bytes.
inline constexpr SQLSMALLINT kCVarBookmark = SQL_C_BINARY;

// Transfers column icol (0 = the bookmark) of the current row. Returns SQL_SUCCESS,
// SQL_SUCCESS_WITH_INFO when the value was cut (the caller decides about 01004),
// SQL_NO_DATA_FOUND when every piece of the value has been returned, or SQL_ERROR with the
// failure posted on the statement.
SQLRETURN TransferValue(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue,
                        SQLLEN cbValueMax, SQLLEN* pcbValue);

// The same for result column `column` (from 0) of a loaded row, once the caller has checked
// that there is such a row and that the column is one of the select list; the conversion is
// the one `choice` remembers (a bound column's, or SQLGetData's for the column).
SQLRETURN TransferColumn(StmtRecord& stmt, const ResultColumn& description, std::size_t column,
                         const ClientBuffer& target, ToClientChoice& choice);

// Bytes one value of the C type takes in a buffer when the type has a fixed size (numbers,
// dates, bookmarks), 0 for the character and binary types. SQL_C_DEFAULT stands for the
// default C type of sqlType.
SQLLEN FixedCTypeSize(SQLSMALLINT cType, SQLSMALLINT sqlType);

}  // namespace corvant
