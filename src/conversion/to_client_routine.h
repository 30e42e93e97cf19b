// The conversion of one column's values into one C type, chosen once for the pair of C type
// and SQL type, so that a row's values cost no dispatch on their types. The common pairs
// (integers to SQL_C_LONG, doubles to SQL_C_DOUBLE, dates to SQL_C_DATE and SQL_C_TIMESTAMP,
// texts to SQL_C_CHAR and SQL_C_WCHAR) have routines of their own; every other pair, a NULL and any value of another
// SQL type than the routine was chosen for go through ConvertToClient. Each routine gives
// exactly what ConvertToClient gives for the same value.
#pragma once

#include "conversion/conversion.h"

namespace corvant {

using ToClientRoutine = ToClientStatus (*)(const StoredValue& value, const ClientBuffer& target,
                                           SQLLEN& partial_offset, const ConversionContext& context);

// The routine for values of sql_type asked for as c_type (SQL_C_DEFAULT and the ODBC 3 date
// and time codes allowed).
ToClientRoutine ChooseToClientRoutine(SQLSMALLINT c_type, SQLSMALLINT sql_type) noexcept;

// A routine remembered for the C type and SQL type it was chosen for.
struct ToClientChoice {
  SQLSMALLINT c_type = 0;
  SQLSMALLINT sql_type = 0;
  ToClientRoutine routine = nullptr;

  // The routine for the pair, chosen again only when the pair has changed.
  ToClientRoutine For(SQLSMALLINT c, SQLSMALLINT sql) noexcept {
    if (routine == nullptr || c != c_type || sql != sql_type) {
      routine = ChooseToClientRoutine(c, sql);
      c_type = c;
      sql_type = sql;
    }
    return routine;
  }
};

}  // namespace corvant
