// SQLExecDirect, SQLExecute and SQLCancel.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN ExecDirect(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr);
SQLRETURN Execute(StmtRecord& stmt);
SQLRETURN Cancel(StmtRecord& stmt);

}  // namespace corvant
