#include "exec/execute.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "accounts/stock.h"
#include "diag/debug_settings.h"
#include "diag/error.h"
#include "diag/trace.h"
#include "exec/aggregate.h"
#include "exec/evaluate.h"
#include "exec/evaluate_value.h"
#include "exec/count_without_scan.h"
#include "exec/grouping.h"
#include "exec/sort_pass.h"
#include "results/result_row.h"
#include "exec/scan.h"
#include "exec/statement_files.h"
#include "files/data_file.h"
#include "platform/clock.h"

namespace corvant {
namespace {

// Releases the statement's data files on every way out of the scan.
class FileRelease {
 public:
  explicit FileRelease(StatementExecution& ex) : ex_(ex) {}
  ~FileRelease() { ReleaseStatementFiles(ex_); }
  FileRelease(const FileRelease&) = delete;
  FileRelease& operator=(const FileRelease&) = delete;

 private:
  StatementExecution& ex_;
};

void TraceBrief(const StatementExecution& ex) {
  std::string line = "\r\nSELECT: ";
  // Names at most the first six tables.
  for (std::size_t i = 0; i < ex.tables.size() && i < 6; ++i) {
    if (i != 0) line += ", ";
    line += ex.tables[i].table->name;
  }
  TraceWrite(line);
}

// The scan stops at the row limit when nothing after it reorders or combines the rows: the
// limit planning chose, or, until it chooses one, the row limit itself.
std::uint32_t ScanLimitOf(const StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  // An ORDER BY the plan left to the first table's index is not met in record order.
  const bool orderLost = !s.sort.empty() && !ex.scans.empty() && ex.scans[0].scanIndex != ex.scans[0].plannedScanIndex;
  if (s.scanLimit != 0) return orderLost ? 0 : s.scanLimit;
  if (ex.env.connection->useIndexes && !s.hasAggregates && s.sort.empty()) return s.rowLimit;
  return 0;
}

// A sorted result cut to a row limit keeps only its best rows while the scan runs, when
// nothing else needs the others (a keyset cursor rebuilds rows from every row's record
// numbers) and the budget holds them.
void StartTopRows(StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  ex.topRows.reset();
  if (s.hasAggregates || !s.materializeRows || s.locatorRows || s.rowLimit == 0 || s.sort.empty()) return;
  if (ScanLimitOf(ex) != 0) return;
  const std::vector<SortKey> keys = OrderKeys(s, false);
  ex.topRows = std::make_unique<TopRows>(keys, ex.FirstPassRowLength(), s.rowLimit, ex.results.Budget());
  if (!ex.topRows->Holding()) ex.topRows.reset();
}

// The place of every result column's value, fixed for the whole result: rows are loaded
// into the current row, and the values of other kinds never move.
void SetResultSources(StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  ex.resultSources.resize(s.resultColumns.size());
  for (std::size_t column = 0; column < s.resultColumns.size(); ++column) {
    const ValueRecord& col = s.resultColumns[column];
    ResultSource& source = ex.resultSources[column];
    source.sqlType = col.sqlType;
    source.maxLength = col.maxLength;
    if (ex.finalIsResultForm) {
      source.data = ex.currentRow.data() + col.recordOffset;
      source.indicator = &ex.currentIndicators[column];
    } else if (col.kind == ValueKind::ColAgg && col.index < s.aggColumns.size()) {
      source.data = ex.currentRow.data() + s.aggColumns[col.index].recordOffset;
      source.indicator = &ex.currentIndicators[col.index];
    } else {
      source.data = ValueData(col);
      source.indicator = col.lengthIndicator != nullptr ? col.lengthIndicator : &col.length;
    }
  }
}

}  // namespace

StatementExecution::StatementExecution(PreparedStatement& statement, ExecuteEnvironment environment,
                                       const ResultFiles& paths, CancelState& cancelState,
                                       ProgressCounters& counters)
    : stmt(statement),
      env(std::move(environment)),
      cancel(cancelState),
      signals(cancelState, counters),
      results(paths, env.memoryBound),
      indexWalkCheck([this] { signals.ThrowIfCancelled(nullptr); }) {
  tables.resize(stmt.tables.size());
  scans.resize(stmt.tables.size());
  fieldsOfTable.resize(stmt.tables.size());
  for (std::size_t i = 0; i < stmt.tables.size(); ++i) {
    const TableEntry& e = stmt.tables[i];
    tables[i].table = e.table;
    tables[i].linkKind = e.linkKind;
    tables[i].partner = e.joinPartner;
    // A table planning gave no scan index (UseIndex off) is read in record order.
    const bool anyKey = std::any_of(e.keyConditions.begin(), e.keyConditions.end(),
                                    [](std::uint16_t k) { return k != kNoIndex; });
    scans[i].plannedScanIndex = (e.scanIndex == kNoIndex && !anyKey && e.inList == kNoIndex) ? 0 : e.scanIndex;
    scans[i].scanIndex = scans[i].plannedScanIndex;
    for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
      const std::uint16_t k = e.keyConditions[slot];
      if (k >= stmt.expressions.size()) continue;
      const Op op = stmt.expressions[k].op;
      if (op == Op::Equal || op == Op::LessEqual || op == Op::Less) scans[i].rangeEnds[scans[i].rangeEndCount++] = k;
    }
  }
  // Until planning marks the heads of the condition sets, the first table of each set of an
  // ON condition heads it, so that a LEFT OUTER JOIN gives its NULL row.
  const bool marked = std::any_of(stmt.tables.begin(), stmt.tables.end(), [](const TableEntry& e) { return e.firstInSet != 0; });
  for (std::size_t i = 0; i < stmt.tables.size(); ++i) {
    const std::uint16_t set = stmt.tables[i].conditionSet;
    bool first = stmt.tables[i].firstInSet != 0;
    if (!marked && set != 0) {
      first = true;
      for (std::size_t j = 0; j < i; ++j) first = first && stmt.tables[j].conditionSet != set;
    }
    scans[i].firstInSet = first;
  }
  fields.resize(stmt.fields.size());
  for (std::size_t i = 0; i < stmt.fields.size(); ++i) {
    fields[i].table = stmt.fields[i].table;
    fields[i].column = stmt.fields[i].column;
    if (fields[i].table < fieldsOfTable.size()) fieldsOfTable[fields[i].table].push_back(static_cast<std::uint16_t>(i));
  }
  const std::size_t data = std::max(stmt.aggRecordLength, stmt.resultRecordLength);
  currentRow.assign(data + 8, std::byte{0});
  currentIndicators.assign(std::max(stmt.aggColumns.size(), stmt.resultColumns.size()) + 1, kNullLength);
  groupRow.assign(data + 8, std::byte{0});
  rowBytes.assign(std::max(FirstPassRowLength(), ResultRowLength()) + 8, std::byte{0});
  locators.assign(stmt.tables.size(), RecordLocator{});
}

StatementExecution::~StatementExecution() { ReleaseStatementFiles(*this); }

void StatementExecution::WriteCurrentRow(ResultFile& out) {
  static_assert(sizeof(std::uint32_t) == 4);
  out.WriteResultRow({currentRow.data(), stmt.aggRecordLength},
                     std::as_bytes(std::span(currentIndicators.data(), stmt.aggColumns.size())));
}

const std::byte* StatementExecution::PackCurrentRow() {
  std::memcpy(rowBytes.data(), currentRow.data(), stmt.aggRecordLength);
  std::memcpy(rowBytes.data() + stmt.aggRecordLength, currentIndicators.data(), 4 * stmt.aggColumns.size());
  return rowBytes.data();
}

void StatementExecution::UnpackCurrentRow(const std::byte* row, bool resultForm) {
  const std::uint32_t length = resultForm ? stmt.resultRecordLength : stmt.aggRecordLength;
  const std::size_t count = resultForm ? stmt.resultColumns.size() : stmt.aggColumns.size();
  std::memcpy(currentRow.data(), row, length);
  std::memcpy(currentIndicators.data(), row + length, 4 * count);
}

void ExecuteStatement(StatementExecution& ex) {
  PreparedStatement& s = ex.stmt;
  const DebugSettings& trace = Trace();
  ex.traceExecute = trace.On(TraceCategory::Execute);
  ex.traceDataBuffer = trace.On(TraceCategory::DataBuffer);
  const bool traceTime = ex.traceExecute && trace.On(TraceCategory::ExecuteTime);
  const std::uint32_t started = traceTime ? platform::TickCount() : 0;
  if (trace.brief) TraceBrief(ex);

  ex.executed = false;
  ex.recordsSelected = 0;
  ex.resultRows = 0;
  ex.finalIsResultForm = false;
  ReleaseStatementFiles(ex);
  ex.results.ResetResultFiles();
  for (auto& value : ex.signals.Counters()) value.store(0);

  LockDataPointer(ex);
  ResetAggregates(ex);
  StartGrouping(ex);
  if (s.locatorRows) ex.results.StartRecordNumbers(ex.tables.size());
  ex.results.SelectOutput(DataFileId::First);
  ex.results.Output().StartRows(s.hasAggregates || s.materializeRows ? ex.FirstPassRowLength() : 0);
  {
    FileRelease release(ex);
    PrepareStatementFiles(ex);
    StartTopRows(ex);  // once the scan's index, and so its limit, is known
    if (ex.traceExecute) TraceWrite("\r\n");
    const std::uint32_t limit = ScanLimitOf(ex);
    if (!CountWithoutScan(ex) && !ScanWholeTable(ex, limit)) ScanSourceTable(ex, 0, limit);
  }
  // The rows a row limit kept are the scan's rows from here on; the sort still stands for
  // every row selected.
  const bool keptBest = ex.topRows != nullptr;
  if (keptBest) {
    ex.topRows->WriteInOfferOrder(ex.results.Output());
    ex.topRows.reset();
  }
  ex.results.Output().TruncateResultFile();
  if (s.locatorRows) ex.results.RecordNumbers().TruncateResultFile();
  if (ex.traceExecute) {
    for (std::size_t i = 0; i < ex.tables.size(); ++i) {
      const std::uint32_t n = ex.tables[i].recordsRead;
      TracePrintf("\r\nRead %04x:%04x records in table %04x", n >> 16, n & 0xFFFF, static_cast<unsigned>(i));
    }
  }

  if (s.hasAggregates) {
    if (!s.group.empty()) {
      GroupingPass(ex);
    } else {
      ex.results.SelectOutput(DataFileId::Second);
      ex.results.Output().StartRows(ex.ResultRowLength());
      FinishGroup(ex, ex.recordsSelected != 0);
      ex.results.Output().TruncateResultFile();
      ex.results.SelectInput(DataFileId::Second);
    }
    ex.finalIsResultForm = true;
  } else {
    ex.results.SelectInput(DataFileId::First);
  }
  ex.resultRows = ex.results.Input().RowCount();
  const std::uint32_t sortedRows = keptBest ? ex.recordsSelected : ex.resultRows;

  const std::vector<SortKey> keys = OrderKeys(s, ex.finalIsResultForm);
  SortPass(ex, keys, progress::kOrderRows, progress::kOrderSteps, sortedRows);

  if (s.rowLimit != 0 && sortedRows > s.rowLimit) {
    if (ex.traceExecute) TraceWrite("\r\nPerforming manual truncation");
    ex.resultRows = std::min(ex.resultRows, s.rowLimit);
  }
  if (ex.traceExecute) {
    TracePrintf("\r\nRecords selected %04x:%04x", ex.recordsSelected >> 16, ex.recordsSelected & 0xFFFF);
    TracePrintf("\r\nResult rows %04x:%04x", ex.resultRows >> 16, ex.resultRows & 0xFFFF);
    if (traceTime) TracePrintf("\r\nTime taken: %ld msec", static_cast<long>(platform::TickCount() - started));
    TraceWrite("\r\nPass SQLExecute}");
  }
  SetResultSources(ex);
  ex.executed = true;
}

std::uint32_t ResultRowCount(const StatementExecution& ex) { return ex.executed ? ex.resultRows : 0; }

bool BuildResultRecord(StatementExecution& ex, std::uint32_t row) {
  if (Trace().On(TraceCategory::Write) && !ex.tables.empty()) {
    TracePrintf("\r\n{BuildResultRecord, dwRec=%04lx, %s", static_cast<unsigned long>(row),
                std::string(ex.tables[0].table->name).c_str());
  }
  if (!ex.results.ReadRecordNumbers(row, ex.locators)) return false;
  Connection& c = ex.connection();
  for (std::size_t d = 0; d < ex.tables.size(); ++d) {
    TableContext& t = ex.tables[d];
    const RecordLocator& loc = ex.locators[d];
    // The record is read here, whatever the scan last loaded.
    ex.scans[d].sameRecord = false;
    ex.scans[d].loadedRecord = 0;
    ex.scans[d].nullRow = loc.record == kNullRecord;
    if (loc.record == kNullRecord) continue;
    t.recordNumber = loc.record;
    const bool item = t.table->tableNumber == table_number::kInvoiceItem ||
                      t.table->tableNumber == table_number::kSopItem ||
                      t.table->tableNumber == table_number::kPopItem;
    if (item) {
      t.subRow = 0;
    } else {
      t.subRow = loc.subRow;
    }
    const bool explosion = t.table->tableNumber == table_number::kStockComp;
    if (explosion) t.subRow = 0;
    std::span<const std::byte> record = ReadRecView(c.files[t.table->dataFile], loc.record);
    std::memcpy(t.record.data(), record.data(), std::min(record.size(), t.record.size()));
    // The same preparation as a scanned record, so that both show the same values.
    FilterRecord(ex, d, true);
    if (item) t.itemMemoOffset = loc.subRow;
    if (explosion) SeekComponentRow(ex.computations, t, loc.subRow);
  }
  for (std::size_t d = 0; d < ex.tables.size(); ++d) {
    EvaluateRow(ex, d, ex.locators[d].record != kNullRecord);
  }
  return true;
}

bool ReadResultPosition(StatementExecution& ex, std::uint32_t position) {
  if (!ex.executed || position >= ex.resultRows) return false;
  if (ex.stmt.locatorRows) {
    // The index entry turns the sorted position into the number of the row as it was scanned.
    const std::optional<IndexEntry> entry = ex.results.ReadIndexEntry(position);
    return entry && BuildResultRecord(ex, entry->row);
  }
  const std::byte* row = ex.results.ResultRowAt(position);
  if (row == nullptr) return false;
  // Overwrites the current row, so values taken from the previous position no longer hold.
  ex.UnpackCurrentRow(row, ex.finalIsResultForm);
  return true;
}

std::optional<std::uint32_t> ResultBookmark(StatementExecution& ex, std::uint32_t position) {
  if (!ex.executed || position >= ex.resultRows) return std::nullopt;
  const std::optional<IndexEntry> entry = ex.results.ReadIndexEntry(position);
  if (!entry) return std::nullopt;
  return entry->bookmark;
}

void CloseResult(StatementExecution& ex) {
  ex.groups.reset();
  ex.topRows.reset();
  ReleaseStatementFiles(ex);
  ex.results.ResetResultFiles();
  ex.executed = false;
  ex.resultRows = 0;
}

}  // namespace corvant
