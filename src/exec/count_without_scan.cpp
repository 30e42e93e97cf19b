/*
 * Answers a bare COUNT(*) from a row count obtained without reading records, and leaves the
 * counters as a scan would have. On false nothing has been changed, and the caller has to run the
 * scan.
 */
#include "exec/count_without_scan.h"

#include <algorithm>

#include "exec/scan.h"
#include "files/file_trace.h"

namespace corvant {
namespace {

bool CountsOnly(const PreparedStatement& s) {
  // The test for an empty aggregate list matters because the all_of at the end is true for an
  // empty range.
  if (s.tables.size() != 1 || !s.hasAggregates || !s.group.empty() || s.aggregates.empty()) return false;
  if (!s.expressions.empty() || !s.fields.empty() || !s.inClauses.empty() || !s.parameters.empty()) return false;
  if (s.where.kind != ValueKind::True || s.tables[0].filter.kind != ValueKind::True) return false;
  const auto tested = [](const ConditionSet& set) { return set.condition.kind != ValueKind::True; };
  if (std::any_of(s.conditionSets.begin(), s.conditionSets.end(), tested)) return false;
  return std::all_of(s.aggregates.begin(), s.aggregates.end(),
                     [](const AggregateEntry& a) { return a.result.aggKind == AggKind::CountAll; });
}

}  // namespace

bool CountWithoutScan(StatementExecution& ex) {
  if (!CountsOnly(ex.stmt) || ex.signals.HasCallback() || ex.traceExecute || ex.traceDataBuffer ||
      RecordReadsTraced()) {
    return false;
  }
  const std::optional<std::uint32_t> rows = RowsWithoutReading(ex, 0);
  if (!rows) return false;
  // A cancel that came before the first record still ends the execution.
  if (*rows != 0) ex.signals.ThrowIfCancelled(nullptr);
  ex.signals.Set(progress::kFirstTableRecords, ScanTotal(ex, 0));
  ex.signals.Set(progress::kFirstTableRead, *rows);
  ex.tables[0].recordsRead += *rows;
  ex.scans[0].readThisScan = *rows;
  ex.recordsSelected = *rows;
  // Setting the count is enough: FinishGroup copies aggCount into the result value and sets its
  // length.
  for (AggregateEntry& agg : ex.stmt.aggregates) agg.result.aggCount = *rows;
  return true;
}

}  // namespace corvant
