// The sorts of an execution: the keys of the grouping and of ORDER BY, and the sort of a
// pass's input with the statement's progress counters, cancel test and trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "exec/execute_state.h"
#include "results/sort_compare.h"

namespace corvant {

// The grouping columns as keys of a first-pass row.
std::vector<SortKey> GroupKeys(const PreparedStatement& s);
// The ORDER BY columns as keys of a result-column row, or of a first-pass row.
std::vector<SortKey> OrderKeys(const PreparedStatement& s, bool resultForm);

// Sorts the result store's input by keys into its row index. The progress counter at rowsAt
// and the trace report `rows` rows, the rows the pass stands for (its input's rows, unless it
// found its result from fewer); the steps go to the counter at stepsAt. Throws DriverError
// "SQLCancel was called for this statement" when cancelled.
void SortPass(StatementExecution& ex, std::span<const SortKey> keys, std::size_t rowsAt, std::size_t stepsAt,
              std::uint32_t rows);

}  // namespace corvant
