// Allocation and release of the three handle records, SQLFreeStmt's four options and
// SQLDisconnect. The call frame (call_frame.h) has cleared the handle's diagnostic and
// written the entry line before these run.
#pragma once

#include "driver/handles.h"
#include "driver/odbc_api.h"

namespace corvant {

SQLRETURN AllocEnv(SQLHENV* phenv);
SQLRETURN AllocConnect(EnvRecord& env, SQLHDBC* phdbc);
SQLRETURN AllocStmt(DbcRecord& dbc, SQLHSTMT* phstmt);
SQLRETURN FreeStmt(StmtRecord& stmt, SQLUSMALLINT option);
SQLRETURN Disconnect(DbcRecord& dbc);
SQLRETURN FreeConnect(DbcRecord& dbc);
SQLRETURN FreeEnv(EnvRecord& env);

// SQL_CLOSE: forgets the current result and its position; the statement can be executed
// again and its temporary files stay on disk.
void CloseCursor(StmtRecord& stmt);
// SQLCloseCursor: SQL_CLOSE of a cursor that is open; 24000 "Invalid Cursor State" when the
// statement has no rows to give up.
SQLRETURN CloseOpenCursor(StmtRecord& stmt);

// Exported at its ordinal on Windows; does nothing. Called as the last step of closing a cursor.
void LoadByOrdinal();

}  // namespace corvant
