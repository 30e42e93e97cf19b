// Parameters: SQLBindParameter, SQLNumParams and SQLDescribeParam; the values given at
// execution through SQLParamData and SQLPutData.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN BindParameter(StmtRecord& stmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType, SQLSMALLINT fCType,
                        SQLSMALLINT fSqlType, SQLULEN cbColDef, SQLSMALLINT ibScale, SQLPOINTER rgbValue,
                        SQLLEN cbValueMax, SQLLEN* pcbValue);
SQLRETURN NumParams(StmtRecord& stmt, SQLSMALLINT* pcpar);
// The type of the column marker ipar is compared with (a VARCHAR when none).
SQLRETURN DescribeParam(StmtRecord& stmt, SQLUSMALLINT ipar, SQLSMALLINT* pfSqlType, SQLULEN* pcbParamDef,
                        SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable);

// Data at execution. SQLExecute and SQLExecDirect answer SQL_NEED_DATA when a marker's
// binding says SQL_DATA_AT_EXEC or SQL_LEN_DATA_AT_EXEC(n); each SQLParamData then hands back
// the next such binding's value pointer (SQL_NEED_DATA), SQLPutData sends its value, and the
// SQLParamData after the last one executes the statement and answers as SQLExecute does.
SQLRETURN ParamData(StmtRecord& stmt, SQLPOINTER* prgbValue);
SQLRETURN PutData(StmtRecord& stmt, SQLPOINTER rgbValue, SQLLEN cbValue);

// Whether the execution of a statement with this many markers must wait for data first:
// collects the markers bound for data at execution and starts the wait when there are any
// (the ODBC 3 driver only).
bool StartDataAtExecution(StmtRecord& stmt, std::size_t markers);

}  // namespace corvant
