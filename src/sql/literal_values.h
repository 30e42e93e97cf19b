// Literals whose value preparation fixes at once: the numbers of the select list.
#pragma once

#include "sql/value_record.h"

namespace corvant {

// Converts a select-list literal's text into its inline value (SQL_DOUBLE: the number, rounded
// to 7 decimal places as every text-to-double conversion is). Other types are left to
// execution, which converts every literal when it binds the statement.
void ConvertSelectLiteral(ValueRecord& literal);

}  // namespace corvant
