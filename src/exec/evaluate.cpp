/*
 * Connects the values of a prepared statement to the places where their bytes live, and computes
 * its expressions as records arrive. LockDataPointer runs first, binding operands and columns and
 * planning at which table each node is evaluated. For a record, EvaluateRow loads the table's
 * fields, evaluates the nodes due at that table and copies the aggregation columns into the
 * current row. Nodes marked AggKind::Already are passed over there and computed by
 * EvaluateHavingPhase from the finished aggregates. The bindings are raw pointers, so the vectors
 * they reach into must not be resized during the execution.
 */
#include "exec/evaluate.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "accounts/computed_column.h"
#include "conversion/conversion.h"
#include "conversion/datetime_calendar.h"
#include "diag/debug_settings.h"
#include "diag/error.h"
#include "diag/trace.h"
#include "exec/evaluate_node.h"
#include "exec/evaluate_value.h"

namespace corvant {
namespace {

void DebugInvalid(const char* what, std::size_t a) {
  if (Trace().debug) TracePrintf("\r\nLockDataPointer: Invalid source for %s %04x", what, static_cast<unsigned>(a));
}

void BindLiteral(StatementExecution& ex, ValueRecord& v) {
  // With both pointers null the value is held in the record's own inlineData and length.
  v.data = nullptr;
  v.lengthIndicator = nullptr;
  const SqlValue value = ConvertLiteral(v.text, v.sqlType, v.maxLength, ex.env.conversion);
  v.inlineData.fill(0);
  if (value.is_null()) {
    v.length = kNullLength;
    return;
  }
  const std::string_view bytes = value.bytes();
  // One byte of the zero-filled area is held back, so even a literal cut to fit is followed by a
  // NUL.
  const std::size_t n = std::min(bytes.size(), kInlineDataSize - 1);
  std::memcpy(v.inlineData.data(), bytes.data(), n);
  v.length = static_cast<std::uint32_t>(n);
}

void BindParameter(StatementExecution& ex, ValueRecord& v) {
  v.data = nullptr;
  v.lengthIndicator = nullptr;
  if (!ex.env.bindParameter) Fail(DiagCode::FewerParametersBoundThanFoundInStatement);
  ex.env.bindParameter(v.index, v);
}

// Binds a value by its kind. Returns false for a kind it does not bind.
bool Bind(StatementExecution& ex, ValueRecord& v) {
  // The index is checked before an address is taken, so on false the record keeps the pointers it
  // had. The addresses point into vectors of the statement and the execution, and they go stale if
  // one of those reallocates.
  PreparedStatement& s = ex.stmt;
  switch (v.kind) {
    case ValueKind::Fixed: BindLiteral(ex, v); return true;
    case ValueKind::Field:
      if (v.index >= ex.fields.size()) return false;
      v.data = ex.fields[v.index].value;
      v.lengthIndicator = &ex.fields[v.index].length;
      return true;
    case ValueKind::Expr:
    case ValueKind::Cond:
      if (v.index >= s.expressions.size()) return false;
      v.data = s.expressions[v.index].result.inlineData.data();
      v.lengthIndicator = &s.expressions[v.index].result.length;
      return true;
    case ValueKind::ColAgg:
      if (v.index >= s.aggColumns.size()) return false;
      // The offset is that of the aggregation column, not of the value being bound, so a result
      // column reads whatever row currentRow holds at that moment.
      v.data = ex.currentRow.data() + s.aggColumns[v.index].recordOffset;
      v.lengthIndicator = &ex.currentIndicators[v.index];
      return true;
    case ValueKind::Agg:
      if (v.index >= s.aggregates.size()) return false;
      v.data = s.aggregates[v.index].result.inlineData.data();
      v.lengthIndicator = &s.aggregates[v.index].result.length;
      return true;
    case ValueKind::Param: BindParameter(ex, v); return true;
    case ValueKind::InList:
      if (v.index >= s.inClauses.size()) return false;
      v.data = s.inClauses[v.index].node.result.inlineData.data();
      v.lengthIndicator = &s.inClauses[v.index].node.result.length;
      return true;
    case ValueKind::True:
      v.data = nullptr;
      v.lengthIndicator = nullptr;
      // The constant is the 16-bit number 1, low byte first.
      v.inlineData[0] = 1;
      v.inlineData[1] = 0;
      v.length = 2;
      return true;
    default: return false;
  }
}

void OwnResult(ValueRecord& r) {
  r.data = nullptr;
  r.lengthIndicator = nullptr;
}

// Bytes a bound value can give: a field its column's storage, inline values their area.
std::uint32_t CopyLength(const StatementExecution& ex, const ValueRecord& v) {
  if (v.kind == ValueKind::Field && v.index < ex.fields.size()) {
    // The column may be narrower than the declared width, and reading on would run into the bytes
    // that follow it. CopyAggregationColumns fills the rest with zeros.
    return std::min<std::uint32_t>(v.maxLength, ex.fields[v.index].column->length);
  }
  if (v.kind == ValueKind::ColAgg) return v.maxLength;
  return std::min<std::uint32_t>(v.maxLength, kInlineDataSize);
}

// Values up to this many bytes are copied and looked through without a library call: two
// loads and two stores of up to eight bytes each cover any width.
constexpr std::size_t kShortValue = 16;

// Works for n from one to two words. For n = 11 and 8-byte words the head covers bytes 0 to 7 and
// the tail bytes 3 to 10; the shared bytes are written twice with the same content. A smaller n
// would reach before the start of both buffers.
template <class Word>
void CopyOverlapping(std::byte* to, const std::byte* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

void CopyValueBytes(std::byte* to, const std::byte* from, std::size_t n) {
  if (n >= 8 && n <= kShortValue) return CopyOverlapping<std::uint64_t>(to, from, n);
  if (n >= 4 && n < 8) return CopyOverlapping<std::uint32_t>(to, from, n);
  if (n >= 2 && n < 4) return CopyOverlapping<std::uint16_t>(to, from, n);
  if (n == 1) {
    *to = *from;
    return;
  }
  if (n != 0) std::memcpy(to, from, n);
}

void ZeroValueBytes(std::byte* to, std::size_t n) {
  // The zeros are as long as the short limit, so the short copy never reads past them.
  static constexpr std::byte kZeros[kShortValue] = {};
  if (n <= kShortValue) return CopyValueBytes(to, kZeros, n);
  std::memset(to, 0, n);
}

// A text ends at its first NUL within its column, and its trailing blanks go.
void TrimText(std::byte* value, std::size_t limit) {
  char* text = reinterpret_cast<char*>(value);
  std::size_t n = limit;
  if (limit <= kShortValue) {
    // A code or a reference: looked through here rather than by a call.
    for (std::size_t i = 0; i < limit; ++i) {
      if (text[i] == '\0') {
        n = i;
        break;
      }
    }
  } else {
    const void* nul = std::memchr(text, 0, limit);
    if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  }
  // Here the text already starts with its NUL, or the column has no width, so there is nothing to
  // trim or end.
  if (n == 0) return;
  while (n > 0 && text[n - 1] == ' ') --n;
  // A text that fills its column gets no NUL: in four bytes "AB" with two blanks is ended after
  // the B, while "ABCD" stays as it is. Readers must therefore stop at the column's width as well.
  if (n < limit) text[n] = '\0';
}

bool AllBytes(const std::byte* at, std::size_t n, std::byte b) {
  // For n = 10 the words cover bytes 0 to 7 and 2 to 9, and their AND is all ones only when both
  // are. Below 8 bytes the second load would start before the value.
  if (b == std::byte{0xFF} && n >= 8 && n <= 16) {
    // A double, or a code or reference: two words that overlap cover it.
    return (LoadAs<std::uint64_t>(at) & LoadAs<std::uint64_t>(at + n - 8)) == ~std::uint64_t{0};
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (at[i] != b) return false;
  }
  // A value of no width does not count as filled, so it is not taken for NULL.
  return n != 0;
}

constexpr std::int16_t kNoTable = -1;   // reads no table (a literal, a parameter)
constexpr std::int16_t kAnyDepth = -2;  // evaluated for every table

std::int16_t Deeper(std::int16_t a, std::int16_t b) {
  // kAnyDepth is the smallest of the numbers, so it has to be caught before max, which would
  // otherwise let a table win over it. kNoTable loses to any table by max alone.
  if (a == kAnyDepth || b == kAnyDepth) return kAnyDepth;
  return std::max(a, b);
}

// The one table both read: kNoTable when neither reads one, kAnyDepth when they read several.
std::int16_t OnlyTable(std::int16_t a, std::int16_t b) {
  if (a == kNoTable) return b;
  if (b == kNoTable || a == b) return a;
  return kAnyDepth;
}

// The deepest table a value reads, and the table it reads if there is just one. A value reading
// tables 0 and 2 has depth 2 and kAnyDepth as `only`.
struct ValueTables {
  std::int16_t depth = kNoTable;
  std::int16_t only = kNoTable;
};

ValueTables TablesOf(const StatementExecution& ex, const ValueRecord& v) {
  const PreparedStatement& s = ex.stmt;
  switch (v.kind) {
    case ValueKind::Fixed:
    case ValueKind::Param:
    case ValueKind::True:
    case ValueKind::None: return {};
    case ValueKind::Field: {
      if (v.index >= ex.fields.size()) return {kAnyDepth, kAnyDepth};
      const auto t = static_cast<std::int16_t>(ex.fields[v.index].table);
      return {t, t};
    }
    case ValueKind::Expr:
    case ValueKind::Cond:
      // An index outside the plan gives kAnyDepth, which costs repeated evaluation but cannot
      // leave a stale value.
      if (v.index >= ex.nodeDepth.size()) return {kAnyDepth, kAnyDepth};
      return {ex.nodeDepth[v.index], ex.nodeTable[v.index]};
    case ValueKind::InList: {
      if (v.index >= s.inClauses.size()) return {kAnyDepth, kAnyDepth};
      // The list starts out reading no table, so one made of literals and parameters alone keeps
      // kNoTable.
      ValueTables in;
      for (const ValueRecord& item : s.inClauses[v.index].items) {
        const ValueTables t = TablesOf(ex, item);
        in = {Deeper(in.depth, t.depth), OnlyTable(in.only, t.only)};
      }
      return in;
    }
    default: return {kAnyDepth, kAnyDepth};  // values of the grouping phase
  }
}

// Without outer joins a node's value changes only when a table it reads moves to another
// record, and the scan reads the tables in depth order: a node is evaluated once its deepest
// table has its record, and keeps its value while the tables after that one move. (A NULL row
// of an outer join has every node evaluated again without a record, so it keeps the old way.)
void PlanEvaluationDepths(StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  const std::size_t n = s.expressions.size();
  ex.nodeDepth.assign(n, kNoTable);
  ex.nodeTable.assign(n, kNoTable);
  ex.evaluateByDepth = std::none_of(s.tables.begin(), s.tables.end(), [](const TableEntry& e) {
    return e.joinType == JoinType::Left || e.joinType == JoinType::Right;
  });
  if (!ex.evaluateByDepth) return;
  // Operands may name later nodes: repeat until nothing changes.
  for (bool changed = true; changed;) {
    // If node 0 reads node 1 and node 1 reads table 2, the first pass settles node 1, the second
    // node 0, and the third finds no change. The loop ends because a depth only moves from no
    // table to deeper ones or to kAnyDepth.
    changed = false;
    for (std::size_t i = 0; i < n; ++i) {
      ValueTables node;
      for (const ValueRecord& operand : s.expressions[i].operand) {
        const ValueTables t = TablesOf(ex, operand);
        node = {Deeper(node.depth, t.depth), OnlyTable(node.only, t.only)};
      }
      if (node.depth != ex.nodeDepth[i] || node.only != ex.nodeTable[i]) {
        ex.nodeDepth[i] = node.depth;
        ex.nodeTable[i] = node.only;
        changed = true;
      }
    }
  }
}

// Whether node i is evaluated when table d has its record.
bool EvaluatedAt(const StatementExecution& ex, std::size_t i, std::size_t d) {
  if (!ex.evaluateByDepth) return true;
  const std::int16_t depth = ex.nodeDepth[i];
  if (depth == kAnyDepth) return true;
  // A node that reads no table is evaluated with the outermost one, so its value is ready before
  // deeper tables use it.
  if (depth == kNoTable) return d == 0;
  if (static_cast<std::size_t>(depth) != d) return false;
  // A record read once more has the values it had: the nodes of its table alone keep theirs.
  return !(ex.scans[d].sameRecord && ex.nodeTable[i] == depth);
}

}  // namespace

namespace {

// A stored value made a field's value: NULL by the stored rules, or a text trimmed.
std::uint32_t LoadStored(const CatalogColumn& column, std::byte* value, std::uint16_t tableNumber) {
  if (IsStoredNull(column, value, tableNumber)) return kNullLength;
  if (column.sqlType == kSqlVarChar) TrimText(value, column.length);
  return column.length;
}

}  // namespace

bool IsStoredNull(const CatalogColumn& column, const std::byte* value, std::uint16_t tableNumber) {
  // NULL is told from the bytes alone: zero for a date, 0xFF throughout for the other types
  // tested. An integer of -1 is also 0xFF throughout, so outside the one table named here the
  // integer types are never NULL.
  switch (column.sqlType) {
    case kSqlDate:
      return column.length == 2 ? LoadAs<std::uint16_t>(value) == 0 : LoadAs<std::uint32_t>(value) == 0;
    case kSqlTinyInt:
    case kSqlSmallInt:
    case kSqlInteger:
    case kSqlLongVarChar:
      if (tableNumber != table_number::kUpdateLedger) return false;
      break;
    default: break;
  }
  return AllBytes(value, column.length, std::byte{0xFF});
}

void LockDataPointer(StatementExecution& ex) {
  PreparedStatement& s = ex.stmt;
  std::uint16_t today = ex.env.today;
  // A day number of 0 means that none was given, and the local date is used.
  if (today == 0) {
    const CivilDate date = TodayLocal();
    today = DayNumber(date.day, date.month, date.year);
  }
  // The field contexts are prepared before any Bind, because Bind copies a field's value pointer
  // as it stands at that moment.
  PrepareTableContexts(ex.tables, ex.fields, ex.connection(), ex.company(), ex.env.vat, today);
  ex.computations.Begin(ex.tables, ex.connection(), ex.company());
  for (FieldContext& f : ex.fields) f.password = IsPasswordColumn(*f.column);

  for (std::size_t i = 0; i < s.expressions.size(); ++i) {
    ExprNode& node = s.expressions[i];
    OwnResult(node.result);
    for (ValueRecord& operand : node.operand) {
      if (operand.kind != ValueKind::None && !Bind(ex, operand)) DebugInvalid("lpExpression", i);
    }
  }
  for (std::size_t i = 0; i < s.aggregates.size(); ++i) {
    AggregateEntry& agg = s.aggregates[i];
    OwnResult(agg.result);
    if (agg.result.kind != ValueKind::Agg) DebugInvalid("lpAgg", i);
    if (agg.input.kind == ValueKind::Field || agg.input.kind == ValueKind::ColAgg) {
      Bind(ex, agg.input);
    } else if (agg.result.aggKind != AggKind::CountAll) {
      DebugInvalid("input to lpAgg", i);
    }
  }
  for (std::size_t i = 0; i < s.inClauses.size(); ++i) {
    InClauseEntry& entry = s.inClauses[i];
    OwnResult(entry.node.result);
    Bind(ex, entry.node.operand[0]);
    for (ValueRecord& item : entry.items) {
      // Items are literals and parameters; a column item is bound to its column as well.
      if (!Bind(ex, item)) DebugInvalid("InClause", i);
    }
  }
  ex.aggCopyLength.assign(s.aggColumns.size(), 0);
  for (std::size_t i = 0; i < s.aggColumns.size(); ++i) {
    if (!Bind(ex, s.aggColumns[i])) DebugInvalid("lpColAgg", i);
    // The copy width is settled once here, so that CopyAggregationColumns need not work it out for
    // each row.
    ex.aggCopyLength[i] = CopyLength(ex, s.aggColumns[i]);
  }
  for (std::size_t i = 0; i < s.resultColumns.size(); ++i) {
    if (!Bind(ex, s.resultColumns[i])) DebugInvalid("lpColRes", i);
    s.resultColumns[i].returnedPart = 0;
  }
  Bind(ex, s.where);
  Bind(ex, s.having);
  for (std::size_t t = 0; t < s.tables.size(); ++t) {
    Bind(ex, s.tables[t].filter);
    ex.scans[t].filter = &s.tables[t].filter;
    ex.scans[t].nullRow = false;
    ex.scans[t].inPosition = 0;
  }
  for (ConditionSet& set : s.conditionSets) {
    set.nullRow = 0;
    Bind(ex, set.condition);
  }
  PlanEvaluationDepths(ex);
  for (ScanState& scan : ex.scans) {
    // 0 is no record number, so the first record read cannot pass for one already loaded.
    scan.loadedRecord = 0;
    scan.sameRecord = false;
    scan.filterPlanned = false;
    scan.rejected = false;
    scan.innerPlanned = false;
  }
}

void LoadFieldValues(StatementExecution& ex, std::size_t d) {
  TableContext& t = ex.tables[d];
  const std::uint16_t tableNumber = t.table->tableNumber;
  for (std::uint16_t index : ex.fieldsOfTable[d]) {
    FieldContext& f = ex.fields[index];
    f.length = f.column->length;
    // The length is preset above, and a computed field that comes back with kNullLength skips the
    // stored-value rules below.
    if (f.column->IsComputed()) ComputeField(ex.computations, f);
    // A password column reads as an empty text and is not NULL, whatever the record holds.
    if (f.password) {
      *reinterpret_cast<char*>(f.value) = '\0';
      if (f.length == kNullLength) f.length = f.column->length;
      continue;
    }
    if (f.length == kNullLength) continue;
    if (LoadStored(*f.column, f.value, tableNumber) == kNullLength) f.length = kNullLength;
  }
}

// A text is trimmed in place, so the caller's bytes change. The length returned is still the
// column's, and the text's end is marked by its NUL.
std::uint32_t StoredValueLength(const CatalogColumn& column, std::byte* value, std::uint16_t tableNumber) {
  return LoadStored(column, value, tableNumber);
}

void EvaluateExpressions(StatementExecution& ex, std::size_t d, bool hasRecord) {
  // For a record read again the fields are still loaded, trimmed and computed from the time
  // before.
  if (!ex.scans[d].sameRecord) LoadFieldValues(ex, d);
  for (std::size_t i = 0; i < ex.stmt.expressions.size(); ++i) {
    ExprNode& node = ex.stmt.expressions[i];
    if (node.result.aggKind == AggKind::Already || !EvaluatedAt(ex, i, d)) continue;
    switch (node.op) {
      case Op::IsNull:
        // In the NULL row of an outer join no record stands behind the operand, so one from such a
        // table counts as NULL whatever its bytes still hold.
        SetTruth(node, ValueIsNull(node.operand[0]) || (!hasRecord && FromNullRowTable(ex, node.operand[0])));
        break;
      case Op::IsNotNull:
        SetTruth(node, !ValueIsNull(node.operand[0]) && !(!hasRecord && FromNullRowTable(ex, node.operand[0])));
        break;
      case Op::In:
      case Op::NotIn: EvaluateIn(ex, node, hasRecord); break;
      default:
        if (IsArithmetic(node.op)) {
          EvaluateArithmetic(ex, node);
        } else if (IsBitwise(node.op)) {
          EvaluateBitwise(ex, node, hasRecord);
        } else {
          EvaluateCondition(node, hasRecord);
        }
        break;
    }
  }
}

void EvaluateRow(StatementExecution& ex, std::size_t d, bool hasRecord) {
  // The expressions come first because an aggregation column may be bound to a node's result,
  // which the copy then picks up.
  EvaluateExpressions(ex, d, hasRecord);
  CopyAggregationColumns(ex, d, hasRecord);
}

void CopyAggregationColumns(StatementExecution& ex, std::size_t d, bool hasRecord) {
  PreparedStatement& s = ex.stmt;
  for (std::size_t k = 0; k < s.aggColumns.size(); ++k) {
    const ValueRecord& col = s.aggColumns[k];
    if (col.kind == ValueKind::Field) {
      // A plain field is copied only when its own table has moved, so the values of outer tables
      // stay in the row while inner tables step. Columns of other kinds are copied at each table.
      if (ex.fields[col.index].table != d) continue;
      if (!hasRecord) {
        // Only the indicator marks the NULL; the bytes in the row stay as they were.
        ex.currentIndicators[k] = kNullLength;
        continue;
      }
    }
    std::byte* to = ex.currentRow.data() + col.recordOffset;
    const std::uint32_t n = ex.aggCopyLength[k];
    CopyValueBytes(to, ValueData(col), n);
    // A 10-byte column in a 12-byte place has 10 bytes copied and the last 2 cleared.
    if (n < col.maxLength) ZeroValueBytes(to + n, col.maxLength - n);
    ex.currentIndicators[k] = ValueIndicator(col);
  }
}

// Runs once over the nodes in list order, after FinishGroup has completed averages and counts. A
// node that reads another of this phase sees its new result only if that one stands earlier in the
// list.
void EvaluateHavingPhase(StatementExecution& ex) {
  for (ExprNode& node : ex.stmt.expressions) {
    if (node.result.aggKind != AggKind::Already) continue;
    // The two NULL tests are handled before the check below, which would turn their answer for a
    // NULL operand into NULL.
    if (node.op == Op::IsNull) {
      SetTruth(node, ValueIsNull(node.operand[0]));
      continue;
    }
    if (node.op == Op::IsNotNull) {
      SetTruth(node, !ValueIsNull(node.operand[0]));
      continue;
    }
    bool anyNull = false;
    for (const ValueRecord& operand : node.operand) {
      // The list operand is left out because it stands for a set of items, not for one value;
      // EvaluateIn deals with the items.
      if (operand.kind != ValueKind::None && operand.kind != ValueKind::InList && ValueIsNull(operand)) anyNull = true;
    }
    if (anyNull) {
      // Only the length says NULL here; the result bytes are left over from earlier, so a reader
      // must test the length first.
      node.result.length = kNullLength;
      continue;
    }
    if (node.op == Op::In || node.op == Op::NotIn) {
      EvaluateIn(ex, node, true);
    } else if (IsArithmetic(node.op)) {
      EvaluateArithmetic(ex, node);
    } else if (IsBitwise(node.op)) {
      EvaluateBitwise(ex, node, true);
    } else {
      EvaluateCondition(node, true);
    }
  }
}

}  // namespace corvant
