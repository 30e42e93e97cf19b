// Sorting a result: builds the row index of a data result file in key order.
//
// Each row's keys are copied with its row number into a compact key image; blocks of images
// are sorted stably, kept in memory when they all fit the budget and otherwise written as
// runs to a scratch file, and the runs are then merged into the index. Rows in memory never
// move; rows that are on disk travel with their keys and are written behind the index
// entries in their new order, so that fetching reads them in sequence. Rows with equal keys
// keep their order. Cancellation is tested at every step: every 65 536 comparisons, after
// every block and every few thousand merged rows.
#pragma once

#include "results/result_file.h"
#include "results/result_index.h"
#include "results/result_memory_budget.h"
#include "results/sort_request.h"

namespace corvant {

// Sorts the rows of input by request.keys into index. With no keys, or fewer than two rows,
// the index lists the rows in order. scratch is another data result file of the statement
// whose rows are no longer needed; it may be emptied to hold sort runs. File failures throw
// DriverError ("Cannot open result file", "Disk full, writing result file").
[[nodiscard]] SortStatus SortRows(ResultFile& input, RowIndex& index, ResultFile& scratch, MemoryBudget& budget,
                                  const SortRequest& request);

}  // namespace corvant
