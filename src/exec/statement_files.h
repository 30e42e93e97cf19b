// The data files one execution holds open: every table's report work file, scan index, data
// file and the companion files its computed columns read, plus the department file, opened
// together in the global open order and released at the end of the execution.
#pragma once

#include "exec/execute_state.h"

namespace corvant {

// Builds the file list (once per execution: nothing while the files are open) and opens it.
// A report table without a file to read, and a table whose optional data file does not exist,
// has no rows and is left out; a table whose optional index file does not exist is read in
// record order. Throws DriverError "Cannot open data file".
void PrepareStatementFiles(StatementExecution& ex);

// Closes the files PrepareStatementFiles opened; nothing when none are open.
void ReleaseStatementFiles(StatementExecution& ex) noexcept;

}  // namespace corvant
