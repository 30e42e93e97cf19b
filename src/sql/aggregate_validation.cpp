// The aggregate checks made once every clause is parsed: WHERE without aggregates, every
// result column grouped or aggregated, no expression mixing aggregates with ungrouped
// columns, and HAVING derived from aggregates or grouping columns.
#include "diag/error.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

// Operands that are constant within any group.
bool IsConstant(const ValueRecord& v) {
  // None counts as constant so that an operand of that kind does not make its node ungrouped.
  return v.IsLiteralOrParam() || v.kind == ValueKind::None || v.kind == ValueKind::InList ||
         v.kind == ValueKind::True;
}

}  // namespace

// Works in passes that build on each other: constants and plain fields among the aggregate columns
// are marked first, then the nodes in index order, then the aggregate columns that are
// expressions, and last the result columns and HAVING are tested against those marks. The first
// violation throws, leaving the marks set so far in the statement.
void StatementBuilder::ValidateAggregates() {
  if (!stmt_.hasAggregates) return;
  auto& nodes = stmt_.expressions;
  // Tested before the loop over the nodes, which overwrites aggKind in their results.
  if (stmt_.where.kind == ValueKind::Cond && nodes[stmt_.where.index].result.IsAggregate()) {
    Fail(DiagCode::SyntaxWHEREConditionCannotBeDerivedFromAggregation);
  }
  for (auto& column : stmt_.aggColumns) {
    if (IsConstant(column)) column.grouped = 1;
    if (column.kind == ValueKind::Field) column.grouped = stmt_.fields[column.index].groupingMark;
  }
  for (auto& node : nodes) {
    bool anyAggregate = false;
    bool allGrouped = true;
    for (auto& operand : node.operand) {
      switch (operand.kind) {
        case ValueKind::Field:
          operand.grouped = stmt_.fields[operand.index].groupingMark;
          break;
        case ValueKind::ColAgg:
          operand.grouped = stmt_.aggColumns[operand.index].grouped;
          // The mark passes through the operand into its node's result, where the HAVING test
          // looks for it.
          if (operand.grouped) operand.aggKind = AggKind::Already;
          break;
        case ValueKind::Expr:
        case ValueKind::Cond:
          // Results of earlier nodes as this pass has left them.
          operand.grouped = nodes[operand.index].result.grouped;
          operand.aggKind = nodes[operand.index].result.aggKind;
          break;
        default:
          break;
      }
      anyAggregate = anyAggregate || operand.IsAggregate();
      // A grouped field with a literal leaves the node grouped; one ungrouped field is enough to
      // clear it.
      allGrouped = allGrouped && (operand.grouped != 0 || IsConstant(operand));
    }
    if (anyAggregate) {
      node.result.aggKind = AggKind::Already;
      for (const auto& operand : node.operand) {
        // Logical combinations may join aggregate and row conditions; values may not mix.
        const bool value = operand.kind == ValueKind::Field || operand.kind == ValueKind::ColAgg ||
                           operand.kind == ValueKind::Expr;
        // A sum plus an ungrouped field fails here, while a sum plus a grouped field or a literal
        // passes. An operand of kind Cond is not tested, so an aggregate condition can be combined
        // with a row condition.
        if (value && !operand.IsAggregate() && operand.grouped == 0) {
          Fail(DiagCode::SyntaxExpressionCannotContainMixtureOfAggregateAndNonAggregateValues);
        }
      }
    }
    node.result.grouped = allGrouped ? 1 : 0;
  }
  for (auto& column : stmt_.aggColumns) {
    if (column.kind == ValueKind::Expr || column.kind == ValueKind::Cond) {
      const ValueRecord& result = nodes[column.index].result;
      // Either mark is enough: a node over an aggregate operand can have grouped 0 and still yield
      // one value per group, which aggKind Already records. This has to follow the loop over the
      // nodes, which sets both marks.
      column.grouped = (result.grouped != 0 || result.aggKind == AggKind::Already) ? 1 : 0;
    }
  }
  for (const auto& column : stmt_.resultColumns) {
    if (column.IsAggregate()) continue;
    bool grouped = false;
    switch (column.kind) {
      case ValueKind::Field: grouped = stmt_.fields[column.index].groupingMark != 0; break;
      case ValueKind::Expr:
      case ValueKind::Cond: {
        const ValueRecord& result = nodes[column.index].result;
        grouped = result.grouped != 0 || result.aggKind == AggKind::Already;
        break;
      }
      case ValueKind::ColAgg: grouped = stmt_.aggColumns[column.index].grouped != 0; break;
      // A literal or parameter in the result list needs no grouping; a kind that is neither
      // handled above nor constant is rejected.
      default: grouped = IsConstant(column); break;
    }
    if (!grouped) Fail(DiagCode::ColumnNotPartOfAggregateFunctionOrGroup);
  }
  // Reads aggKind alone, so a condition whose result is merely marked grouped does not pass by
  // that mark.
  if (stmt_.having.kind == ValueKind::Cond && nodes[stmt_.having.index].result.aggKind != AggKind::Already) {
    Fail(DiagCode::SyntaxHAVINGConditionMustBeDerivedFromAggregationOrGroupingColumn);
  }
}

}  // namespace corvant
