// Result description and retrieval: column bindings, descriptions, fetching and SQLGetData.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN BindCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue);
SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, SQLPOINTER rgbDesc,
                        SQLSMALLINT cbDescMax, SQLSMALLINT* pcbDesc, SQLLEN* pfDesc);
// Needs a result but no rows, so it works on a statement that is only prepared. The pointers for
// type, length, scale and nullability may be null.
SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLCHAR* szColName, SQLSMALLINT cbColNameMax,
                      SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale,
                      SQLSMALLINT* pfNullable);
SQLRETURN Fetch(StmtRecord& stmt);
SQLRETURN ExtendedFetch(StmtRecord& stmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow,
                        SQLUSMALLINT* rgfRowStatus);
// Needs a loaded row. Column 0 is the bookmark, readable only while the statement's bookmark
// option is on.
SQLRETURN GetData(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue);
SQLRETURN NumResultCols(StmtRecord& stmt, SQLSMALLINT* pccol);
// Falls back to the statement's affected row count while the result has no rows to fetch.
SQLRETURN RowCount(StmtRecord& stmt, SQLLEN* pcrow);
SQLRETURN MoreResults(StmtRecord& stmt);

}  // namespace corvant
