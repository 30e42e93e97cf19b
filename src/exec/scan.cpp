#include "exec/scan.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "accounts/audit_trail.h"
#include "accounts/record_preparation.h"
#include "accounts/stock.h"
#include "accounts/stock_record.h"
#include "catalog/file_registry.h"
#include "catalog/work_files.h"
#include "connect/logon.h"
#include "diag/trace.h"
#include "exec/access_method.h"
#include "exec/aggregate.h"
#include "exec/evaluate.h"
#include "exec/evaluate_value.h"
#include "exec/passing_over.h"
#include "exec/prefetch.h"
#include "exec/record_aggregates.h"
#include "exec/record_filter.h"
#include "files/file_trace.h"
#include "files/record_field.h"
#include "platform/message_pump.h"

namespace corvant {
namespace {

namespace tn = table_number;


bool IsSubRowTable(std::uint16_t n) {
  switch (n) {
    case tn::kPeriod: case tn::kCatTitle: case tn::kTaxCode: case tn::kAuditJournal:
    case tn::kAuditHistoryJournal: case tn::kAuditVat: case tn::kStockComp:
      return true;
    default:
      return false;
  }
}

bool IsItemTable(std::uint16_t n) { return n == tn::kInvoiceItem || n == tn::kSopItem || n == tn::kPopItem; }

std::string_view TrimmedText(std::span<const std::byte> record, std::size_t offset, std::size_t length) {
  std::string_view text = FieldText(record, offset, length);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

bool AllFF(std::span<const std::byte> bytes) {
  for (std::byte b : bytes) {
    if (b != std::byte{0xFF}) return false;
  }
  return !bytes.empty();
}

void FillFF(std::vector<std::byte>& record, std::size_t offset, std::size_t length) {
  if (offset >= record.size()) return;
  std::memset(record.data() + offset, 0xFF, std::min(length, record.size() - offset));
}

// The item rule: the item's kind, message lines without amounts, the memo offset of texts.
void PrepareItem(TableContext& t) {
  std::span<const std::byte> record = t.Record();
  auto kind = static_cast<std::int8_t>(record.size() > 311 ? std::to_integer<std::uint8_t>(record[311]) : 0);
  if (kind > 2) kind = 0;
  t.itemKind = kind;
  if (kind == 0) {
    const std::string_view text = TrimmedText(record, 0, 31);
    if (text.size() == 1 && (text[0] == 'M' || text[0] == 'm')) {
      FillFF(t.record, 223, 56);
      FillFF(t.record, 316, 40);
      FillFF(t.record, 390, 4);
    }
  } else if (kind == 1 || kind == 2) {
    t.itemMemoOffset = FieldU32(record, 312);
  }
}


// A whole-table pass that only tests a record and adds its values to aggregates spends a few
// nanoseconds on each, and asks further ahead still. (A sum over a million splits: 96 records
// on took a sixth less time than 16, and as long as 64 or 128.)
constexpr std::size_t kAggregateRecordsAhead = 96;
// Such a pass with a test stops asking for the aggregates' bytes after this many records in
// a row have failed it, until one passes.
constexpr std::uint32_t kFailedInARow = 4;

// Copies the bytes of the record that anything reads into table d's record buffer, asking
// for those of a record further on (prefetch) first; false when the file was cut short under
// the view.
bool CopyRecord(StatementExecution& ex, std::size_t d, std::span<const std::byte> record, bool prefetch) {
  TableContext& t = ex.tables[d];
  const ScanState& s = ex.scans[d];
  const std::size_t end = std::min<std::size_t>({record.size(), t.record.size(), s.copyEnd});
  if (end <= s.copyFrom) return true;
  if (prefetch) PrefetchAhead(record.data() + s.copyFrom, end - s.copyFrom, record.size());
  std::memcpy(t.record.data() + s.copyFrom, record.data() + s.copyFrom, end - s.copyFrom);
  // Another program cut the file short under the copy: what it lost read as zeros, and the
  // record is not there after all.
  return !ViewCutShort(ex.connection().files[t.table->dataFile]);
}

bool ReadRecordInto(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  s.sameRecord = s.reusesRecord && n == s.loadedRecord;
  if (s.sameRecord) return true;
  // The buffer holds record n only once it is read: a record that is not there (an empty
  // file's first) must not pass for loaded when the next pass asks for it again.
  s.loadedRecord = 0;
  std::span<const std::byte> record = ReadRecView(ex.connection().files[t.table->dataFile], n);
  if (record.empty() || !CopyRecord(ex, d, record, true)) return false;
  if (s.reusesRecord) s.loadedRecord = n;
  return true;
}

// Whether table d may keep what it made of a record when the next pass over it starts on
// the same record (the header of the next split): a table after the first, without record
// rules, whose fields depend on nothing but its record, evaluated by depth, and with no trace
// of the records read.
bool ReusesRecord(const StatementExecution& ex, std::size_t d) {
  const ScanState& s = ex.scans[d];
  if (d == 0 || !ex.evaluateByDepth || s.recordRules || ex.traceDataBuffer || RecordReadsTraced()) return false;
  for (std::uint16_t index : ex.fieldsOfTable[d]) {
    const FieldContext& f = ex.fields[index];
    if (f.column->IsComputed() && f.reads == RecordBytes::Whole) return false;
  }
  return true;
}

// The bytes of table d's records that anything reads. Only the columns' bytes when nothing
// else looks at the record: no computed column that reads more than its own bytes (and the
// type byte), no table rule, no link of its own or of a table linked to it, no trace of the
// whole record; else all of it.
void SetRecordCopy(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  s.copyFrom = 0;
  s.copyEnd = UINT32_MAX;
  TableContext& t = ex.tables[d];
  t.explosion.loadEnd = UINT32_MAX;
  // STOCK_COMP's rules read an item's code and component slots, and so do its explosion's
  // columns; a sub-assembly is loaded into the buffer as far as the record is copied.
  const bool explosion = t.table->tableNumber == tn::kStockComp;
  if ((s.recordRules && !explosion) || ex.traceDataBuffer || t.linkKind != kNotLinked) return;
  for (const TableContext& other : ex.tables) {
    if (other.partner == d && other.linkKind != kNotLinked) return;
  }
  std::uint32_t from = explosion ? 0 : UINT32_MAX;
  std::uint32_t end = explosion ? std::uint32_t{stock_field::kComponentSlotsEnd} : 0;
  for (std::uint16_t index : ex.fieldsOfTable[d]) {
    const FieldContext& field = ex.fields[index];
    const CatalogColumn& column = *field.column;
    std::uint32_t first = column.offset;
    if (column.IsComputed()) {
      if (explosion && ReadsCodeAndSlots(field)) continue;
      if (field.reads == RecordBytes::Whole) return;
      if (field.reads == RecordBytes::TypeAndSource) first = 0;
    }
    from = std::min<std::uint32_t>(from, first);
    end = std::max<std::uint32_t>(end, std::uint32_t{column.offset} + column.length);
  }
  s.copyFrom = from < end ? from : 0;
  s.copyEnd = end;
  if (explosion) t.explosion.loadEnd = end;
}

bool SetsSatisfied(const StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  for (const ConditionSet& set : s.conditionSets) {
    if (set.nullRow == 0 && !ValueTruth(set.condition)) return false;
  }
  // Planning gives the WHERE condition to the last condition set; until it does, the
  // condition is tested here as a whole.
  if (s.where.kind != ValueKind::Cond) return true;
  for (const ConditionSet& set : s.conditionSets) {
    if (set.condition.kind == ValueKind::Cond && set.condition.index == s.where.index) return true;
  }
  return ValueTruth(s.where);
}

void TraceRecord(const StatementExecution& ex, std::size_t d) {
  if (!ex.traceExecute) return;
  const char digit[2] = {static_cast<char>('0' + d % 10), 0};
  TraceWrite(std::string_view(digit, 1));
}

// The record as the DataBuffer trace shows it: printable characters as they are, others as
// '.', and the stored passwords as '*' (the table's password columns and, in the company
// record, the manager's), which the installation's key would decipher.
void TraceDataBuffer(const TableContext& t) {
  constexpr std::size_t kLead = 2;
  std::string text = "\r\n";
  for (std::byte b : t.record) {
    const auto c = std::to_integer<unsigned char>(b);
    text += c >= 32 && c < 127 ? static_cast<char>(c) : '.';
  }
  const auto conceal = [&](std::size_t offset, std::size_t length) {
    if (offset >= t.record.size()) return;
    const std::size_t end = std::min(offset + length, t.record.size());
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(kLead + offset),
              text.begin() + static_cast<std::ptrdiff_t>(kLead + end), '*');
  };
  for (const CatalogColumn& column : ColumnsOf(*t.table)) {
    if (IsPasswordColumn(column)) conceal(column.offset, column.length);
  }
  if (t.table->dataFile == file_id::kSetup) conceal(kManagerPasswordOffset, kManagerPasswordField);
  TraceWrite(text);
}

}  // namespace

// The last record number of table d's data file that may be read; 0 when the file's end is
// the limit. The audit files end at their records in use (0 there: the whole file).
std::uint32_t LastReadableRecord(StatementExecution& ex, std::size_t d) {
  const std::uint16_t file = ex.tables[d].table->dataFile;
  if (file == file_id::kHeader) return ex.company().HeadersInUse();
  if (file == file_id::kSplit) return ex.company().SplitsInUse();
  if (file == file_id::kChartLayout) return kChartLayoutLines;
  return 0;
}

// Whether FilterRecord may skip a record of table d or prepare anything for it.
bool HasRecordRules(const TableContext& t) {
  const std::uint16_t number = t.table->tableNumber;
  if (IsSubRowTable(number) || IsItemTable(number) || number == tn::kCategory) return true;
  if (t.table->dataFile == file_id::kCategory) return true;
  if (HasRecordPreparation(t)) return true;
  switch (number) {
    case 111: case 112: case 113: case 121: case 122: case 123: return true;
    default: return false;
  }
}

// Counts `records` records (or VAT rows) of table d as read, as the scan counts each one it
// reads: the table's count, the scan's and, for the first table, the progress count.
void CountRead(StatementExecution& ex, std::size_t d, std::uint32_t records) {
  ex.tables[d].recordsRead += records;
  ex.scans[d].readThisScan += records;
  if (d == 0) ex.signals.Count(progress::kFirstTableRead, records);
}

// The cancel of a scan at a record of table d, with the table named in the Cancel trace.
void ThrowIfCancelledAt(StatementExecution& ex, std::size_t d) {
  if (!ex.signals.CancelPending()) return;
  char where[80];
  std::snprintf(where, sizeof where, "\r\n**** query cancelled in ScanSourceTable, table %x", static_cast<unsigned>(d));
  ex.signals.ThrowIfCancelled(where);
}

std::uint32_t ScanTotal(StatementExecution& ex, std::size_t d) {
  const CatalogTable& table = *ex.tables[d].table;
  std::uint32_t records = 0;
  if (ex.scans[d].noRows) records = 0;
  else if (table.dataFile == file_id::kHeader) records = ex.company().HeadersInUse();
  else if (table.dataFile == file_id::kSplit) records = ex.company().SplitsInUse();
  else if (table.dataFile == file_id::kChartLayout) records = kChartLayoutLines;
  else records = RecordCount(ex.connection().files[table.dataFile]);
  return RowsPerRecord(table, records);
}

std::optional<std::uint32_t> RowsWithoutReading(StatementExecution& ex, std::size_t d) {
  TableContext& t = ex.tables[d];
  if (ex.scans[d].noRows) return 0;
  if (HasRecordRules(t) || t.table->dataFile == file_id::kChartLayout || !IsFullPass(ex, d)) return std::nullopt;
  const std::uint32_t limit = LastReadableRecord(ex, d);
  // Along the index: the records its walk names, which need not be every record of the file
  // (an index that leaves deleted records out, or a damaged one).
  if (ex.scans[d].scanIndex != 0) return CountIndexPass(ex, d, limit);
  const std::uint32_t records = RecordCount(ex.connection().files[t.table->dataFile]);
  const std::uint32_t last = limit != 0 ? std::min(limit, records) : records;
  const std::uint32_t first = FirstSequentialRecord(t.table->dataFile);
  return last >= first ? last - first + 1 : 0;
}

bool RecordLimit(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  const std::uint32_t last = LastReadableRecord(ex, d);
  return last == 0 || n <= last;
}

bool RepeatRecord(StatementExecution& ex, std::size_t d) {
  TableContext& t = ex.tables[d];
  if (!IsSubRowTable(t.table->tableNumber)) return false;
  if (t.table->tableNumber == tn::kStockComp) return NextComponentRow(ex.computations, t);
  ++t.subRow;
  if (t.subRow < t.subRowCount) return true;
  t.subRow = 0;
  return false;
}

bool FilterRecord(StatementExecution& ex, std::size_t d, bool recordStart) {
  TableContext& t = ex.tables[d];
  const std::uint16_t number = t.table->tableNumber;
  switch (number) {
    case tn::kPeriod: t.subRowCount = 14; break;
    case tn::kCatTitle:
      if (recordStart) t.subRowCount = 9;
      break;
    case tn::kTaxCode: t.subRowCount = 100; break;
    case tn::kAuditJournal:
    case tn::kAuditHistoryJournal:
      if (recordStart) {
        t.subRowCount = JournalLineCount(RecordType(t.Record()));
      }
      break;
    case tn::kStockComp:
      if (recordStart) {
        t.subRowCount = LeadingComponentSlots(t.Record());
        if (t.subRowCount == 0) return false;
      }
      break;
    default: break;
  }
  // What the computed columns need of the record: the split's header, the aged balances, the
  // VAT rows of a split (AUDIT_VAT's rows), a document's totals, a credit note's lines.
  if (!PrepareRecord(ex.computations, t, recordStart)) return false;
  if (IsItemTable(number)) PrepareItem(t);
  if (t.table->dataFile == file_id::kCategory && FieldText(t.Record(), 0, t.record.size()) == kDeletedChartName) {
    return false;
  }
  if (number == tn::kCategory) {
    if (TrimmedText(t.Record(), 61, 9).empty() || TrimmedText(t.Record(), 70, 9).empty()) return false;
  }
  switch (number) {
    case 111: case 112: case 113: case 121: case 122: case 123:
      if (AllFF(t.Record().first(std::min<std::size_t>(t.table->recordLength, t.record.size())))) return false;
      break;
    default: break;
  }
  return true;
}

bool EndOfFileHook(StatementExecution& ex, std::size_t d) {
  TableContext& t = ex.tables[d];
  if (t.table->dataFile != file_id::kChartLayout || t.linkKind == 21) return false;
  Connection& c = ex.connection();
  if (t.partner < ex.tables.size() && t.report.currentChart >= ex.tables[t.partner].recordNumber &&
      t.linkKind != kNotLinked) {
    return false;
  }
  if (FindChartFile(c.files, c.dataPath, t.report) == 0) return false;
  DataFile& file = c.files[file_id::kChartLayout];
  if (file.is_open()) Close(file);
  PointChartSlot(c.files, c.dataPath, t.report.currentChart);
  return Open(file, FileAccess::Read, FileSharing::DenyWrite);
}

bool NextSourceRecord(StatementExecution& ex, std::size_t d, std::uint32_t& n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  if (s.noRows) return false;
  if (n == 0) {
    s.recordLimit = LastReadableRecord(ex, d);
    s.recordRules = HasRecordRules(t);
    SetRecordCopy(ex, d);
    s.reusesRecord = ReusesRecord(ex, d);
    if (!s.filterPlanned) PlanRecordFilter(ex, d);
    if (!s.innerPlanned) PlanInnerRejection(ex, d);
  }
  s.rejected = false;
  bool stay = n != 0 && s.recordRules && RepeatRecord(ex, d);
  if (!stay) n = NextCursorRecord(ex, d, n);
  // Records that give no row are passed over here, each counted as the scan counts it; the
  // first one that may give a row is known not to be rejected.
  bool tested = false;
  if (!stay && (s.recordFilter || s.innerRejects) && !ex.stmt.locatorRows) {
    n = SkipRejected(ex, d, n);
    tested = true;
  }
  if (!stay && s.recordRules) n = SkipRecordsWithoutRows(ex, d, n);
  while (true) {
    if (!stay) {
      if (n == 0) return false;
      // A record that fails the conditions on its table alone, or whose linked record fails
      // those of the next table, is counted and left there.
      if (!tested && (s.recordFilter || s.innerRejects) && (s.recordLimit == 0 || n <= s.recordLimit) &&
          Rejects(ex, d, n)) {
        t.recordNumber = n;
        s.rejected = true;
        break;
      }
      // Past the limit or the end of the file: a chart layout may move on to the next chart.
      if ((s.recordLimit != 0 && n > s.recordLimit) || !ReadRecordInto(ex, d, n)) {
        if (!EndOfFileHook(ex, d)) return false;
        t.subRow = 0;
        tested = false;
        n = AdvanceCursor(ex, d, 0);
        continue;
      }
    }
    t.recordNumber = n;
    if (!s.recordRules || (FilterRecord(ex, d, t.subRow == 0) && !SplitRowsFail(ex, d))) break;
    // A long run of skipped records still answers a cancel.
    ex.signals.ThrowIfCancelled(nullptr);
    stay = false;
    tested = false;
    t.subRow = 0;
    n = SkipRecordsWithoutRows(ex, d, NextCursorRecord(ex, d, n));
  }
  if (ex.stmt.locatorRows) {
    // An item keeps its memo offset, an explosion row its place in its assembly's explosion.
    const std::uint16_t number = t.table->tableNumber;
    const std::uint32_t sub = IsItemTable(number)         ? t.itemMemoOffset
                              : number == tn::kStockComp ? t.explosion.row
                                                         : t.subRow;
    ex.locators[d] = {n, sub};
  }
  ++t.recordsRead;
  ++s.readThisScan;
  return true;
}

void SetNullRowGroup(StatementExecution& ex, std::uint16_t set, bool on) {
  PreparedStatement& s = ex.stmt;
  if (set >= s.conditionSets.size()) return;
  s.conditionSets[set].nullRow = on ? 1 : 0;
  for (std::size_t t = 0; t < s.tables.size(); ++t) {
    if (s.tables[t].conditionSet == set) ex.scans[t].nullRow = on;
  }
  for (std::uint16_t child = 0; child < s.conditionSets.size(); ++child) {
    if (child != set && s.conditionSets[child].parent == set) SetNullRowGroup(ex, child, on);
  }
}

void ScanSourceTable(StatementExecution& ex, std::size_t d, std::uint32_t limit) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  const TableEntry& entry = ex.stmt.tables[d];
  s.readThisScan = 0;
  t.recordNumber = 0;
  t.subRow = 0;
  if (d == 0) {
    ex.signals.Set(progress::kFirstTableRecords, ScanTotal(ex, d));
    ex.signals.Set(progress::kFirstTableRead, 0);
  }
  const std::uint32_t selectedAtEntry = ex.recordsSelected;
  // An earlier table of this table's condition set, or of a set it is nested in, supplies a
  // NULL row: this table makes that one pass as a NULL row too and reads nothing (a linked
  // table would otherwise follow the chain of a partner record that is not there).
  const bool nulledByEarlier = s.nullRow;
  std::uint32_t n = 0;
  while (true) {
    const bool has = !nulledByEarlier && NextSourceRecord(ex, d, n);
    bool nullRowPass = nulledByEarlier;
    bool ownNullRow = false;
    if (has) {
      ThrowIfCancelledAt(ex, d);
      TraceRecord(ex, d);
      ex.signals.Pump();
      if (d == 0) {
        ex.signals.Count(progress::kFirstTableRead, 1);
        if (ex.traceDataBuffer) TraceDataBuffer(t);
      }
      if (d <= 1) ex.signals.Progress();
      // No row can come of a record that failed the conditions on its table alone.
      if (s.rejected) continue;
    } else if (!nulledByEarlier) {
      if (ex.recordsSelected == selectedAtEntry && s.firstInSet && entry.joinType == JoinType::Left) {
        SetNullRowGroup(ex, entry.conditionSet, true);
        nullRowPass = ownNullRow = true;
      } else {
        return;
      }
    }
    if (nullRowPass && ex.stmt.locatorRows) ex.locators[d] = {kNullRecord, 0};
    EvaluateRow(ex, d, !nullRowPass);
    CheckKeyRange(ex, d);
    if (!ex.LastTable(d)) {
      if (MayDescend(ex, d)) ScanSourceTable(ex, d + 1, limit);
    } else if (SetsSatisfied(ex)) {
      ++ex.recordsSelected;
      AccumulateRow(ex);
    }
    if (ownNullRow) SetNullRowGroup(ex, entry.conditionSet, false);
    if (limit != 0 && ex.recordsSelected >= limit) return;
    if (nullRowPass) return;
  }
}

bool ScanWholeTable(StatementExecution& ex, std::uint32_t limit) {
  const PreparedStatement& stmt = ex.stmt;
  if (ex.tables.size() != 1 || stmt.locatorRows || ex.signals.HasCallback() || ex.traceExecute ||
      ex.traceDataBuffer || RecordReadsTraced()) {
    return false;
  }
  TableContext& t = ex.tables[0];
  ScanState& s = ex.scans[0];
  if (s.noRows || HasRecordRules(t) || t.table->dataFile == file_id::kChartLayout || !IsFullPass(ex, 0)) return false;
  std::optional<RecordFilter> filter = RecordFilter::For(ex);
  if (!filter) return false;

  s.readThisScan = 0;
  t.recordNumber = 0;
  t.subRow = 0;
  ex.signals.Set(progress::kFirstTableRecords, ScanTotal(ex, 0));
  ex.signals.Set(progress::kFirstTableRead, 0);
  s.recordLimit = LastReadableRecord(ex, 0);
  s.recordRules = false;
  SetRecordCopy(ex, 0);
  s.reusesRecord = false;
  s.sameRecord = false;
  filter->MarkPassed();
  std::optional<FirstKeyProbe> topKey = FirstKeyProbe::For(ex);
  // Aggregates of stored columns are taken from a selected record's bytes.
  std::optional<RecordAggregates> aggregates = RecordAggregates::For(ex);
  // The bytes of a record that are read: where most records are left after a test, those the
  // tests read (and the aggregates of the records that pass); else those a row is made of.
  std::uint32_t readFrom = s.copyFrom;
  std::uint32_t readEnd = std::min<std::uint32_t>(t.table->recordLength, s.copyEnd);
  if (filter->Tests() || topKey || aggregates) {
    readFrom = UINT32_MAX;
    readEnd = 0;
    filter->AddReadBytes(readFrom, readEnd);
    if (topKey) topKey->AddReadBytes(readFrom, readEnd);
    if (aggregates) aggregates->AddReadBytes(readFrom, readEnd);
  }
  // An amount signed by its record's type reads the type byte too, apart from the rest.
  const bool typeByte = aggregates && aggregates->ReadsTypeByte();
  // A test, and aggregates of bytes apart from its own, of aggregates alone: the test's bytes
  // are asked for ahead, and the aggregates' bytes only while the records pass (records that
  // pass tend to come together: a date range over records written in date order). Where
  // they pass here and there, every record's are asked for.
  std::uint32_t testFrom = UINT32_MAX, testEnd = 0, aggregateFrom = UINT32_MAX, aggregateEnd = 0;
  if (aggregates) {
    filter->AddReadBytes(testFrom, testEnd);
    aggregates->AddReadBytes(aggregateFrom, aggregateEnd);
  }
  const bool testApart = aggregates && !topKey && limit == 0 && !typeByte && testEnd > testFrom &&
                         aggregateEnd > aggregateFrom && aggregateEnd - aggregateFrom <= 64;
  DataFile& file = ex.connection().files[t.table->dataFile];
  const std::size_t length = t.table->recordLength;
  // The records the cursor gives in turn are taken a run at a time from the file's window,
  // without asking the cursor and the file for each of them.
  std::uint32_t n = AdvanceCursor(ex, 0, 0);
  while (n != 0) {
    if (s.recordLimit != 0 && n > s.recordLimit) return true;
    std::uint32_t most = RecordsGivenInTurn(ex, 0, n);
    if (s.recordLimit != 0) most = std::min(most, s.recordLimit - n + 1);
    const std::span<const std::byte> run = ReadRecRun(file, n, most);
    if (run.empty()) return true;
    const auto records = static_cast<std::uint32_t>(run.size() / length);
    if (aggregates && !topKey && limit == 0) {
      // Aggregates alone: the run's records need nothing but their test and their values
      // added, and the counts and the cancel are taken once for the run.
      std::uint32_t k = 0, selected = 0;
      bool cut = false;
      std::uint32_t failedInARow = 0;
      for (; k < records; ++k) {
        const std::span<const std::byte> record = run.subspan(k * length, length);
        if (testApart) {
          PrefetchAhead(record.data() + testFrom, testEnd - testFrom, length, kAggregateRecordsAhead);
        } else if (readEnd > readFrom) {
          PrefetchAhead(record.data() + readFrom, readEnd - readFrom, length, kAggregateRecordsAhead);
        }
        if (typeByte) PrefetchBytes(record.data() + kAggregateRecordsAhead * length, 1);
        const bool passes = filter->Passes(record);
        failedInARow = passes ? 0 : failedInARow + 1;
        if (testApart && failedInARow < kFailedInARow) {
          PrefetchBytes(record.data() + kAggregateRecordsAhead * length + aggregateFrom, aggregateEnd - aggregateFrom);
        }
        if (passes) aggregates->Load(record);
        if (ViewCutShort(file)) {
          cut = true;
          break;
        }
        if (passes) {
          ++selected;
          aggregates->Accumulate(ex);
        }
      }
      if (k != 0) t.recordNumber = n + k - 1;
      CountRead(ex, 0, k);
      ex.recordsSelected += selected;
      if (cut) return true;
      ThrowIfCancelledAt(ex, 0);
      n = NextCursorRecord(ex, 0, n + records - 1);
      continue;
    }
    for (std::uint32_t k = 0; k < records; ++k) {
      const std::span<const std::byte> record = run.subspan(k * length, length);
      // What is read of a record further on is asked for first.
      if (readEnd > readFrom) PrefetchAhead(record.data() + readFrom, readEnd - readFrom, length);
      if (typeByte) PrefetchBytes(record.data() + kRecordsAhead * length, 1);
      const bool passes = filter->Passes(record);
      // A selected record that a row limit cannot keep needs nothing more.
      const std::byte* last = passes && topKey ? ex.topRows->Last() : nullptr;
      const bool cannotBeKept = last != nullptr && topKey->SortsAfter(record, last);
      const bool needed = passes && !cannotBeKept;
      if (needed && aggregates) aggregates->Load(record);
      // A file cut short under the view: the record is not there after all, and the table ends.
      if (ViewCutShort(file) || (needed && !aggregates && !CopyRecord(ex, 0, record, false))) return true;
      t.recordNumber = n + k;
      ++t.recordsRead;
      ++s.readThisScan;
      ThrowIfCancelledAt(ex, 0);
      ex.signals.Count(progress::kFirstTableRead, 1);
      if (!passes) continue;
      if (cannotBeKept) {
        ++ex.recordsSelected;
        continue;
      }
      if (aggregates) {
        ++ex.recordsSelected;
        aggregates->Accumulate(ex);
        if (limit != 0 && ex.recordsSelected >= limit) return true;
        continue;
      }
      LoadFieldValues(ex, 0);
      CopyAggregationColumns(ex, 0, true);
      ++ex.recordsSelected;
      AccumulateRow(ex);
      if (limit != 0 && ex.recordsSelected >= limit) return true;
    }
    n = NextCursorRecord(ex, 0, n + records - 1);
  }
  return true;
}

}  // namespace corvant
