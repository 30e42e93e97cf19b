// The rows of SQLGetTypeInfo: one per type of the type information table.
#pragma once

#include "driver/catalog_functions_result.h"

namespace corvant {

// SQL_ALL_TYPES (0) adds every type in table order; another type adds its row, or nothing
// for a type the driver does not have (TIMESTAMP among them). The ODBC 3 codes of the date
// and time types (91, 92, 93), which the Driver Manager passes on unmapped, stand for their
// ODBC 2 codes.
void AddTypeInfoRows(CatalogResultSet& rows, SQLSMALLINT sqlType);

}  // namespace corvant
