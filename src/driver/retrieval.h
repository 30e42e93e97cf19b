// Result description and retrieval: column bindings, descriptions, fetching and SQLGetData.
#pragma once

#include "driver/handles.h"
#include "driver/text_out.h"

namespace corvant {

SQLRETURN BindCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue);
SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, SQLPOINTER rgbDesc,
                        SQLSMALLINT cbDescMax, SQLSMALLINT* pcbDesc, SQLLEN* pfDesc);
SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLCHAR* szColName, SQLSMALLINT cbColNameMax,
                      SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale,
                      SQLSMALLINT* pfNullable);
// The name goes to a narrow or a wide buffer; cbColNameMax is the buffer's size as given.
SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT icol, const TextOut& name, SQLSMALLINT cbColNameMax,
                      SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable);
// A text attribute goes to a narrow or a wide buffer.
SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, const TextOut& text,
                        SQLLEN* pfDesc);
// SQLFetch: the next row, or for an ODBC 3 application that has set the rowset attributes
// the next rowset, as SQLFetchScroll gives it.
SQLRETURN Fetch(StmtRecord& stmt);
// The single row of ODBC 2's SQLFetch.
SQLRETURN FetchRow(StmtRecord& stmt);
SQLRETURN ExtendedFetch(StmtRecord& stmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow,
                        SQLUSMALLINT* rgfRowStatus);
// SQLFetchScroll: SQLExtendedFetch's positioning over the rowset attributes of ODBC 3
// (SQL_ATTR_ROW_ARRAY_SIZE, SQL_ATTR_ROW_STATUS_PTR, SQL_ATTR_ROWS_FETCHED_PTR,
// SQL_ATTR_FETCH_BOOKMARK_PTR for SQL_FETCH_BOOKMARK).
SQLRETURN FetchScroll(StmtRecord& stmt, SQLSMALLINT fetchOrientation, SQLLEN fetchOffset);
// The rowset fetch both serve: rowsetLength rows positioned by the fetch type.
SQLRETURN FetchRowset(StmtRecord& stmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN rowsetLength, SQLULEN* pcrow,
                      SQLUSMALLINT* rgfRowStatus);
SQLRETURN GetData(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue);
SQLRETURN NumResultCols(StmtRecord& stmt, SQLSMALLINT* pccol);
SQLRETURN RowCount(StmtRecord& stmt, SQLLEN* pcrow);
SQLRETURN MoreResults(StmtRecord& stmt);

}  // namespace corvant
