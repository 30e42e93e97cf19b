// Records that give no row, passed over before anything is made of them: a record that fails
// the conditions on its table alone, one whose linked record fails the next table's, AUDIT_VAT's
// splits that fail the conditions on their stored columns and STOCK_COMP's items without
// components. Each is counted, and a cancel answered, as the scan counts and answers at a
// record it reads.
#include "exec/passing_over.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "accounts/stock_record.h"
#include "accounts/vat_analysis.h"
#include "catalog/file_registry.h"
#include "exec/access_method.h"
#include "exec/prefetch.h"
#include "exec/record_filter.h"
#include "exec/scan.h"
#include "files/file_trace.h"
#include "files/record_field.h"

namespace corvant {

namespace tn = table_number;

namespace {

// A pass that looks at little more than each record's link (a split's header number) gets
// through records faster, and asks further ahead: the records, and the linked records (a
// split's header) ahead of the one a record names. (On a customer's splits among a million,
// 32 and 16 records ahead took a tenth less time than 16 and 8.)
constexpr std::size_t kLinkRecordsAhead = 32;
constexpr std::size_t kLinkedAhead = 16;

// Whether the cursor of table d finds its next record without its current one: a table read
// by its own access path, or one linked record (or its partner's own) per parent. A chain takes
// its next record number from the current record, so a record left unread would break it.
bool NextRecordWithoutCurrent(const StatementExecution& ex, std::size_t d) {
  const std::uint16_t kind = ex.tables[d].linkKind;
  return kind == kNotLinked || kind == 18 || SingleLinkOf(kind).has_value();
}

}  // namespace

void PlanRecordFilter(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  s.filterPlanned = true;
  s.recordFilter.reset();
  s.splitFilter.reset();
  // The VAT rows of a split are made of its stored bytes, which its record rules leave as
  // they are, and its analysis block.
  const bool vatRows = ex.tables[d].table->tableNumber == tn::kAuditVat && !ex.stmt.locatorRows;
  if (!ex.evaluateByDepth || (s.recordRules && !vatRows) || s.rangeEndCount != 0 || ex.signals.HasCallback() ||
      ex.traceExecute || ex.traceDataBuffer || RecordReadsTraced()) {
    return;
  }
  const TableEntry& e = ex.stmt.tables[d];
  if (e.inList != kNoIndex || ex.tables[d].table->dataFile == file_id::kChartLayout) return;
  if (!s.recordRules && !NextRecordWithoutCurrent(ex, d)) return;  // the split filter tests records read
  std::optional<RecordFilter> filter = RecordFilter::ForConjuncts(ex, d);
  if (!filter) return;
  (s.recordRules ? s.splitFilter : s.recordFilter) = std::make_shared<RecordFilter>(std::move(*filter));
}

void PlanInnerRejection(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  s.innerPlanned = true;
  s.innerRejects = false;
  s.innerTested = 0;
  if (d + 1 >= ex.tables.size() || ex.stmt.locatorRows || s.recordRules || !NextRecordWithoutCurrent(ex, d)) return;
  const TableContext& inner = ex.tables[d + 1];
  const std::optional<SingleLink> link = SingleLinkOf(inner.linkKind);
  if (inner.partner != d || !link) return;
  ScanState& next = ex.scans[d + 1];
  if (!next.filterPlanned) {
    next.recordRules = HasRecordRules(inner);
    PlanRecordFilter(ex, d + 1);
  }
  s.innerRejects = next.recordFilter != nullptr;
  s.innerLinkOffset = link->offset;
  s.innerLinkSigned16 = link->signed16;
  s.innerLimit = LastReadableRecord(ex, d + 1);
}

namespace {

// What the test of the next table's record that a record of table d links to reads: its
// file, its record filter, the last record that may be read (0: the file's end) and the bytes
// of a record the filter reads.
struct LinkedTest {
  DataFile& file;
  RecordFilter& filter;
  std::uint32_t limit;
  std::uint32_t readFrom = UINT32_MAX;
  std::uint32_t readEnd = 0;
};

LinkedTest LinkedTestOf(StatementExecution& ex, std::size_t d) {
  LinkedTest test{ex.connection().files[ex.tables[d + 1].table->dataFile], *ex.scans[d + 1].recordFilter,
                  ex.scans[d].innerLimit};
  test.filter.AddReadBytes(test.readFrom, test.readEnd);
  return test;
}

// Whether the record `target` that the test reaches fails its filter; nothing when there is
// no such record (no link, past the limit, absent, or cut short under the view).
inline std::optional<bool> LinkedRecordFails(const LinkedTest& test, std::uint32_t target) {
  if (target == 0 || (test.limit != 0 && target > test.limit)) return std::nullopt;
  const std::span<const std::byte> bytes = ReadRecView(test.file, target);
  if (bytes.empty()) return std::nullopt;
  // Linked records tend to follow the records that name them (a split's header): those a
  // few records on are asked for now.
  if (test.readEnd > test.readFrom) {
    const std::byte* ahead = bytes.data() + kLinkedAhead * bytes.size();
    for (std::uint32_t at = test.readFrom; at < test.readEnd; at += 64) PrefetchBytes(ahead + at, 1);
    PrefetchBytes(ahead + test.readEnd - 1, 1);
  }
  const bool fails = !test.filter.Passes(bytes);
  if (ViewCutShort(test.file)) return std::nullopt;
  return fails;
}

// LinkedRecordFails for the next table's record that a record of table d links to, with the
// verdict kept; false when there is no such record.
bool TestLinkedRecord(StatementExecution& ex, std::size_t d, std::uint32_t target) {
  ScanState& s = ex.scans[d];
  const std::optional<bool> fails = LinkedRecordFails(LinkedTestOf(ex, d), target);
  if (!fails) return false;
  s.innerTested = target;
  s.innerFailed = *fails;
  return true;
}

// Whether the record of table d whose bytes are `record` gives no row because of the next
// table: it links to no record there, or to one that fails the next table's record filter
// (which is then counted as read there, as the scan of the next table would count it). The
// records that follow one another with one linked record (a header's splits) take its
// verdict. (s is table d's scan state, inner the next table.)
inline bool InnerRejects(StatementExecution& ex, std::size_t d, ScanState& s, TableContext& inner,
                         std::span<const std::byte> record) {
  const std::uint32_t target = s.innerLinkSigned16 ? SingleLinkRecord({s.innerLinkOffset, true}, record)
                                                   : FieldU32(record, s.innerLinkOffset);
  if ((target != s.innerTested || target == 0) && !TestLinkedRecord(ex, d, target)) return true;
  if (!s.innerFailed) return false;
  inner.recordNumber = target;
  ++inner.recordsRead;
  return true;
}

// Whether the record of table d whose bytes are `record` gives no row: it fails table d's
// record filter, or the next table rejects it (InnerRejects). What the tests read of the
// record `kRecordsAhead` records on is asked for first.
inline bool RejectsRecord(StatementExecution& ex, std::size_t d, ScanState& s, std::span<const std::byte> record) {
  const std::byte* ahead = record.data() + kRecordsAhead * record.size();
  RecordFilter* const own = s.recordFilter.get();
  if (own) own->Prefetch(ahead);
  if (s.innerRejects) PrefetchBytes(ahead + s.innerLinkOffset, s.innerLinkSigned16 ? 2 : 4);
  return (own && !own->Passes(record)) || (s.innerRejects && InnerRejects(ex, d, s, ex.tables[d + 1], record));
}

}  // namespace

bool Rejects(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  DataFile& file = ex.connection().files[ex.tables[d].table->dataFile];
  const std::span<const std::byte> record = ReadRecView(file, n);
  if (record.empty()) return false;
  return RejectsRecord(ex, d, ex.scans[d], record) && !ViewCutShort(file);
}

namespace {

// The records of `run` (records first, first + 1, ... of table d) that InnerRejects leaves,
// up to the first it does not, counted as the scan counts them; how many. Table d has no
// record filter of its own and links by an unsigned 32-bit field that its records hold, and
// most of its records take the verdict kept for their linked record.
std::uint32_t LeaveOnLinks(StatementExecution& ex, std::size_t d, DataFile& file, std::span<const std::byte> run,
                           std::uint32_t first) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  TableContext& inner = ex.tables[d + 1];
  const std::size_t length = file.record_length();
  const std::size_t at = s.innerLinkOffset;
  std::uint32_t total = 0;
  std::uint32_t left = 0;       // records left since the counts were last settled
  std::uint32_t innerRead = 0;  // linked records that failed, counted as read there
  std::uint32_t lastFailed = 0;
  // The counts, as the scan keeps them record by record, before anything may end the pass;
  // the progress count of a record comes after its cancel test.
  const auto settle = [&](bool cancelled) {
    if (left != 0) t.recordNumber = first + total + left - 1;
    t.recordsRead += left;
    s.readThisScan += left;
    if (d == 0) ex.signals.Count(progress::kFirstTableRead, left - (cancelled ? 1 : 0));
    if (innerRead != 0) inner.recordNumber = lastFailed;
    inner.recordsRead += innerRead;
    total += left;
    left = innerRead = 0;
  };
  std::uint32_t tested = s.innerTested;
  bool failed = s.innerFailed;
  const LinkedTest test = LinkedTestOf(ex, d);
  for (const std::byte* record = run.data(); record != run.data() + run.size(); record += length) {
    PrefetchBytes(record + kLinkRecordsAhead * length + at, 4);
    const std::uint32_t target = FieldU32({record + at, 4}, 0);
    bool known = true;  // a linked record there, with its verdict
    if (target != tested || target == 0) {
      const std::optional<bool> fails = LinkedRecordFails(test, target);
      known = fails.has_value();
      if (known) {
        s.innerTested = tested = target;
        s.innerFailed = failed = *fails;
      }
    }
    if (known) {
      if (!failed) break;
      ++innerRead;
      lastFailed = target;
    }
    if (ViewCutShort(file)) break;
    ++left;
    if (ex.signals.CancelPending()) {
      settle(true);
      ThrowIfCancelledAt(ex, d);
    }
  }
  settle(false);
  return total;
}

}  // namespace

std::uint32_t SkipRejected(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  DataFile& file = ex.connection().files[t.table->dataFile];
  const std::size_t length = file.record_length();
  // A linked record of the same file would move the view under the run.
  const bool runs = length != 0 && !(s.innerRejects && ex.tables[d + 1].table->dataFile == t.table->dataFile);
  TableContext* const inner = s.innerRejects ? &ex.tables[d + 1] : nullptr;
  const bool linkOnly = inner != nullptr && !s.recordFilter && !s.innerLinkSigned16 && s.innerLinkOffset + 4u <= length;
  while (n != 0 && (s.recordLimit == 0 || n <= s.recordLimit)) {
    // The cursor's next records: those the index was seen to name in turn, or, reading the
    // file in record order, every record on.
    std::uint32_t most = 1;
    if (runs && s.recordOrder && n <= s.orderedTo) most = s.orderedTo - n + 1;
    else if (runs && s.scanIndex == 0 && t.linkKind == kNotLinked) most = UINT32_MAX;
    if (s.recordLimit != 0) most = std::min(most, s.recordLimit - n + 1);
    const std::span<const std::byte> run = ReadRecRun(file, n, most);
    if (run.empty()) return n;
    const std::byte* record = run.data();
    const std::byte* const end = record + run.size();
    if (linkOnly) {
      const std::uint32_t left = LeaveOnLinks(ex, d, file, run, n);
      n += left;
      if (left * length != run.size()) return n;
      n = NextCursorRecord(ex, d, n - 1);
      continue;
    }
    for (; record != end; record += length, ++n) {
      if (!RejectsRecord(ex, d, s, {record, length}) || ViewCutShort(file)) return n;
      t.recordNumber = n;
      ++t.recordsRead;
      ++s.readThisScan;
      ThrowIfCancelledAt(ex, d);
      if (d == 0) ex.signals.Count(progress::kFirstTableRead, 1);
    }
    n = NextCursorRecord(ex, d, n - 1);
  }
  return n;
}

bool SplitRowsFail(StatementExecution& ex, std::size_t d) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  if (t.subRow != 0 || !s.splitFilter || s.splitFilter->Passes(t.Record())) return false;
  CountRead(ex, d, t.subRowCount);
  ThrowIfCancelledAt(ex, d);
  return true;
}

namespace {

// AUDIT_VAT, a table that keeps no split's header for its columns and is not reached along a
// chain: from record n on, the first split that may give a row for its stored columns
// (ScanState::splitFilter) or that cannot be read here, with the VAT rows of each split passed
// over counted as read, as the scan of each would count it, and a cancel answered. Their bytes
// are tested and analysed where they lie.
std::uint32_t SkipSplitsWithoutRows(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  // A chain from the split's header takes the next split from the record copied.
  if (!s.splitFilter || t.needs.splitHeader != SplitHeaderSource::None || t.linkKind != kNotLinked) return n;
  DataFile& file = ex.connection().files[t.table->dataFile];
  // What the test and the analysis read of a split further on is asked for first.
  std::uint32_t from = 0;
  std::uint32_t end = kVatSplitBytes;
  s.splitFilter->AddReadBytes(from, end);
  for (; n != 0 && (s.recordLimit == 0 || n <= s.recordLimit); n = NextCursorRecord(ex, d, n)) {
    const std::span<const std::byte> split = ReadRecView(file, n);
    if (split.size() < end) break;
    PrefetchAhead(split.data(), end, split.size());
    if (s.splitFilter->Passes(split)) break;
    const std::uint32_t rows = VatRowsOf(ex.computations, t, split);
    if (ViewCutShort(file)) break;
    t.recordNumber = n;
    CountRead(ex, d, rows);
    if (rows != 0) ThrowIfCancelledAt(ex, d);
    else ex.signals.ThrowIfCancelled(nullptr);
  }
  return n;
}

// STOCK_COMP, a table read along no chain and with no record traced: from record n on, the
// first stock item with a component in its first slot or that cannot be read here. The items
// before it give no row and are passed over uncounted, as FilterRecord passes them over;
// their slots are looked at where they lie.
std::uint32_t SkipItemsWithoutComponents(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  const TableContext& t = ex.tables[d];
  const ScanState& s = ex.scans[d];
  if (t.linkKind != kNotLinked || ex.traceDataBuffer || RecordReadsTraced()) return n;
  DataFile& file = ex.connection().files[t.table->dataFile];
  for (; n != 0 && (s.recordLimit == 0 || n <= s.recordLimit); n = NextCursorRecord(ex, d, n)) {
    const std::span<const std::byte> item = ReadRecView(file, n);
    if (item.size() < t.record.size() || LeadingComponentSlots(item) != 0 || ViewCutShort(file)) break;
    ex.signals.ThrowIfCancelled(nullptr);
  }
  return n;
}

}  // namespace

std::uint32_t SkipRecordsWithoutRows(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  switch (ex.tables[d].table->tableNumber) {
    case tn::kAuditVat: return SkipSplitsWithoutRows(ex, d, n);
    case tn::kStockComp: return SkipItemsWithoutComponents(ex, d, n);
    default: return n;
  }
}

}  // namespace corvant
