/*
 * Types parameter markers by walking the statement's expressions and then its IN lists, copying
 * the column found opposite each marker; a marker met more than once keeps the last column found.
 */
#include "sql/parameter_types.h"

namespace corvant {
namespace {

void TakeColumn(std::vector<ParameterType>& types, const ValueRecord& marker, const ValueRecord& other) {
  if (marker.kind != ValueKind::Param || other.kind != ValueKind::Field || marker.index >= types.size()) return;
  types[marker.index] = ParameterType{other.sqlType, other.maxLength, other.scale};
}

}  // namespace

std::vector<ParameterType> ParameterTypes(const PreparedStatement& statement) {
  std::vector<ParameterType> types(statement.parameters.size());
  for (const ExprNode& node : statement.expressions) {
    // Tried both ways round, since the marker may be either operand.
    TakeColumn(types, node.operand[0], node.operand[1]);
    TakeColumn(types, node.operand[1], node.operand[0]);
  }
  for (const InClauseEntry& list : statement.inClauses) {
    for (const ValueRecord& item : list.items) TakeColumn(types, item, list.node.operand[0]);
  }
  return types;
}

}  // namespace corvant
