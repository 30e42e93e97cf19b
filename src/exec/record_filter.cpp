/*
 * Tests a record's stored bytes against a statement's conditions, and its first sort key against a
 * kept row, without loading fields. A filter is built either from the whole WHERE (For), where a
 * pass proves that it holds, or from those conjuncts of one table that it can take (ForConjuncts),
 * where only a failure proves anything. Building walks the expression tree and collects
 * comparisons of a column with a constant; BindValues follows the last one added, because the
 * comparisons then point into themselves. Testing writes to buffers inside the filter, so one
 * filter serves one record at a time.
 */
#include "exec/record_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "exec/evaluate.h"
#include "exec/evaluate_node.h"
#include "exec/evaluate_value.h"
#include "exec/prefetch.h"
#include "results/result_row.h"

namespace corvant {
namespace {

// ORed into a word it drops letter case: K (0x4B) and k (0x6B) both give 0x6B. It also merges [
// with {, so an equal word proves nothing and only a different one rejects.
constexpr std::uint64_t kEveryByte0x20 = 0x2020202020202020u;

bool IsComparison(Op op) {
  switch (op) {
    case Op::Equal:
    case Op::NotEqual:
    case Op::NotEqualBang:
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual:
    case Op::Like:
    case Op::NotLike: return true;
    default: return false;
  }
}

// Conditions are matched by node index, not by content: an equal condition held in another node
// does not count.
bool IsConditionOf(const ValueRecord& v, const ValueRecord& root) {
  return v.kind == ValueKind::True || (v.kind == ValueKind::Cond && root.kind == ValueKind::Cond && v.index == root.index);
}

}  // namespace

// Strict walk: one node that is neither an AND nor a usable comparison fails the whole condition,
// and the caller then drops the half-filled filter. ANDs are counted too, so a = 1 AND b = 2 adds
// 3 to nodes.
bool RecordFilter::AddComparisons(StatementExecution& ex, const ValueRecord& condition, std::size_t& nodes) {
  PreparedStatement& s = ex.stmt;
  if (condition.kind != ValueKind::Cond || condition.index >= s.expressions.size()) return false;
  ExprNode& node = s.expressions[condition.index];
  if (node.result.aggKind == AggKind::Already) return false;
  ++nodes;
  nodes_.push_back(&node);
  if (node.op == Op::And) {
    return AddComparisons(ex, node.operand[0], nodes) && AddComparisons(ex, node.operand[1], nodes);
  }
  return AddComparison(ex, node, 0);
}

// Takes a column of table d against a literal or parameter, written in either order. Once such a
// pair is found, a column that is computed, a password or of another table ends the attempt.
bool RecordFilter::AddComparison(StatementExecution& ex, ExprNode& node, std::size_t d) {
  if (!IsComparison(node.op)) return false;
  for (int k = 0; k < 2; ++k) {
    const ValueRecord& column = node.operand[k];
    const ValueRecord& other = node.operand[1 - k];
    if (column.kind != ValueKind::Field || !other.IsLiteralOrParam() || column.index >= ex.fields.size()) continue;
    const FieldContext& f = ex.fields[column.index];
    if (f.table != d || f.column->IsComputed() || f.password) return false;
    // Checked once here, so that testing can read the column without a bounds check, given a
    // record of the table's full length.
    if (std::size_t{f.column->offset} + f.column->length > ex.tables[d].table->recordLength) return false;
    Comparison c;
    c.node = &node;
    // The side is kept because order matters: 5 < x must not be tested as x < 5.
    c.column = k;
    c.stored = f.column;
    c.value = column;
    c.bytes.assign(std::max<std::size_t>(f.column->length, column.maxLength) + 1, std::byte{0});
    // A stored text equals a text only if its first bytes do, letter case aside: the value
    // is those bytes up to a NUL, trailing blanks left off, or NULL (all 0xFF), which equals
    // no text; a shorter value ends with a NUL or a blank that the text does not have there.
    const bool texts = node.result.sqlType == kSqlVarChar || node.result.sqlType == kSqlChar;
    if (node.op == Op::Equal && texts && (f.column->sqlType == kSqlVarChar || f.column->sqlType == kSqlChar)) {
      const std::string_view text = ValueText(other);
      for (std::size_t i = 0; i < text.size() && i < f.column->length; ++i) c.prefix += CompareCase(text[i]);
      // Built as bytes and then copied, so the word has the same byte order as one loaded from a
      // record. A prefix of three letters masks three bytes; an empty one leaves the mask 0, which
      // turns the word test off.
      std::array<unsigned char, 8> word{}, mask{};
      for (std::size_t i = 0; i < std::min<std::size_t>(c.prefix.size(), 8); ++i) {
        word[i] = static_cast<unsigned char>(c.prefix[i]) | 0x20;
        mask[i] = 0xFF;
      }
      std::memcpy(&c.prefixWord, word.data(), 8);
      std::memcpy(&c.prefixMask, mask.data(), 8);
    }
    if (!texts) {
      c.number = true;
      c.rule = RuleOf(node.op);
      // The constant is converted once, so a filter holds the parameter values of the time it was
      // built and cannot be reused after they change.
      c.constant = ComparedNumber(node.result.sqlType, other);
      c.constantNull = ValueIsNull(other);
      const CatalogColumn& stored = *f.column;
      if (stored.sqlType == kSqlDate && stored.length == 2 && node.result.sqlType == kSqlDate) {
        c.word = Comparison::Word::Date;
      } else if (stored.sqlType == kSqlDouble && stored.length == 8 && node.result.sqlType == kSqlDouble) {
        c.word = Comparison::Word::Double;
      }
    }
    comparisons_.push_back(std::move(c));
    return true;
  }
  return false;
}

// Accepts a condition that joins nodes already collected with further ANDs. Only those new ANDs
// are counted; any other new node is refused, as its comparison would not be tested.
bool RecordFilter::AddConjunctionOf(StatementExecution& ex, const ValueRecord& condition, std::size_t& nodes) {
  PreparedStatement& s = ex.stmt;
  if (condition.kind == ValueKind::True) return true;
  if (condition.kind != ValueKind::Cond || condition.index >= s.expressions.size()) return false;
  ExprNode& node = s.expressions[condition.index];
  if (std::find(nodes_.begin(), nodes_.end(), &node) != nodes_.end()) return true;
  if (node.op != Op::And || node.result.aggKind == AggKind::Already) return false;
  ++nodes;
  nodes_.push_back(&node);
  return AddConjunctionOf(ex, node.operand[0], nodes) && AddConjunctionOf(ex, node.operand[1], nodes);
}

// Lenient walk: a conjunct that cannot be taken, such as an OR, is left out, which only lets more
// records pass. Nothing goes into nodes_, so MarkPassed does nothing for such a filter.
void RecordFilter::AddConjuncts(StatementExecution& ex, const ValueRecord& condition, std::size_t d) {
  PreparedStatement& s = ex.stmt;
  if (condition.kind != ValueKind::Cond || condition.index >= s.expressions.size()) return;
  ExprNode& node = s.expressions[condition.index];
  if (node.result.aggKind == AggKind::Already) return;
  if (node.op == Op::And) {
    AddConjuncts(ex, node.operand[0], d);
    AddConjuncts(ex, node.operand[1], d);
    return;
  }
  AddComparison(ex, node, d);
}

// Runs after the last comparison is added, since growing the list may move its elements and leave
// a pointer to length dangling. A copied filter would still point into its source.
void RecordFilter::BindValues() {
  // The column operands read the filter's own copies of the values.
  for (Comparison& c : comparisons_) {
    c.value.data = c.bytes.data();
    c.value.lengthIndicator = &c.length;
  }
  oneDate_ = comparisons_.size() == 1 && comparisons_.front().word == Comparison::Word::Date;
}

std::optional<RecordFilter> RecordFilter::ForConjuncts(StatementExecution& ex, std::size_t d) {
  const PreparedStatement& s = ex.stmt;
  // A row needs the WHERE to hold whatever else it needs, so a conjunct that fails is enough.
  RecordFilter filter;
  filter.tableNumber_ = ex.tables[d].table->tableNumber;
  filter.AddConjuncts(ex, s.where, d);
  if (filter.comparisons_.empty()) return std::nullopt;
  filter.BindValues();
  return filter;
}

std::optional<RecordFilter> RecordFilter::For(StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  RecordFilter filter;
  filter.tableNumber_ = ex.tables[0].table->tableNumber;
  std::size_t nodes = 0;
  if (s.where.kind != ValueKind::True && !filter.AddComparisons(ex, s.where, nodes)) return std::nullopt;
  // Every node the scan would evaluate must be one of the condition's, each once.
  const auto scanned = std::count_if(s.expressions.begin(), s.expressions.end(),
                                     [](const ExprNode& n) { return n.result.aggKind != AggKind::Already; });
  // The table's filter is the condition itself, or (planning's AND of its conjuncts) holds
  // nothing but the condition's comparisons.
  if (!IsConditionOf(s.tables[0].filter, s.where) && !filter.AddConjunctionOf(ex, s.tables[0].filter, nodes)) {
    return std::nullopt;
  }
  // For a = 1 AND b = 2 with a separate AND as the table's filter, nodes is 4. A fifth live
  // expression anywhere in the statement makes the counts differ, and the filter is refused.
  if (static_cast<std::size_t>(scanned) != nodes) return std::nullopt;
  for (const ConditionSet& set : s.conditionSets) {
    if (!IsConditionOf(set.condition, s.where)) return std::nullopt;
  }
  filter.BindValues();
  return filter;
}

// The comparisons are ANDed, so the first that fails decides. For texts the cheap tests come first
// and can only reject; the full comparison has the last word.
bool RecordFilter::PassesComparisons(std::span<const std::byte> record) {
  for (Comparison& c : comparisons_) {
    const CatalogColumn& column = *c.stored;
    const ExprNode& node = *c.node;
    if (c.number) {
      // Not a text: the value is the stored bytes as they are, or NULL by the stored rules.
      const std::byte* at = record.data() + column.offset;
      bool null = false;
      double x = 0;
      if (c.word == Comparison::Word::Date) {
        const auto day = LoadAs<std::uint16_t>(at);
        null = day == 0;
        x = day;
      } else if (c.word == Comparison::Word::Double) {
        const auto word = LoadAs<std::uint64_t>(at);
        // NULL is recognised by its bits, because all ones read as a double is a NaN, which equals
        // nothing, itself included.
        null = word == ~std::uint64_t{0};
        x = null ? 0 : std::bit_cast<double>(word);
      } else {
        null = IsStoredNull(column, at, tableNumber_);
        c.value.data = const_cast<std::byte*>(at);  // only read
        x = null ? 0 : ComparedNumber(node.result.sqlType, c.value);
      }
      if (!NumberHolds(c, null, x)) return false;
      continue;
    }
    const char* stored = reinterpret_cast<const char*>(record.data() + column.offset);
    // Eight bytes may reach past a short column, where the mask ignores them, but must not reach
    // past the record: a column at offset 60 of a 64-byte record goes straight to the byte loop.
    if (c.prefixMask != 0 && std::size_t{column.offset} + 8 <= record.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, stored, 8);
      if (((word | kEveryByte0x20) & c.prefixMask) != c.prefixWord) return false;
    }
    for (std::size_t i = 0; i < c.prefix.size(); ++i) {
      if (CompareCase(stored[i]) != c.prefix[i]) return false;
    }
    // Still needed after the prefix matched: a stored ABCD passes the prefix of ABC. The length is
    // set before comparing, because the bound value reads it through its pointer.
    std::memcpy(c.bytes.data(), record.data() + column.offset, column.length);
    c.length = StoredValueLength(column, c.bytes.data(), tableNumber_);
    const ValueRecord& a = c.column == 0 ? c.value : node.operand[0];
    const ValueRecord& b = c.column == 1 ? c.value : node.operand[1];
    if (!CompareOperands(node.op, node.result.sqlType, a, b, true)) return false;
  }
  return true;
}

namespace {

// Gives one range, gaps included: columns at [4, 12) and [40, 42) give [4, 42). A caller starts
// with from at its maximum and end at 0.
void Widen(const CatalogColumn& column, std::uint32_t& from, std::uint32_t& end) {
  from = std::min<std::uint32_t>(from, column.offset);
  end = std::max<std::uint32_t>(end, std::uint32_t{column.offset} + column.length);
}

}  // namespace

void RecordFilter::AddReadBytes(std::uint32_t& from, std::uint32_t& end) const {
  for (const Comparison& c : comparisons_) Widen(*c.stored, from, end);
}

// The address may lie beyond the file's data, as it is only hinted at and not read.
void RecordFilter::Prefetch(const std::byte* record) const {
  for (const Comparison& c : comparisons_) PrefetchBytes(record + c.stored->offset, c.stored->length);
}

void FirstKeyProbe::AddReadBytes(std::uint32_t& from, std::uint32_t& end) const { Widen(*column_, from, end); }

// Only valid right after a record passed a filter made by For: it sets the collected nodes, ANDs
// included, to the truth that evaluating them would have given.
void RecordFilter::MarkPassed() const {
  for (ExprNode* node : nodes_) SetTruth(*node, true);
}

std::optional<FirstKeyProbe> FirstKeyProbe::For(const StatementExecution& ex) {
  if (!ex.topRows || ex.topRows->Keys().empty()) return std::nullopt;
  const PreparedStatement& s = ex.stmt;
  const SortKey& key = ex.topRows->Keys().front();
  for (const ValueRecord& column : s.aggColumns) {
    if (column.recordOffset != key.valueOffset) continue;
    if (column.kind != ValueKind::Field || column.index >= ex.fields.size()) return std::nullopt;
    const FieldContext& f = ex.fields[column.index];
    if (f.table != 0 || f.column->IsComputed() || f.password) return std::nullopt;
    if (std::size_t{f.column->offset} + f.column->length > ex.tables[0].table->recordLength) return std::nullopt;
    FirstKeyProbe probe;
    probe.column_ = f.column;
    probe.tableNumber_ = ex.tables[0].table->tableNumber;
    probe.key_ = key;
    // Sized for the longer of the two, since the comparison is given the key's length, which may
    // exceed the column's.
    probe.value_.assign(std::max<std::size_t>(f.column->length, key.length), std::byte{0});
    // The stored bytes of these types are their value, read no further than their column.
    switch (f.column->sqlType) {
      case kSqlTinyInt: case kSqlSmallInt: case kSqlInteger: case kSqlFloat: case kSqlReal: case kSqlDouble:
      case kSqlTimestamp: case kSqlDate:
        probe.inPlace_ = key.sqlType == f.column->sqlType;
        break;
      default: break;
    }
    return probe;
  }
  return std::nullopt;
}

// True only when the record's first key sorts strictly after that of the kept row. A tie gives
// false, as later keys may still decide.
bool FirstKeyProbe::SortsAfter(std::span<const std::byte> record, const std::byte* last) {
  const std::byte* value = record.data() + column_->offset;
  std::uint32_t length = 0;
  if (inPlace_) {
    length = IsStoredNull(*column_, value, tableNumber_) ? kNullLength : column_->length;
  } else {
    std::memcpy(value_.data(), value, column_->length);
    length = StoredValueLength(*column_, value_.data(), tableNumber_);
    value = value_.data();
  }
  const std::byte* kept = last + key_.valueOffset;
  const std::uint32_t keptLength = LoadU32(last + key_.indicatorOffset);
  // Descending swaps the operands: with 10 kept, a 7 sorts after it, while ascending a 12 does.
  const int c = key_.descending ? CompareValues(key_.sqlType, key_.length, kept, keptLength, value, length)
                                : CompareValues(key_.sqlType, key_.length, value, length, kept, keptLength);
  return c > 0;
}

}  // namespace corvant
