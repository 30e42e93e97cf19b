#include "driver/handle_calls.h"

#include <new>
#include <string>

#include "driver/call_frame.h"
#include "diag/trace.h"
#include "platform/temp_file.h"

namespace corvant {

void LoadByOrdinal() {}

SQLRETURN AllocEnv(SQLHENV* phenv) {
  if (phenv == nullptr) return SQL_ERROR;  // nowhere to post
  EnvRecord* env = new (std::nothrow) EnvRecord();
  if (env == nullptr) return SQL_ERROR;
  *phenv = env;
  return SQL_SUCCESS;
}

SQLRETURN AllocConnect(EnvRecord& env, SQLHDBC* phdbc) {
  if (phdbc == nullptr) return PostError(env, DiagCode::NullPointer);
  DbcRecord* dbc = new (std::nothrow) DbcRecord(&env);
  if (dbc == nullptr) {
    *phdbc = SQL_NULL_HDBC;
    return SQL_ERROR;  // no diagnostic, as for any failed record allocation
  }
  *phdbc = dbc;
  return SQL_SUCCESS;
}

SQLRETURN AllocStmt(DbcRecord& dbc, SQLHSTMT* phstmt) {
  if (phstmt == nullptr) return PostError(dbc, DiagCode::NullPointer);
  *phstmt = SQL_NULL_HSTMT;

  const std::string dir = dbc.connection.tempPath.empty() ? platform::SystemTempDirectory() : dbc.connection.tempPath;
  std::optional<StatementFiles> files = StatementFiles::Create(dir);
  if (!files) return PostError(dbc, DiagCode::CannotOpenResultFile);

  std::unique_ptr<StmtRecord> stmt(new (std::nothrow) StmtRecord(&dbc, std::move(*files)));
  if (!stmt) return PostError(dbc, DiagCode::OutOfMemory);
  if (!stmt->rowStatus.EnsureCapacity(static_cast<std::size_t>(stmt->options.rowsetSize))) {
    return PostError(dbc, DiagCode::OutOfMemory);
  }
  stmt->reportValues = dbc.connection.report;
  stmt->options.queryTimeout = dbc.queryTimeout;

  if (Trace().On(TraceCategory::Connect)) {
    const auto paths = stmt->files.Paths();
    TraceWrite(paths[0] + ",   " + paths[1] + ",   " + paths[2] + ",   " + paths[3] + " }");
  }
  *phstmt = &dbc.Adopt(std::move(stmt));
  return SQL_SUCCESS;
}

void CloseCursor(StmtRecord& stmt) {
  stmt.pending = DiagCode::None;
  stmt.repeatCount = 0;
  for (std::size_t i = 0; i < stmt.rowStatus.capacity(); ++i) stmt.rowStatus[i] = RowStatusEntry{};
  stmt.result.CloseCursor();
  stmt.files.Reset();
  stmt.rowCount = 0;
  stmt.positionedCount = 0;
  stmt.affectedRows = 0;
  stmt.currentRow = 0;
  stmt.currentBookmark = 0;
  stmt.callerRowStatus = nullptr;
  stmt.parameterCount = 0;
  stmt.dataAtExecution.Clear();  // closing ends a wait for SQLPutData (SQLCancel does so)
  stmt.cancelState = 0;
  LoadByOrdinal();
}

namespace {

const char* FreeStmtOptionName(SQLUSMALLINT option) {
  switch (option) {
    case SQL_CLOSE: return "SQL_CLOSE";
    case SQL_DROP: return "SQL_DROP";
    case SQL_UNBIND: return "SQL_UNBIND";
    case SQL_RESET_PARAMS: return "SQL_RESET_PARAMS";
    default: return nullptr;
  }
}

}  // namespace

SQLRETURN FreeStmt(StmtRecord& stmt, SQLUSMALLINT option) {
  // The entry line is written here, so that SQLCancel, which ends in SQLFreeStmt, writes it too.
  const char* name = FreeStmtOptionName(option);
  if (Trace().On(TraceCategory::Connect)) TraceWrite(std::string("\r\n{SQLFreeStmt ") + (name ? name : ""));
  if (name == nullptr) return PostError(stmt, DiagCode::OptionOutOfRange);
  switch (option) {
    case SQL_CLOSE:
      CloseCursor(stmt);
      break;
    case SQL_UNBIND:
      stmt.boundColumns.Release();
      break;
    case SQL_RESET_PARAMS:
      stmt.parameters.Release();
      break;
    case SQL_DROP: {
      stmt.boundColumns.Release();
      stmt.parameters.Release();
      CloseCursor(stmt);
      // Dropping destroys the record and, with it, deletes the four files.
      DbcRecord* dbc = stmt.dbc;
      if (dbc != nullptr) dbc->Drop(stmt);
      break;
    }
  }
  return SQL_SUCCESS;
}

SQLRETURN CloseOpenCursor(StmtRecord& stmt) {
  if (!stmt.result.HasRows()) return PostError(stmt, DiagCode::InvalidCursorState);
  return FreeStmt(stmt, SQL_CLOSE);
}

SQLRETURN Disconnect(DbcRecord& dbc) {
  // Statements do not outlive their connection: dropping them here deletes their files,
  // which the Driver Manager's own release of its statement handles would leave behind.
  dbc.DropAllStatements();
  return SQL_SUCCESS;
}

SQLRETURN FreeConnect(DbcRecord& dbc) {
  delete &dbc;  // drops any statement never dropped, deleting its files
  return SQL_SUCCESS;
}

SQLRETURN FreeEnv(EnvRecord& env) {
  // Connections keep a plain pointer to this record, so they must be freed before it.
  delete &env;
  return SQL_SUCCESS;
}

}  // namespace corvant
