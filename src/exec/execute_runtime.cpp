/*
 * Builds the execution state at the first execute and reuses it until the statement is replaced or
 * cleared.
 */
#include "exec/execute_runtime.h"

#include "diag/error.h"

namespace corvant {

void StatementRuntime::SetPrepared(PreparedStatement statement) {
  // The execution holds a reference to the prepared statement, so it goes first.
  execution_.reset();
  prepared_ = std::make_unique<PreparedStatement>(std::move(statement));
}

void StatementRuntime::ClearPrepared() {
  execution_.reset();
  prepared_.reset();
}

void StatementRuntime::Execute(const ExecuteEnvironment& environment) {
  if (!prepared_) Fail(DiagCode::FunctionSequenceError);
  if (!execution_) {
    execution_ = std::make_unique<StatementExecution>(*prepared_, environment, paths_, cancel_, counters_);
  } else {
    // A reused execution still holds the previous run's environment.
    execution_->env = environment;
  }
  execution_->signals.callback = callback_;
  execution_->signals.pump = pump_;
  ExecuteStatement(*execution_);
}

void StatementRuntime::Close() {
  if (execution_) CloseResult(*execution_);
}

}  // namespace corvant
