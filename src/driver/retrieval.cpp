#include "driver/retrieval.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN BindCol(StmtRecord& stmt, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) { return NotSupported(stmt); }
SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*, SQLLEN*) {
  return NotSupported(stmt);
}
SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                      SQLSMALLINT*, SQLSMALLINT*) {
  return NotSupported(stmt);
}
SQLRETURN Fetch(StmtRecord& stmt) { return NotSupported(stmt); }
SQLRETURN ExtendedFetch(StmtRecord& stmt, SQLUSMALLINT, SQLLEN, SQLULEN*, SQLUSMALLINT*) { return NotSupported(stmt); }
SQLRETURN GetData(StmtRecord& stmt, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) { return NotSupported(stmt); }
SQLRETURN NumResultCols(StmtRecord& stmt, SQLSMALLINT*) { return NotSupported(stmt); }
SQLRETURN RowCount(StmtRecord& stmt, SQLLEN*) { return NotSupported(stmt); }
SQLRETURN MoreResults(StmtRecord& stmt) { return NotSupported(stmt); }

}  // namespace corvant
