// GROUP BY. While the scan runs, each selected row is added to its group in a hash table
// (results/group_table.h): the group keeps its first row, whose values it shows, and its
// aggregates' accumulators. Only the groups are sorted afterwards, never the rows. Rows the
// table cannot take — grouping keys compared with a tolerance (doubles, timestamps), or more
// groups than the memory bound holds — are written to the scan's output as before and sorted
// by the grouping columns; the grouping pass then merges both in key order. Every row reaches
// its group's accumulators in scan order, so groups, their order and their values are the
// same whichever way a row went.
#pragma once

#include "exec/execute_state.h"

namespace corvant {

// At the start of an execution, after the aggregates were reset: the table for a grouped
// query whose keys it can hold, nothing otherwise.
void StartGrouping(StatementExecution& ex);

// A selected row of a grouped query: accumulated into its group, or written to the scan's
// output. Throws DriverError on a result-file failure.
void GroupRow(StatementExecution& ex);

// After the scan: one result-column row per group that passes HAVING, in the order of the
// grouping columns, written to the second data file, which becomes the input.
void GroupingPass(StatementExecution& ex);

}  // namespace corvant
