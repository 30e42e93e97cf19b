// SQLExecDirect, SQLExecute and SQLCancel over the statement's prepared SELECT.
#include "driver/execute.h"

#include <cstdint>
#include <new>

#include "driver/call_frame.h"
#include "driver/debug_settings.h"
#include "driver/error.h"
#include "driver/execute_result_set.h"
#include "driver/handle_calls.h"
#include "driver/parameters_value.h"
#include "driver/prepare.h"
#include "driver/trace.h"
#include "platform/message_pump.h"

namespace corvant {
namespace {

std::uint32_t HandleBits(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

ExecuteEnvironment EnvironmentOf(StmtRecord& stmt, SelectResultSet& select) {
  ExecuteEnvironment env;
  env.connection = &stmt.dbc->connection;
  env.company = &select.Company();
  env.vat = SystemVatModeSettings();
  env.conversion = stmt.result.conversion;
  env.useBookmarks = stmt.options.useBookmarks != 0;
  const ConversionContext conversion = env.conversion;
  env.bindParameter = [&stmt, conversion](std::uint16_t index, ValueRecord& value) {
    BindParameterInto(stmt, index, value, conversion);
  };
  return env;
}

}  // namespace

SQLRETURN ExecDirect(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr) {
  const SQLRETURN prepared = Prepare(stmt, szSqlStr, cbSqlStr);
  if (prepared != SQL_SUCCESS) return prepared;
  return Execute(stmt);
}

SQLRETURN Execute(StmtRecord& stmt) {
  SelectResultSet* select = PreparedSelect(stmt);
  if (Trace().On(TraceCategory::Prepare) || Trace().On(TraceCategory::Execute)) {
    TracePrintf("\r\n{SQLExecute, lpStmt=%08x, lpDbc=%08x StateType=%04x", HandleBits(&stmt), HandleBits(stmt.dbc), 0u);
  }
  if (select == nullptr) return PostError(stmt, DiagCode::FunctionSequenceError);
  StatementRuntime& runtime = select->Runtime();
  ExecuteEnvironment env = EnvironmentOf(stmt, *select);
  // The error is posted inside the executing scope, so that a waiting SQLCancel closes the
  // cursor only after this thread has finished with the statement.
  ExecutingScope scope(runtime.Cancel());
  try {
    if (runtime.Prepared() != nullptr) {
      // The execution's callback and message pump.
      if (stmt.progressCallback != nullptr) {
        const ProgressCallback callback = stmt.progressCallback;
        const SQLULEN value = stmt.callbackValue;
        void* block = &stmt.progress;
        runtime.SetSignals([callback, value, block] { callback(block, value); }, [] { PumpMessages(); });
      } else {
        runtime.SetSignals({}, {});
      }
    }
    runtime.Execute(env);
    stmt.currentRow = 0;
    stmt.result.ResetPieces();
    stmt.result.onRow = false;
    return SQL_SUCCESS;
  } catch (const DriverError& e) {
    stmt.Post(e.code());
  } catch (const std::bad_alloc&) {
    stmt.Post(DiagCode::OutOfMemory);
  }
  return SQL_ERROR;
}

SQLRETURN Cancel(StmtRecord& stmt) {
  SelectResultSet* select = PreparedSelect(stmt);
  const bool cancelTrace = Trace().On(TraceCategory::Cancel);
  const std::uint32_t bits = HandleBits(&stmt);
  if (cancelTrace) TracePrintf("\r\n{SQLCancel %04x:%04x ", bits >> 16, bits & 0xFFFF);
  CancelOutcome outcome = CancelOutcome::NotExecuting;
  if (select != nullptr) {
    auto trace = [cancelTrace](const char* text) {
      if (cancelTrace) TraceWrite(text);
    };
    outcome = RequestCancel(select->Runtime().Cancel(), trace);
  }
  if (cancelTrace) TraceWrite("  SQLCancel}");
  switch (outcome) {
    case CancelOutcome::NotExecuting:
      stmt.ClearPending();
      return FreeStmt(stmt, SQL_CLOSE);
    case CancelOutcome::Cancelled:
      // The cancelled execution has posted HY008 for its caller, who may be reading it on the
      // other thread now: only the engine's result is let go, the statement's diagnostic and
      // cursor fields stay as that thread left them.
      select->CloseCursor();
      return SQL_SUCCESS;
    case CancelOutcome::OwnExecution:
      // From the statement's own progress callback: the execution ends with HY008 when the
      // callback returns; its cursor cannot be closed under it.
      return SQL_SUCCESS;
  }
  return SQL_SUCCESS;
}

}  // namespace corvant
