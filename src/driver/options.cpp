#include "driver/options.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN SetConnectOption(DbcRecord& dbc, SQLUSMALLINT, SQLULEN) { return NotSupported(dbc); }
SQLRETURN GetConnectOption(DbcRecord& dbc, SQLUSMALLINT, SQLPOINTER) { return NotSupported(dbc); }
SQLRETURN SetStmtOption(StmtRecord& stmt, SQLUSMALLINT, SQLULEN) { return NotSupported(stmt); }
SQLRETURN GetStmtOption(StmtRecord& stmt, SQLUSMALLINT, SQLPOINTER) { return NotSupported(stmt); }

}  // namespace corvant
