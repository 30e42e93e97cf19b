// Records that give no row, passed over before anything is made of them (see passing_over.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "exec/execute_state.h"

namespace corvant {

// Sets the table's record filter once per execution: the conditions on table d alone, when
// a record's failing them can change nothing but that nothing more is done with it: no outer
// join, no record rules (but AUDIT_VAT's, see ScanState::splitFilter), no key range that the
// conditions' values end, no progress callback or trace that would see the records the tables
// after it then do not read.
void PlanRecordFilter(StatementExecution& ex, std::size_t d);

// Plans, once per execution, whether a record of table d may be left when the one record it
// links the next table to fails that table's conditions on it alone: the next table is
// reached from d by a link to one record and has a record filter, and d has no record rules.
void PlanInnerRejection(StatementExecution& ex, std::size_t d);

// Whether record n exists and gives no row (RejectsRecord). A record cut short under the view
// is left to the copy, which finds it missing.
bool Rejects(StatementExecution& ex, std::size_t d, std::uint32_t n);

// From record n on, the first record of table d that is not known to give no row (0: the
// table ends), with each record passed over counted, and a cancel answered, as the scan does
// for a record Rejects. Record filters are only planned where nothing else would see such a
// record (no progress callback, no trace of records). While the cursor gives the records in
// turn they are taken from one view of several records.
std::uint32_t SkipRejected(StatementExecution& ex, std::size_t d, std::uint32_t n);

// Whether the split just read into AUDIT_VAT's table d, whose VAT rows are known, gives none of
// them for its stored columns (ScanState::splitFilter); its rows are then counted as read.
bool SplitRowsFail(StatementExecution& ex, std::size_t d);

// From record n on, the first record of table d that may give a row, where records that give
// none are known from their bytes: AUDIT_VAT's splits that fail their stored columns' tests,
// STOCK_COMP's items without components.
std::uint32_t SkipRecordsWithoutRows(StatementExecution& ex, std::size_t d, std::uint32_t n);

}  // namespace corvant
