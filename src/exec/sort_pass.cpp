/*
 * Turns a prepared statement's grouping and ORDER BY entries into sort keys, and runs the result
 * store's sort with them. A key holds only offsets into a row, so it must be used on rows of the
 * layout it was built for. SortPass ties the sort to the execution's signals, through which
 * counters, progress and cancel pass.
 */
#include "exec/sort_pass.h"

#include <algorithm>

#include "diag/debug_settings.h"
#include "diag/error.h"
#include "diag/trace.h"

namespace corvant {

std::vector<SortKey> GroupKeys(const PreparedStatement& s) {
  std::vector<SortKey> keys;
  for (const GroupEntry& g : s.group) {
    if (g.aggColumn >= s.aggColumns.size()) continue;
    const ValueRecord& col = s.aggColumns[g.aggColumn];
    // The indicators follow the record, four bytes per column: with a record length of 40, column
    // 3 has its indicator at 40 + 12 = 52. Longer columns are cut to 65535 bytes, the most the
    // 16-bit length holds.
    keys.push_back({col.sqlType, static_cast<std::uint16_t>(std::min<std::uint32_t>(col.maxLength, 0xFFFF)),
                    col.recordOffset, s.aggRecordLength + 4u * g.aggColumn, false});
  }
  return keys;
}

std::vector<SortKey> OrderKeys(const PreparedStatement& s, bool resultForm) {
  std::vector<SortKey> keys;
  for (const SortEntry& e : s.sort) {
    if (e.column >= s.resultColumns.size()) continue;
    const ValueRecord& col = s.resultColumns[e.column];
    const auto length = static_cast<std::uint16_t>(std::min<std::uint32_t>(col.maxLength, 0xFFFF));
    if (resultForm) {
      keys.push_back({col.sqlType, length, col.recordOffset, s.resultRecordLength + 4u * e.column, e.descending});
    } else if (col.kind == ValueKind::ColAgg && col.index < s.aggColumns.size()) {
      // A first-pass row has no result columns, so the key points at the aggregate column behind
      // this one; a sort column of another kind gives no key.
      const ValueRecord& agg = s.aggColumns[col.index];
      keys.push_back({agg.sqlType, static_cast<std::uint16_t>(std::min<std::uint32_t>(agg.maxLength, 0xFFFF)),
                      agg.recordOffset, s.aggRecordLength + 4u * col.index, e.descending});
    }
  }
  return keys;
}

void SortPass(StatementExecution& ex, std::span<const SortKey> keys, std::size_t rowsAt, std::size_t stepsAt,
              std::uint32_t rows) {
  ex.signals.Set(rowsAt, rows);
  SortRequest request;
  request.keys = keys;
  request.rowsShown = rows;
  request.bookmarks = ex.env.useBookmarks;
  request.progress.rowsToSort = &ex.signals.Counters()[rowsAt];
  request.progress.stepsDone = &ex.signals.Counters()[stepsAt];
  // Runs on the sorting thread before the step's cancel test, so a cancel that arrives while
  // pumping stops the sort at that same step.
  request.progress.afterStep = [&ex] {
    ex.signals.Progress();
    ex.signals.Pump();
  };
  request.cancelRequested = [&ex] { return ex.signals.CancelPending(); };
  const DebugSettings& trace = Trace();
  if (trace.On(TraceCategory::Sort)) request.trace.sort = [](std::string_view t) { TraceWrite(t); };
  if (trace.On(TraceCategory::Execute)) request.trace.execute = [](std::string_view t) { TraceWrite(t); };
  if (trace.On(TraceCategory::Cancel)) {
    request.trace.cancel = [](std::string_view t) { TraceWriteDebugTo(Trace(), t); };
  }
  if (ex.results.SortResultSet(request) == SortStatus::Cancelled) {
    ex.signals.ThrowIfCancelled(nullptr);  // a timeout's cancel says so
    Fail(DiagCode::SQLCancelWasCalledForThisStatement);
  }
}

}  // namespace corvant
