#include "exec/access_method.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/file_registry.h"
#include "catalog/work_files.h"
#include "exec/evaluate_value.h"
#include "files/file_trace.h"
#include "files/index_file.h"
#include "files/record_field.h"

namespace corvant {
namespace {

constexpr std::uint16_t kRecordNumberScanFrom = 32768;
// Index entries an index scan reads ahead: first, and at most.
constexpr std::size_t kFirstRun = 8;
constexpr std::size_t kLongestRun = 2048;
// Index entries a pass in record order checks at a time, at most.
constexpr std::uint32_t kLongestOrderRun = 16384;

// The same d selects the table in ex.tables, ex.scans and ex.stmt.tables, so the three must stay
// in the same order.
DataFile& DataOf(StatementExecution& ex, std::size_t d) { return ex.connection().files[ex.tables[d].table->dataFile]; }

// An index past the end of the expression list marks an empty slot and gives nullptr. Slots 0 and
// 1 hold the conditions that bound a scan, slots 2 and 3 the further parts of a composite key.
const ExprNode* KeyCondition(const StatementExecution& ex, std::size_t d, std::size_t slot) {
  const std::uint16_t index = ex.stmt.tables[d].keyConditions[slot];
  return index < ex.stmt.expressions.size() ? &ex.stmt.expressions[index] : nullptr;
}

// LIKE counts as a lower bound because its key is the text before the first wildcard: 'AB%' starts
// the scan at 'AB'.
bool IsLowerOrEqualStart(Op op) {
  return op == Op::Equal || op == Op::GreaterEqual || op == Op::Greater || op == Op::Like;
}
bool IsUpperBound(Op op) { return op == Op::LessEqual || op == Op::Less; }

// A record-number key: the value as an unsigned number when it is an integer, else 0.
std::uint32_t RecordNumberValue(const ValueRecord& v) {
  const std::byte* at = ValueData(v);
  switch (v.sqlType) {
    case kSqlTinyInt: return LoadAs<std::uint8_t>(at);
    case kSqlSmallInt: return LoadAs<std::uint16_t>(at);
    case kSqlInteger: return LoadAs<std::uint32_t>(at);
    default: return 0;
  }
}

// Only a to z change; other bytes, such as accented letters, keep their value whatever the locale.
std::string UpperText(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// 'AB_1%' gives 'AB'. A pattern that begins with a wildcard gives the empty text, so its scan
// starts at the lowest key.
std::string_view CutAtWildcard(std::string_view text) {
  const std::size_t at = text.find_first_of("_%");
  return at == std::string_view::npos ? text : text.substr(0, at);
}


// Chained links: the parent field with the first record and the child field with the next.
bool ChainOf(std::uint16_t kind, std::uint16_t& first, std::uint16_t& next) {
  switch (kind) {
    case 0: first = 5364; next = 167; return true;
    case 1: case 2: case 3: first = 1383; next = 398; return true;
    case 5: case 6: first = 3532; next = 216; return true;
    case 7: case 11: case 14: case 75: first = 204; next = 179; return true;
    case 8: case 76: first = 187; next = 168; return true;
    // Kind 12 walks the account's own splits like kinds 9 and 15 unless NominalJournal walks
    // the headers or the whole file.
    case 9: case 12: case 15: first = 1027; next = 195; return true;
    default: return false;
  }
}

constexpr std::size_t kNominalTypeOffset = 91;
constexpr std::uint8_t kBankAccountType = 2;
constexpr std::uint8_t kControlAccountType = 4;

// Link kind 12: the journal lines of a bank or control account are not on the account's own
// chain of splits (a bank line is line 0 of a bank split posted to another account, a
// debtors line line 0 of every sales split), so those accounts walk the audit trail instead.
JournalWalk JournalWalkOf(StatementExecution& ex, std::span<const std::byte> nominal) {
  const std::uint8_t type = nominal.size() > kNominalTypeOffset ? std::to_integer<std::uint8_t>(nominal[kNominalTypeOffset]) : 0;
  if (type == kBankAccountType) return JournalWalk::Headers;
  if (type != kControlAccountType) return JournalWalk::OwnSplits;
  std::string_view code = FieldText(nominal, 0, 8);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (!code.empty() && ex.company().ControlAccount(slot) == code) return JournalWalk::Headers;
  }
  return JournalWalk::WholeFile;
}

// The records a walk of a file may visit: those in use when the control record counts them.
std::uint32_t WalkLimit(StatementExecution& ex, std::uint16_t file, std::uint32_t inUse) {
  const std::uint32_t count = RecordCount(ex.connection().files[file]);
  return inUse != 0 ? std::min(inUse, count) : count;
}

// The next split of a journal walk over the audit headers: the current header's next split,
// else the first split of the next header along the header chain (offset 224), from the
// first header of the file. Every header and split is visited at most once.
std::uint32_t NominalJournal(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  ScanState& s = ex.scans[d];
  if (s.journalWalk == JournalWalk::WholeFile) return n + 1;
  DataFile& headers = ex.connection().files[file_id::kHeader];
  std::uint32_t split = 0;
  if (n == 0) {
    s.journalHeaders.Reset(WalkLimit(ex, file_id::kHeader, ex.company().HeadersInUse()));
    s.journalSplits.Reset(WalkLimit(ex, file_id::kSplit, ex.company().SplitsInUse()));
    s.journalNextHeader = 1;
  } else {
    split = FieldU32(ex.tables[d].Record(), 179);
  }
  while (!s.journalSplits.Visit(split)) {
    if (!s.journalHeaders.Visit(s.journalNextHeader)) return 0;
    const std::span<const std::byte> header = ReadRecView(headers, s.journalNextHeader);
    split = FieldU32(header, 204);
    s.journalNextHeader = FieldU32(header, 224);
  }
  return split;
}

// Link kind 21: the 80 layout lines of the parent chart title's category.
std::uint32_t ChartLines(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  if (n != 0) {
    ++n;
    return n >= s.chartEnd ? 0 : n;
  }
  const TableContext& parent = ex.tables[t.partner];
  DataFile& file = ex.connection().files[file_id::kChartLayout];
  if (parent.recordNumber != t.chartLayoutOf || !file.is_open()) {
    t.chartLayoutOf = parent.recordNumber;
    if (file.is_open()) Close(file);
    PointChartSlot(ex.connection().files, ex.connection().dataPath, t.chartLayoutOf);
    if (!Open(file, FileAccess::Read, FileSharing::DenyWrite)) return 0;
  }
  n = parent.subRow * kChartLinesPerCategory + 1;
  s.chartEnd = n + kChartLinesPerCategory;
  return n;
}

}  // namespace

// Doubles need an encoded negative number, because starting at 0 would pass over negative keys.
// Zero bytes serve the other types.
void LowestIndexKey(IndexKeyType type, std::span<std::byte> key) {
  std::fill(key.begin(), key.end(), std::byte{0});
  if (type == IndexKeyType::Double) EncodeDoubleKey(-99999.99, key);
}

void BuildIndexKey(IndexKeyType type, std::uint16_t indexFileId, const ValueRecord& value, std::span<std::byte> key,
                   bool cutAtWildcard, KeyParts parts) {
  std::fill(key.begin(), key.end(), std::byte{0});
  switch (type) {
    case IndexKeyType::U32:
    case IndexKeyType::U16: {
      std::size_t size = 4;
      if (value.sqlType == kSqlTinyInt) size = 1;
      else if (value.sqlType == kSqlSmallInt) size = 2;
      const std::size_t width = type == IndexKeyType::U32 ? 4 : 2;
      std::memcpy(key.data(), ValueData(value), std::min({size, width, key.size()}));
      return;
    }
    case IndexKeyType::Double:
      EncodeDoubleKey(value.sqlType == kSqlDouble ? LoadAs<double>(ValueData(value)) : NumberAsDouble(value), key);
      return;
    case IndexKeyType::Text: break;
  }
  std::string text;
  if (value.sqlType == kSqlInteger) {
    const std::int32_t number = LoadAs<std::int32_t>(ValueData(value));
    if (number < 0) return;  // an empty key
    char digits[16];
    if (number > 9999999) {
      std::snprintf(digits, sizeof digits, "zzzzzzz");
    } else {
      std::snprintf(digits, sizeof digits, "%7d", static_cast<int>(number));
    }
    text = digits;
  } else {
    std::string_view v = ValueText(value);
    if (cutAtWildcard) v = CutAtWildcard(v);
    text = UpperText(v);
    if (indexFileId == file_id::kPriceListIndex || indexFileId == file_id::kPriceIndex) {
      std::string composite = text.substr(0, 1);
      const std::string second = parts.second ? UpperText(ValueText(*parts.second)) : std::string();
      if (indexFileId == file_id::kPriceListIndex) {
        composite += second;
      } else {
        std::string part = second.substr(0, 8);
        part.resize(8, ' ');
        composite += part;
        if (parts.third) composite += UpperText(ValueText(*parts.third)).substr(std::min<std::size_t>(8, ValueText(*parts.third).size()));
      }
      text = composite;
    }
  }
  EncodeTextKey(text, key);
}

std::optional<SingleLink> SingleLinkOf(std::uint16_t kind) {
  switch (kind) {
    case 13: return SingleLink{3879, true};
    case 34: return SingleLink{300, true};
    case 72: return SingleLink{8, false};
    case 86: return SingleLink{275, true};
    case 107: return SingleLink{26, false};
    case 112: return SingleLink{175, false};
    default: return std::nullopt;
  }
}

std::uint32_t SingleLinkRecord(SingleLink link, std::span<const std::byte> parent) {
  if (!link.signed16) return FieldU32(parent, link.offset);
  const auto v = static_cast<std::int16_t>(FieldU16(parent, link.offset));
  return v <= 0 ? 0 : static_cast<std::uint32_t>(v);
}

std::uint32_t LinkedNext(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  if (t.partner >= ex.tables.size()) return 0;
  const TableContext& parent = ex.tables[t.partner];
  const std::uint16_t kind = t.linkKind;
  if (kind == 21) return ChartLines(ex, d, n);
  if (kind == 18) return n == 0 ? parent.recordNumber : 0;
  if (kind == 12) {
    if (n == 0) ex.scans[d].journalWalk = JournalWalkOf(ex, parent.Record());
    if (ex.scans[d].journalWalk != JournalWalk::OwnSplits) return NominalJournal(ex, d, n);
  }
  if (const std::optional<SingleLink> single = SingleLinkOf(kind)) {
    return n == 0 ? SingleLinkRecord(*single, parent.Record()) : 0;
  }
  std::uint16_t first = 0, next = 0;
  if (!ChainOf(kind, first, next)) return 0;
  // A damaged chain that points back into itself ends before the first record it would give
  // a second time; the records before the repeat stand.
  ChainGuard& guard = ex.scans[d].chain;
  if (n == 0) guard.Reset(RecordCount(DataOf(ex, d)));
  const std::uint32_t record = n == 0 ? FieldU32(parent.Record(), first) : FieldU32(t.Record(), next);
  return guard.Visit(record) ? record : 0;
}

std::uint32_t RecordNumberScan(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  ScanState& s = ex.scans[d];
  if (n != 0) {
    ++n;
    return n > s.rangeHigh ? 0 : n;
  }
  s.useInList = false;
  s.inPosition = 0;
  s.rangeLow = 0;
  s.rangeHigh = RecordCount(DataOf(ex, d));
  std::uint32_t start = 1;
  // Slot 1 goes first so that slot 0 has the last word on the start. With >= 5 in slot 0 and <= 9
  // in slot 1, slot 1 sets rangeHigh to 9 and start to 1, then slot 0 moves start to 5, giving
  // records 5 to 9. Greater and Less use the same inclusive bounds, so the bound record itself can
  // be returned.
  for (std::size_t slot : {std::size_t{1}, std::size_t{0}}) {
    const ExprNode* node = KeyCondition(ex, d, slot);
    if (node == nullptr) continue;
    const std::uint32_t value = RecordNumberValue(node->operand[1]);
    if (IsLowerOrEqualStart(node->op)) {
      start = value;
      if (node->op == Op::Equal) s.rangeHigh = value;
    } else if (IsUpperBound(node->op)) {
      // RecordNumberValue also gives 0 for a value that is not an integer, so 0 does not narrow
      // the range.
      if (value != 0) s.rangeHigh = value;
      start = 1;
    }
  }
  return start;
}

namespace {

// Whether an item before `position` builds the same key. Text keys are in upper case, so
// 'abb001' after 'ABB001' (or an item written twice) would find the same record again.
bool EarlierItemHasKey(const InClauseEntry& entry, std::size_t position, IndexKeyType type,
                       std::uint16_t indexFileId, std::span<const std::byte> key) {
  std::vector<std::byte> earlier(key.size());
  for (std::size_t p = 0; p < position; ++p) {
    // Built without wildcard cut or further parts, just as InListScan builds its key; otherwise
    // equal items would not compare equal.
    BuildIndexKey(type, indexFileId, entry.items[p], earlier);
    if (std::equal(earlier.begin(), earlier.end(), key.begin())) return true;
  }
  return false;
}

}  // namespace

std::uint32_t InListScan(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  const ExprNode& inNode = ex.stmt.expressions[ex.stmt.tables[d].inList];
  const InClauseEntry& entry = ex.stmt.inClauses[inNode.operand[1].index];
  DataFile& index = ex.connection().files[s.scanIndex];
  DataFile& data = DataOf(ex, d);
  while (s.inPosition < entry.items.size()) {
    BuildIndexKey(index.key_type(), s.scanIndex, entry.items[s.inPosition], s.key);
    ++s.inPosition;
    if (EarlierItemHasKey(entry, s.inPosition - 1, index.key_type(), s.scanIndex, s.key)) continue;
    const IndexResult found = IndexFind(index, s.key, &data, ex.indexWalkCheck);
    if (found.record != 0 && found.position >= s.rangeLow && found.position <= s.rangeHigh && s.given.Visit(found.record)) {
      s.indexPosition = found.position;
      return found.record;
    }
  }
  return 0;
}

namespace {

// Reads the next index entries of table d's scan ahead; false when there are none. A scan
// that ends soon after it starts (a key range) reads few entries ahead, one that goes on
// more at a time.
bool ReadRunAhead(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  if (s.runEnded) return false;
  DataFile& index = ex.connection().files[s.scanIndex];
  // Under the Read trace one entry at a time, so that the trace shows the entries the scan
  // uses and no others.
  const std::size_t longest = RecordReadsTraced() ? 1 : kLongestRun;
  const std::size_t want = std::clamp<std::size_t>(s.run.size() * 2, std::min(kFirstRun, longest), longest);
  s.run.resize(want);
  index.set_index_position(s.indexPosition);
  s.run.resize(IndexNextRun(index, s.run, &DataOf(ex, d), ex.indexWalkCheck));
  s.runAt = 0;
  s.runEnded = s.run.size() < want;
  return !s.run.empty();
}

// Checks the next run of index entries of a pass in record order; false when the entry after
// the last one checked does not name the next record.
bool ExtendRecordOrder(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  s.orderRun = std::clamp<std::uint32_t>(s.orderRun * 2, std::uint32_t{kFirstRun}, kLongestOrderRun);
  const std::uint32_t named = IndexEntriesInRecordOrder(ex.connection().files[s.scanIndex], s.orderedTo + 1,
                                                        s.orderRun, DataOf(ex, d), ex.indexWalkCheck);
  s.orderedTo += named;
  return named != 0;
}

// A pass in record order whose index stops naming the records in turn goes on along the
// index from the entry of the last record it gave, as if it had walked there.
void LeaveRecordOrder(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  s.recordOrder = false;
  s.given.Reset(ChainGuard::kNoLimit);
  s.given.VisitedFirst(s.orderedTo);
  s.indexPosition = s.orderedTo;
  s.run.clear();
  s.runAt = 0;
  s.runEnded = false;
}

// The step of an index scan after its first record n: the next IN item, the next record of a
// pass in record order, or the next entry read ahead, until the key range ends.
inline std::uint32_t NextIndexRecord(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  ScanState& s = ex.scans[d];
  if (s.recordOrder) {
    if (n < s.orderedTo || ExtendRecordOrder(ex, d)) return n + 1;
    // Every record of the file has been given: a walk on would give none.
    if (s.orderedTo >= RecordCount(DataOf(ex, d))) return 0;
    LeaveRecordOrder(ex, d);
  }
  if (s.useInList) return InListScan(ex, d);
  if (!s.inRange) return 0;
  while (true) {
    if (s.runAt == s.run.size() && !ReadRunAhead(ex, d)) return 0;
    const IndexResult next = s.run[s.runAt++];
    s.indexPosition = next.position;
    if (next.position > s.rangeHigh) return 0;
    // A damaged index may name a record twice: it is given once.
    if (s.given.Visit(next.record)) return next.record;
  }
}

}  // namespace

std::uint32_t IndexScan(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  if (n != 0) return NextIndexRecord(ex, d, n);
  ScanState& s = ex.scans[d];
  DataFile& index = ex.connection().files[s.scanIndex];
  DataFile& data = DataOf(ex, d);
  s.given.Reset(ChainGuard::kNoLimit);
  s.run.clear();
  s.runAt = 0;
  s.runEnded = false;
  s.recordOrder = false;
  s.useInList = false;
  s.inPosition = 0;
  s.rangeLow = 0;
  s.rangeHigh = RecordCount(index);
  s.inRange = true;
  const std::size_t keySize = index.record_length() > 4 ? index.record_length() - 4 : 0;
  s.key.assign(keySize, std::byte{0});
  if (keySize == 0) return 0;
  const IndexKeyType type = index.key_type();
  KeyParts parts;
  if (const ExprNode* c2 = KeyCondition(ex, d, 2)) parts.second = &c2->operand[1];
  if (const ExprNode* c3 = KeyCondition(ex, d, 3)) parts.third = &c3->operand[1];
  const bool compositeComplete = s.scanIndex == file_id::kPriceListIndex ? parts.second != nullptr
                                 : s.scanIndex == file_id::kPriceIndex   ? parts.second != nullptr && parts.third != nullptr
                                                                : true;
  bool fixed = false;
  IndexResult position{};
  for (std::size_t slot : {std::size_t{1}, std::size_t{0}}) {
    LowestIndexKey(type, s.key);
    const ExprNode* node = KeyCondition(ex, d, slot);
    if (node == nullptr) continue;
    const bool like = node->op == Op::Like || node->op == Op::NotLike;
    BuildIndexKey(type, s.scanIndex, node->operand[1], s.key, like, parts);
    if (IsLowerOrEqualStart(node->op)) {
      const IndexResult found = IndexSeek(index, s.key, &data, ex.indexWalkCheck);
      if (slot == 0) {
        fixed = true;
        position = found;
      }
      if (node->op == Op::Equal && !index.duplicate_keys() && compositeComplete) {
        s.rangeLow = s.rangeHigh = found.position;
      }
    } else if (IsUpperBound(node->op)) {
      if (!index.duplicate_keys()) {
        const IndexResult found = IndexSeek(index, s.key, &data, ex.indexWalkCheck);
        if (found.record != 0) s.rangeHigh = found.position;
      }
      LowestIndexKey(type, s.key);
    } else {
      LowestIndexKey(type, s.key);
    }
  }
  if (!fixed) position = IndexSeek(index, s.key, &data, ex.indexWalkCheck);
  s.indexPosition = position.position;
  const std::uint16_t inList = ex.stmt.tables[d].inList;
  if (inList < ex.stmt.expressions.size()) {
    const ExprNode& inNode = ex.stmt.expressions[inList];
    if (inNode.operand[1].kind == ValueKind::InList && inNode.operand[1].index < ex.stmt.inClauses.size()) {
      const std::size_t items = ex.stmt.inClauses[inNode.operand[1].index].items.size();
      if (items < (s.rangeHigh - s.rangeLow) / 2) {
        s.useInList = true;
        return InListScan(ex, d);
      }
    }
  }
  if (position.record == 0 || position.position > s.rangeHigh) return 0;
  s.given.Visit(position.record);
  // A whole pass whose first entry names record 1 reads in record order for as long as the
  // entries go on naming the records in turn: the same records, without the walk. (Not under
  // the Read trace, which shows the entries read.)
  s.recordOrder = position.record == 1 && position.position == 1 && IsFullPass(ex, d) &&
                  FirstSequentialRecord(ex.tables[d].table->dataFile) == 1 &&
                  !RecordReadsTraced();
  s.orderedTo = 1;
  s.orderRun = 0;
  return position.record;
}

std::uint32_t CountIndexPass(StatementExecution& ex, std::size_t d, std::uint32_t limit) {
  const ScanState& s = ex.scans[d];
  std::uint32_t count = 0;
  for (std::uint32_t n = IndexScan(ex, d, 0); n != 0 && (limit == 0 || n <= limit); n = NextIndexRecord(ex, d, n)) {
    // The records a pass in record order has checked already are counted at once.
    if (s.recordOrder && s.orderedTo > n) {
      const std::uint32_t to = limit == 0 ? s.orderedTo : std::min(s.orderedTo, limit);
      count += to - n;
      n = to;
    }
    ++count;
  }
  return count;
}

std::uint32_t FirstSequentialRecord(std::uint16_t dataFile) {
  // The invoice, sales order and purchase order item files keep a control record first.
  const bool control = dataFile == file_id::kInvoiceItem || dataFile == file_id::kSalesOrderItem ||
                       dataFile == file_id::kPurchaseOrderItem;
  return control ? 2 : 1;
}

bool IsFullPass(const StatementExecution& ex, std::size_t d) {
  const TableEntry& e = ex.stmt.tables[d];
  const bool anyKey = std::any_of(e.keyConditions.begin(), e.keyConditions.end(),
                                  [](std::uint16_t k) { return k != kNoIndex; });
  return ex.tables[d].linkKind == kNotLinked && !anyKey && e.inList == kNoIndex &&
         ex.scans[d].scanIndex < kRecordNumberScanFrom;
}

std::uint32_t AdvanceCursor(StatementExecution& ex, std::size_t d, std::uint32_t n) {
  TableContext& t = ex.tables[d];
  ScanState& s = ex.scans[d];
  if (n == 0) s.recordOrder = false;  // until a pass along an index finds its entries in turn
  std::uint32_t next = 0;
  if (t.linkKind != kNotLinked) {
    next = LinkedNext(ex, d, n);
  } else if (s.scanIndex == 0) {
    if (n == 0) {
      next = FirstSequentialRecord(t.table->dataFile);
    } else {
      next = t.subRow == 0 ? n + 1 : n;
    }
  } else if (s.scanIndex >= kRecordNumberScanFrom) {
    next = RecordNumberScan(ex, d, n);
  } else {
    next = n != 0 ? NextIndexRecord(ex, d, n) : IndexScan(ex, d, 0);
  }
  if (next == 0) t.subRowCount = 0;
  return next;
}

void CheckKeyRange(StatementExecution& ex, std::size_t d) {
  ScanState& s = ex.scans[d];
  // A sequential scan has no key range (and MayDescend does not ask for it). An IN list is
  // looked up in list order, not key order: an item whose record is past a bound says
  // nothing about the next item.
  if (s.rangeEndCount == 0 || s.scanIndex == 0 || s.scanIndex == 0xFFFF || s.useInList) return;
  // With one such condition the range ends when it is false, with two when both are.
  for (std::uint8_t i = 0; i < s.rangeEndCount; ++i) {
    if (ValueTruth(ex.stmt.expressions[s.rangeEnds[i]].result)) return;
  }
  s.inRange = false;
}

// A null row passes untested. Otherwise a missing filter counts as true, and the range matters
// only when scanIndex is not 0.
bool MayDescend(const StatementExecution& ex, std::size_t d) {
  const ScanState& s = ex.scans[d];
  if (s.nullRow) return true;
  const bool filter = s.filter == nullptr || ValueTruth(*s.filter);
  return filter && (s.scanIndex == 0 || s.inRange);
}

}  // namespace corvant
