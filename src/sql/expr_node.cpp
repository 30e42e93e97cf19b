// Operator helpers shared by the parser, the planner and the trace.
#include "sql/expr_node.h"

namespace corvant {

// Gives the operator that keeps a comparison's truth when its sides change places: OrderOperands
// turns 5 < QTY into QTY > 5. Equality and inequality read the same both ways and come back
// unchanged.
Op MirrorOp(Op op) noexcept {
  switch (op) {
    case Op::GreaterEqual: return Op::LessEqual;
    case Op::LessEqual: return Op::GreaterEqual;
    case Op::Greater: return Op::Less;
    case Op::Less: return Op::Greater;
    default: return op;
  }
}

// Each text carries its own spaces because AddExpr joins it directly between two operand
// descriptions. Both spellings of not-equal print as !=, and codes without a case, such as Not and
// None, print a question mark.
std::string_view OpTraceText(Op op) noexcept {
  switch (op) {
    case Op::Add: return " + ";
    case Op::Subtract: return " - ";
    case Op::Multiply: return " * ";
    case Op::Divide: return " / ";
    case Op::BitAnd: return " & ";
    case Op::BitOr: return " | ";
    case Op::BitXor: return " ^ ";
    case Op::And: return " AND ";
    case Op::Or: return " OR ";
    case Op::Like: return " LIKE ";
    case Op::Equal: return " == ";
    case Op::NotEqual:
    case Op::NotEqualBang: return " != ";
    case Op::GreaterEqual: return " >= ";
    case Op::LessEqual: return " <= ";
    case Op::Greater: return " > ";
    case Op::Less: return " < ";
    case Op::OuterLeft: return " *= ";
    case Op::OuterRight: return " =* ";
    case Op::In: return " IN ";
    case Op::Between: return " BETWEEN ";
    case Op::IsNull: return " IS NULL ";
    case Op::NotLike: return " NOT LIKE ";
    case Op::NotIn: return " NOT IN ";
    case Op::NotBetween: return " NOT BETWEEN ";
    case Op::IsNotNull: return " IS NOT NULL ";
    default: return " ? ";
  }
}

}  // namespace corvant
