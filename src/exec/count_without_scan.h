// SELECT COUNT(*) over one table with nothing to test or compute for a record: the count is
// the number of rows a pass would give, taken from the table's file without reading a
// record, whenever nothing could tell the two apart — no condition, no other aggregate, no
// progress callback (which a pass calls for every record) and no trace of the records read.
#pragma once

#include "exec/execute_state.h"

namespace corvant {

// Counts the statement's rows when it may, as the scan pass would have counted them (the
// aggregates, the records selected and read, the progress block); false when the scan must
// run.
bool CountWithoutScan(StatementExecution& ex);

}  // namespace corvant
