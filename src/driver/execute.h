// SQLExecDirect, SQLExecute and SQLCancel.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN ExecDirect(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr);
SQLRETURN Execute(StmtRecord& stmt);
// The execution SQLParamData starts once every value for data at execution has been sent.
SQLRETURN ExecuteWithSentData(StmtRecord& stmt);
// Runs under CancelCall: the pending code is not cleared at entry, since the statement may
// be executing on another thread; Cancel clears it itself when it is not.
SQLRETURN Cancel(StmtRecord& stmt);

}  // namespace corvant
