// What a statement handle holds for execution: its prepared statement, the execution state
// built for it, and the cancel state shared with SQLCancel. The driver's SQLPrepare hands the
// prepared statement over, SQLExecute runs it, the fetch functions read the executed result,
// SQLFreeStmt (SQL_CLOSE) closes it and SQLCancel cancels it from another thread.
//
// SQLExecute's body keeps this shape, so that the error is posted before the executing flag
// is cleared and a waiting SQLCancel closes the cursor only after the executing thread has
// left the statement:
//
//   ExecutingScope scope(cancelStateOfTheHandle);
//   try { runtime.Execute(environment); return SQL_SUCCESS; }
//   catch (const DriverError& e) { stmt.Post(e.code()); return SQL_ERROR; }
//   catch (const std::bad_alloc&) { stmt.Post(DiagCode::OutOfMemory); return SQL_ERROR; }
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "exec/cancel.h"
#include "exec/execute.h"
#include "exec/execute_state.h"
#include "sql/prepared_statement.h"

namespace corvant {

class StatementRuntime {
 public:
  // The cancel state is the statement handle's, shared with SQLCancel.
  StatementRuntime(ResultFiles paths, ProgressCounters& counters, CancelState& cancel)
      : paths_(std::move(paths)), counters_(counters), cancel_(cancel) {}
  StatementRuntime(const StatementRuntime&) = delete;
  StatementRuntime& operator=(const StatementRuntime&) = delete;

  // Takes a newly prepared statement; the previous one and its result are dropped.
  void SetPrepared(PreparedStatement statement);
  // Drops the prepared statement (a failed prepare leaves none).
  void ClearPrepared();
  bool HasPrepared() const { return prepared_ != nullptr; }
  PreparedStatement* Prepared() { return prepared_.get(); }

  // Executes the prepared statement. Throws DriverError: "Function sequence error" when none is
  // prepared, otherwise what the execution posts.
  void Execute(const ExecuteEnvironment& environment);

  // The executed result, nullptr when there is none.
  StatementExecution* Result() { return execution_ && execution_->executed ? execution_.get() : nullptr; }
  const StatementExecution* Result() const { return execution_ && execution_->executed ? execution_.get() : nullptr; }

  // SQLFreeStmt (SQL_CLOSE): the result is discarded, the prepared statement stays.
  void Close();

  CancelState& Cancel() { return cancel_; }

  // The client's progress callback and the message pump for the executions that follow;
  // empty functions for none.
  void SetSignals(std::function<void()> callback, std::function<void()> pump) {
    callback_ = std::move(callback);
    pump_ = std::move(pump);
  }

 private:
  ResultFiles paths_;
  ProgressCounters& counters_;
  CancelState& cancel_;
  std::unique_ptr<PreparedStatement> prepared_;
  std::unique_ptr<StatementExecution> execution_;
  std::function<void()> callback_;
  std::function<void()> pump_;
};

}  // namespace corvant
