// The BindParam trace of SQLBindParameter: the names of C and SQL types and the bound value.
#pragma once

#include <string>

#include "driver/bound_parameter.h"

namespace corvant {

// " SQL_C_CHAR " and the like; empty for a code without a name.
std::string CTypeTraceName(SQLSMALLINT c_type);
std::string SqlTypeTraceName(SQLSMALLINT sql_type);

// "\r\n{SQLBindParam, wParam=0001, cType= SQL_C_CHAR , SQLType= SQL_VARCHAR "
std::string BindParamTraceLine(SQLUSMALLINT ipar, SQLSMALLINT c_type, SQLSMALLINT sql_type);

// The bound value as the trace shows it, by the C type (SQL_C_DEFAULT already replaced).
std::string BoundValueTraceText(SQLSMALLINT c_type, const BoundParameter& binding);

}  // namespace corvant
