// Readable listings of prepared statements, for tests and the trace.
#include <string>

#include "sql/prepare.h"

namespace corvant {
namespace {

// Turns a prepared statement into a line-by-line text listing. DumpStatement walks the statement's
// lists in a fixed order and passes values to Render, which uses a value's kind to pick a list and
// its index to pick the entry, then recurses into operands, list items and aggregate inputs.
// TypeAndKind adds the descriptive half of a line after the arrow. The statement is only read, and
// indices are used as they stand, so they must name existing entries before a dump is made.
std::string OpText(Op op) {
  switch (op) {
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::NotEqualBang: return "!=";
    // Padding blanks in the trace text are stripped because Render puts its own blank on each side
    // of the operator.
    default: {
      std::string_view t = OpTraceText(op);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      return std::string(t);
    }
  }
}

std::string Num(std::size_t n) { return std::to_string(n); }

std::string TypeAndKind(const ValueRecord& v) {
  std::string s = std::string(ValueKindName(v.kind));
  // ValueKindName gives an empty string for InList, True and None, so their names are filled in
  // here.
  if (s.empty()) s = v.kind == ValueKind::InList ? "VAL_INLIST" : v.kind == ValueKind::True ? "VAL_TRUE" : "VAL_NONE";
  s += " " + std::string(SqlTypeName(v.sqlType)) + " len=" + Num(v.maxLength) + " scale=" + Num(v.scale);
  if (v.aggKind != AggKind::None) s += " " + std::string(AggKindName(v.aggKind));
  if (!v.name.empty()) s += " name=" + v.name;
  return s;
}

// Values nested deeper than this are shown as "...", so that no statement can exhaust the
// stack or take long here.
constexpr int kMaxRenderDepth = 100;

// Renders v; node results nested `nodeDepth` levels below are shown by number ("#3").
std::string Render(const PreparedStatement& stmt, const ValueRecord& v, int depth, int nodeDepth = kMaxRenderDepth) {
  // Every recursive call passes this test first, so it also ends a chain of entries that leads
  // back to itself.
  if (depth > kMaxRenderDepth) return "...";
  // With nodeDepth 0 the value at depth 0 is expanded, while a node operand at depth 1 becomes
  // "#3". With the default, the test above returns first and no node is shown by number.
  if (depth > nodeDepth && (v.kind == ValueKind::Expr || v.kind == ValueKind::Cond)) return "#" + Num(v.index);
  switch (v.kind) {
    case ValueKind::Fixed: return "'" + v.text + "'";
    case ValueKind::Field: {
      const FieldEntry& f = stmt.fields[v.index];
      return stmt.tables[f.table].name + "." + std::string(f.column->name);
    }
    case ValueKind::Param: return "?" + Num(v.index);
    case ValueKind::True: return "TRUE";
    case ValueKind::None: return "";
    // The entry is itself a full descriptor, so rendering continues with whatever it refers to,
    // one level deeper.
    case ValueKind::ColAgg: return Render(stmt, stmt.aggColumns[v.index], depth + 1, nodeDepth);
    case ValueKind::Agg: {
      const AggregateEntry& a = stmt.aggregates[v.index];
      static constexpr const char* kNames[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
      // Returns before the input is rendered, since counting rows takes no argument.
      if (v.aggKind == AggKind::CountAll) return "COUNT(*)";
      const auto code = static_cast<std::size_t>(v.aggKind);
      // The codes index kNames directly, so its order must follow AggKind: Min is 3 and gives
      // "MIN". Codes from 5 up, such as Already (101), give "AGG".
      return std::string(code < 5 ? kNames[code] : "AGG") + "(" + Render(stmt, a.input, depth + 1, nodeDepth) + ")";
    }
    case ValueKind::InList: {
      const InClauseEntry& e = stmt.inClauses[v.index];
      std::string s = "(";
      for (std::size_t i = 0; i < e.items.size(); ++i) {
        if (i > 0) s += ", ";
        s += Render(stmt, e.items[i], depth + 1, nodeDepth);
      }
      return s + ")";
    }
    case ValueKind::Expr:
    case ValueKind::Cond: {
      const ExprNode& n = stmt.expressions[v.index];
      std::string s = "(" + Render(stmt, n.operand[0], depth + 1, nodeDepth) + " " + OpText(n.op);
      // A None operand is dropped together with its leading blank, so the closing bracket directly
      // follows the operator.
      if (n.operand[1].kind != ValueKind::None) s += " " + Render(stmt, n.operand[1], depth + 1, nodeDepth);
      return s + ")";
    }
  }
  // Reached only by a kind value outside the enumeration, as the switch handles each enumerator.
  return "?";
}

}  // namespace

std::string RenderValue(const PreparedStatement& stmt, const ValueRecord& value) { return Render(stmt, value, 0); }

std::string DumpStatement(const PreparedStatement& stmt) {
  std::string s;
  s += "row limit " + Num(stmt.rowLimit) + (stmt.hasAggregates ? ", aggregates" : "") + "\n";
  for (std::size_t i = 0; i < stmt.tables.size(); ++i) {
    const TableEntry& t = stmt.tables[i];
    // The join type appears as its numeric code, so a Left join reads "join=3"; a partner of
    // kNoIndex reads "-".
    s += "table " + Num(i) + ": " + t.name + " = " + std::string(t.table->name) +
         " join=" + Num(static_cast<std::size_t>(t.joinType)) +
         " partner=" + (t.joinPartner == kNoIndex ? std::string("-") : Num(t.joinPartner)) +
         " set=" + Num(t.conditionSet) + "\n";
  }
  for (std::size_t i = 0; i < stmt.conditionSets.size(); ++i) {
    s += "set " + Num(i) + ": parent=" + Num(stmt.conditionSets[i].parent) + " " +
         RenderValue(stmt, stmt.conditionSets[i].condition) + "\n";
  }
  for (std::size_t i = 0; i < stmt.fields.size(); ++i) {
    const FieldEntry& f = stmt.fields[i];
    s += "field " + Num(i) + ": " + stmt.tables[f.table].name + "." + std::string(f.column->name) +
         (f.groupingMark ? " grouped" : "") + "\n";
  }
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    const ExprNode& n = stmt.expressions[i];
    // Node depth 0 keeps the line to one level, because operand nodes have lines of their own.
    // Rendering starts from the result, whose index must equal i for the line to show this node.
    s += "node " + Num(i) + ": " + Render(stmt, n.result, 0, 0) + " -> " + TypeAndKind(n.result) + "\n";
  }
  for (std::size_t i = 0; i < stmt.aggregates.size(); ++i) {
    s += "aggregate " + Num(i) + ": " + RenderValue(stmt, stmt.aggregates[i].result) + " -> " +
         TypeAndKind(stmt.aggregates[i].result) + "\n";
  }
  for (std::size_t i = 0; i < stmt.aggColumns.size(); ++i) {
    const ValueRecord& v = stmt.aggColumns[i];
    s += "colagg " + Num(i) + " @" + Num(v.recordOffset) + ": " + RenderValue(stmt, v) + " -> " + TypeAndKind(v) + "\n";
  }
  for (std::size_t i = 0; i < stmt.resultColumns.size(); ++i) {
    const ValueRecord& v = stmt.resultColumns[i];
    // Visible columns come first in the list: with visibleColumns 2 and three entries, 0 and 1 are
    // "column" and 2 is "hidden".
    s += std::string(i < stmt.visibleColumns ? "column " : "hidden ") + Num(i) + " @" + Num(v.recordOffset) + ": " +
         RenderValue(stmt, v) + " -> " + TypeAndKind(v) + "\n";
  }
  s += "where: " + RenderValue(stmt, stmt.where) + "\n";
  s += "having: " + RenderValue(stmt, stmt.having) + "\n";
  // The sort number is a position among the result columns, whereas the group number below is a
  // position among the aggregation columns.
  for (const auto& e : stmt.sort) s += "sort: " + Num(e.column) + (e.descending ? " desc" : " asc") + "\n";
  for (const auto& e : stmt.group) s += "group: " + Num(e.aggColumn) + "\n";
  s += "parameters: " + Num(stmt.parameters.size()) + "\n";
  return s;
}

}  // namespace corvant
