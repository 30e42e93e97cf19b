#include "driver/catalog_functions.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN Tables(StmtRecord& stmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                 SQLSMALLINT) {
  return NotSupported(stmt);
}
SQLRETURN Columns(StmtRecord& stmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                  SQLSMALLINT) {
  return NotSupported(stmt);
}
SQLRETURN Statistics(StmtRecord& stmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                     SQLUSMALLINT, SQLUSMALLINT) {
  return NotSupported(stmt);
}
SQLRETURN SpecialColumns(StmtRecord& stmt, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                         SQLSMALLINT, SQLUSMALLINT, SQLUSMALLINT) {
  return NotSupported(stmt);
}
SQLRETURN GetTypeInfo(StmtRecord& stmt, SQLSMALLINT) { return NotSupported(stmt); }

}  // namespace corvant
