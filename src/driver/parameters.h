// Parameters: SQLBindParameter and SQLNumParams.
#pragma once

#include "driver/handles.h"

namespace corvant {

// ipar counts from 1. The value and length pointers are stored, so the client's memory must stay
// valid until execution has read it.
SQLRETURN BindParameter(StmtRecord& stmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType, SQLSMALLINT fCType,
                        SQLSMALLINT fSqlType, SQLULEN cbColDef, SQLSMALLINT ibScale, SQLPOINTER rgbValue,
                        SQLLEN cbValueMax, SQLLEN* pcbValue);
SQLRETURN NumParams(StmtRecord& stmt, SQLSMALLINT* pcpar);

}  // namespace corvant
