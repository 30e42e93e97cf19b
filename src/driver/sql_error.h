// SQLError: returns the pending diagnostic of the most specific handle given and clears it
// (a statement's repeat count holds it for that many more calls).
#pragma once

#include "driver/handles.h"
#include "driver/odbc_api.h"

namespace corvant {

SQLRETURN Error(EnvRecord* env, DbcRecord* dbc, StmtRecord* stmt, SQLCHAR* szSqlState, SQLINTEGER* pfNativeError,
                SQLCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg);

}  // namespace corvant
