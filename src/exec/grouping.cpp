#include "exec/grouping.h"

#include <cstring>
#include <optional>
#include <vector>

#include "diag/error.h"
#include "exec/aggregate.h"
#include "exec/sort_pass.h"

namespace corvant {
namespace {

// Groups after which the table looks at how many rows each group gathers.
constexpr std::uint32_t kManyGroups = 1u << 16;

}  // namespace

void StartGrouping(StatementExecution& ex) {
  PreparedStatement& s = ex.stmt;
  ex.groups.reset();
  ex.groupsFull = false;
  if (!s.hasAggregates || s.group.empty()) return;
  const std::vector<SortKey> keys = GroupKeys(s);
  if (!GroupTable::CanHash(keys)) return;
  const std::size_t stateLength = AggregateStateLength(ex);
  ex.groups = std::make_unique<GroupTable>(keys, ex.FirstPassRowLength(), static_cast<std::uint32_t>(stateLength),
                                           ex.results.Budget());
  // Every group starts from the accumulators as they are before the first row.
  ex.groupStart.assign(stateLength, std::byte{0});
  SaveAggregates(ex, ex.groupStart.data());
}

void GroupRow(StatementExecution& ex) {
  if (ex.groups) {
    const std::byte* row = ex.PackCurrentRow();
    // Once the table is full, rows of groups it holds still go to them: a group's rows then
    // all reach it in scan order, and the rows written out belong to groups it does not hold.
    std::byte* state = ex.groupsFull ? ex.groups->Find(row) : ex.groups->FindOrAdd(row, ex.groupStart.data());
    if (state != nullptr) {
      AccumulateAggregatesInto(ex, state);
      // Nearly a group per row: the table would only hold every row once more before the
      // sort, so the rows of further groups are sorted with the others.
      const std::uint32_t groups = ex.groups->Count();
      if (groups >= kManyGroups && groups > ex.recordsSelected / 2) ex.groupsFull = true;
      return;
    }
    ex.groupsFull = true;
  }
  ex.WriteCurrentRow(ex.results.Output());
}

void GroupingPass(StatementExecution& ex) {
  const std::vector<SortKey> keys = GroupKeys(ex.stmt);
  // The groups' first rows join the rows the scan wrote, and one sort orders both: no
  // written row has the keys of a group of the table.
  ResultFile& scanned = ex.results.Data(DataFileId::First);
  const std::uint32_t written = scanned.RowCount();
  if (ex.groups) {
    for (std::uint32_t g = 0; g < ex.groups->Count(); ++g) scanned.WriteResultRow(ex.groups->FirstRow(g));
    scanned.TruncateResultFile();
  }
  ex.results.SelectInput(DataFileId::First);
  SortPass(ex, keys, progress::kGroupRows, progress::kGroupSteps, ex.recordsSelected);
  ResultFile& input = ex.results.Input();
  ex.results.SelectOutput(DataFileId::Second);
  ex.results.Output().StartRows(ex.ResultRowLength());
  // The accumulators hold whatever group the scan touched last.
  ResetAggregates(ex);

  const std::uint32_t rows = input.RowCount();
  std::vector<std::byte> groupFirst(input.RowLength());
  auto rowAt = [&ex](std::uint32_t position) {
    const std::byte* row = ex.results.ResultRowAt(position);
    if (row == nullptr) Fail(DiagCode::CannotOpenResultFile);
    return row;
  };
  // A grouped query over no selected records has no group at all, so no row.
  for (std::uint32_t p = 0; p < rows;) {
    const std::optional<IndexEntry> entry = ex.results.ReadIndexEntry(p);
    if (!entry) Fail(DiagCode::CannotOpenResultFile);
    std::memcpy(groupFirst.data(), rowAt(p), groupFirst.size());
    if (entry->row >= written) {
      // A group of the table: its accumulators are complete.
      LoadAggregates(ex, ex.groups->State(entry->row - written));
      ++p;
    } else {
      // A group of written rows, accumulated now in their scan order.
      for (; p < rows; ++p) {
        const std::byte* row = rowAt(p);
        if (CompareKeys(keys, row, groupFirst.data()) != 0) break;
        ex.UnpackCurrentRow(row);
        AccumulateAggregates(ex);
        if ((p & 0xFFF) == 0) ex.signals.ThrowIfCancelled(nullptr);
      }
    }
    ex.UnpackCurrentRow(groupFirst.data());
    FinishGroup(ex, true);
    if ((p & 0xFFF) == 0) ex.signals.ThrowIfCancelled(nullptr);
  }
  ex.results.Output().TruncateResultFile();
  ex.results.SelectInput(DataFileId::Second);
  ex.groups.reset();  // its memory goes back to the budget
}

}  // namespace corvant
