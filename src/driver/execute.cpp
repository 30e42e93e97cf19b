// SQLExecDirect, SQLExecute and SQLCancel over the statement's prepared SELECT.
//
// The statement is marked executing for the whole of SQLExecute and SQLExecDirect (its
// prepare included), and SQLCancel looks only at the handle's cancel status and executing
// flag until the executing thread has left: it never touches a result that a prepare may be
// replacing under it.
#include "driver/execute.h"

#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <thread>

#include "driver/call_frame.h"
#include "diag/debug_settings.h"
#include "diag/error.h"
#include "driver/execute_result_set.h"
#include "driver/handle_calls.h"
#include "driver/parameters.h"
#include "driver/parameters_value.h"
#include "driver/prepare.h"
#include "diag/trace.h"
#include "platform/message_pump.h"

namespace corvant {
namespace {

std::uint32_t HandleBits(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

ExecuteEnvironment EnvironmentOf(StmtRecord& stmt, SelectResultSet& select) {
  ExecuteEnvironment env;
  env.connection = &stmt.dbc->connection;
  env.company = &select.Company();
  env.vat.fromSystem = true;
  env.conversion = stmt.result.conversion;
  env.useBookmarks = stmt.options.useBookmarks != 0;
  env.memoryBound = stmt.dbc->connection.resultMemoryBytes;
  const ConversionContext conversion = env.conversion;
  env.bindParameter = [&stmt, conversion](std::uint16_t index, ValueRecord& value) {
    BindParameterInto(stmt, index, value, conversion);
  };
  return env;
}

// Runs the prepared SELECT with its parameters' values. Errors are posted here, before the
// executing scope ends.
SQLRETURN RunExecution(StmtRecord& stmt, SelectResultSet* select) {
  if (select == nullptr) return PostError(stmt, DiagCode::FunctionSequenceError);
  try {
    StatementCancel cancel(stmt);
    QueryTimer timer(cancel, stmt.options.queryTimeout);
    StatementRuntime& runtime = select->Runtime();
    if (stmt.progressCallback != nullptr) {
      const ProgressCallback callback = stmt.progressCallback;
      const SQLULEN value = stmt.callbackValue;
      void* block = &stmt.progress;
      runtime.SetSignals([callback, value, block] { callback(block, value); }, [] { PumpMessages(); });
    } else {
      runtime.SetSignals({}, {});
    }
    runtime.Execute(EnvironmentOf(stmt, *select));
    stmt.currentRow = 0;
    stmt.result.ResetPieces();
    stmt.result.onRow = false;
    return SQL_SUCCESS;
  } catch (const DriverError& e) {
    stmt.Post(e.code(), e.details());
  } catch (const std::bad_alloc&) {
    stmt.Post(DiagCode::OutOfMemory);
  }
  return SQL_ERROR;
}

// SQLExecute's work inside the executing scope: the execution runs at once, or once the
// values of the markers bound for data at execution have been sent.
SQLRETURN ExecuteInScope(StmtRecord& stmt) {
  SelectResultSet* select = PreparedSelect(stmt);
  if (Trace().On(TraceCategory::Prepare) || Trace().On(TraceCategory::Execute)) {
    TracePrintf("\r\n{SQLExecute, lpStmt=%08x, lpDbc=%08x StateType=%04x", HandleBits(&stmt), HandleBits(stmt.dbc), 0u);
  }
  // The prepared statement's markers (the statement's own count is gone once its cursor closed).
  const PreparedStatement* prepared = select != nullptr ? select->Runtime().Prepared() : nullptr;
  if (prepared != nullptr && StartDataAtExecution(stmt, prepared->parameters.size())) return SQL_NEED_DATA;
  return RunExecution(stmt, select);
}

}  // namespace

SQLRETURN ExecuteWithSentData(StmtRecord& stmt) {
  StatementCancel cancel(stmt);
  ExecutingScope scope(cancel);
  stmt.dataAtExecution.waiting = false;
  return RunExecution(stmt, PreparedSelect(stmt));
}

SQLRETURN ExecDirect(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr) {
  StatementCancel cancel(stmt);
  ExecutingScope scope(cancel);
  try {
    const SQLRETURN prepared = Prepare(stmt, szSqlStr, cbSqlStr);
    if (prepared != SQL_SUCCESS) return prepared;
  } catch (const DriverError& e) {
    return PostError(stmt, e);
  } catch (const std::bad_alloc&) {
    return PostError(stmt, DiagCode::OutOfMemory);
  } catch (...) {
    return PostError(stmt, DiagCode::InternalException);
  }
  return ExecuteInScope(stmt);
}

SQLRETURN Execute(StmtRecord& stmt) {
  StatementCancel cancel(stmt);
  ExecutingScope scope(cancel);
  return ExecuteInScope(stmt);
}

SQLRETURN Cancel(StmtRecord& stmt) {
  const bool cancelTrace = Trace().On(TraceCategory::Cancel);
  const std::uint32_t bits = HandleBits(&stmt);
  if (cancelTrace) TracePrintf("\r\n{SQLCancel %04x:%04x ", bits >> 16, bits & 0xFFFF);
  StatementCancel cancel(stmt);
  const auto trace = [cancelTrace](const char* text) {
    if (cancelTrace) TraceWrite(text);
  };
  // Nothing executing: the cancel closes the cursor, an ordinary call that needs the
  // connection's turn. While another call holds the turn, the statement may begin to execute
  // (that call may be its SQLExecute), and then the cancel stops it instead.
  CancelOutcome outcome = RequestCancel(cancel, trace);
  std::optional<ConnectionTurn> turn;
  while (outcome == CancelOutcome::NotExecuting && !(turn = ConnectionTurn::TryTake(stmt.dbc))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    outcome = RequestCancel(cancel, trace);
  }
  if (cancelTrace) TraceWrite("  SQLCancel}");
  if (outcome == CancelOutcome::NotExecuting) {
    stmt.ClearPending();
    return FreeStmt(stmt, SQL_CLOSE);
  }
  // A cancelled execution has left no rows and has posted HY008 for its caller, who may be
  // reading it, or preparing anew, on the other thread now; an execution inside its callback
  // ends with HY008 when the callback returns. Either way the statement is left to that thread.
  return SQL_SUCCESS;
}

}  // namespace corvant
