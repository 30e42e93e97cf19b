#include "exec/record_filter.h"

#include <algorithm>
#include <cstring>

#include "exec/evaluate.h"
#include "exec/evaluate_node.h"
#include "exec/evaluate_value.h"

namespace corvant {
namespace {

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

bool IsConditionOf(const ValueRecord& v, const ValueRecord& root) {
  return v.kind == ValueKind::True || (v.kind == ValueKind::Cond && root.kind == ValueKind::Cond && v.index == root.index);
}

}  // namespace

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
  if (!IsComparison(node.op)) return false;
  for (int k = 0; k < 2; ++k) {
    const ValueRecord& column = node.operand[k];
    const ValueRecord& other = node.operand[1 - k];
    if (column.kind != ValueKind::Field || !other.IsLiteralOrParam() || column.index >= ex.fields.size()) continue;
    const FieldContext& f = ex.fields[column.index];
    if (f.table != 0 || f.column->IsComputed() || f.password) return false;
    if (std::size_t{f.column->offset} + f.column->length > ex.tables[0].table->recordLength) return false;
    Comparison c;
    c.node = &node;
    c.column = k;
    c.stored = f.column;
    c.value = column;
    c.bytes.assign(std::max<std::size_t>(f.column->length, column.maxLength) + 1, std::byte{0});
    comparisons_.push_back(std::move(c));
    return true;
  }
  return false;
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
  if (static_cast<std::size_t>(scanned) != nodes) return std::nullopt;
  if (!IsConditionOf(s.tables[0].filter, s.where)) return std::nullopt;
  for (const ConditionSet& set : s.conditionSets) {
    if (!IsConditionOf(set.condition, s.where)) return std::nullopt;
  }
  // The column operands read the filter's own copies of the values.
  for (Comparison& c : filter.comparisons_) {
    c.value.data = c.bytes.data();
    c.value.lengthIndicator = &c.length;
  }
  return filter;
}

bool RecordFilter::Passes(std::span<const std::byte> record) {
  for (Comparison& c : comparisons_) {
    const CatalogColumn& column = *c.stored;
    std::byte* value = c.bytes.data();
    std::memcpy(value, record.data() + column.offset, column.length);
    c.length = column.length;
    if (IsStoredNull(column, value, tableNumber_)) {
      c.length = kNullLength;
    } else if (column.sqlType == kSqlVarChar) {
      // As LoadFieldValues: the text ends at its first NUL, and its trailing blanks go.
      char* text = reinterpret_cast<char*>(value);
      const void* nul = std::memchr(text, 0, column.length);
      std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : column.length;
      while (n > 0 && text[n - 1] == ' ') --n;
      if (n < column.length) text[n] = '\0';
    }
    const ExprNode& node = *c.node;
    const ValueRecord& a = c.column == 0 ? c.value : node.operand[0];
    const ValueRecord& b = c.column == 1 ? c.value : node.operand[1];
    if (!CompareOperands(node.op, node.result.sqlType, a, b, true)) return false;
  }
  return true;
}

void RecordFilter::MarkPassed() const {
  for (ExprNode* node : nodes_) SetTruth(*node, true);
}

}  // namespace corvant
