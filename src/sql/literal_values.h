// Literals whose value preparation fixes at once: the numbers of the select list and the
// ODBC date, time and timestamp escapes.
#pragma once

#include "conversion/conversion_context.h"
#include "sql/value_record.h"

namespace corvant {

// Converts the literal's text into its inline value in the literal's SQL type (SQL_DOUBLE,
// SQL_DATE, SQL_TIME or SQL_TIMESTAMP), as value conversion reads client text. A text that
// is no such value throws its conversion message ("Invalid date format; should be
// yyyy-mm-dd", ...). Other types are left to execution, which converts every literal when
// it binds the statement.
void ConvertLiteralValue(ValueRecord& literal, const ConversionContext& context);

}  // namespace corvant
