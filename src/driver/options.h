// Connection and statement options: SQLSetConnectOption, SQLGetConnectOption,
// SQLSetStmtOption, SQLGetStmtOption, and the driver's private options.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN SetConnectOption(DbcRecord& dbc, SQLUSMALLINT fOption, SQLULEN vParam);
SQLRETURN GetConnectOption(DbcRecord& dbc, SQLUSMALLINT fOption, SQLPOINTER pvParam);
SQLRETURN SetStmtOption(StmtRecord& stmt, SQLUSMALLINT fOption, SQLULEN vParam);
SQLRETURN GetStmtOption(StmtRecord& stmt, SQLUSMALLINT fOption, SQLPOINTER pvParam);

}  // namespace corvant
