#include "driver/parameters.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN BindParameter(StmtRecord& stmt, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN, SQLSMALLINT,
                        SQLPOINTER, SQLLEN, SQLLEN*) {
  return NotSupported(stmt);
}
SQLRETURN NumParams(StmtRecord& stmt, SQLSMALLINT*) { return NotSupported(stmt); }

}  // namespace corvant
