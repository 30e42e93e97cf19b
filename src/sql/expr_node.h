// Expression nodes, IN-list entries and aggregate entries of a prepared statement, and the
// operator codes they carry. Nodes are stored in completion order: every node comes after
// the nodes its operands refer to, so evaluation walks the list in index order.
#pragma once

#include <cstdint>
#include <vector>

#include "sql/value_record.h"

namespace corvant {

enum class Op : std::uint16_t {
  Add = 0,
  Subtract = 1,
  Multiply = 2,
  Divide = 3,
  BitAnd = 4,
  BitOr = 5,
  BitXor = 6,
  Not = 10,   // only as part of the combinations below
  And = 11,
  Or = 12,
  Like = 13,
  Equal = 14,
  NotEqual = 15,      // <>
  NotEqualBang = 16,  // !=
  GreaterEqual = 20,
  LessEqual = 21,
  Greater = 22,
  Less = 23,
  OuterLeft = 24,   // *=  left side preserved
  OuterRight = 25,  // =*  right side preserved
  In = 30,
  Between = 31,     // rewritten while parsing
  Is = 32,          // only as part of IS NULL / IS NOT NULL
  IsNull = 33,
  NotLike = 34,
  NotIn = 35,
  NotBetween = 36,  // rewritten while parsing
  IsNotNull = 37,
  None = 0xFFFF,
};

constexpr std::uint16_t OpCode(Op op) noexcept { return static_cast<std::uint16_t>(op); }
constexpr bool IsArithmetic(Op op) noexcept { return OpCode(op) <= 3; }
constexpr bool IsBitwise(Op op) noexcept { return OpCode(op) >= 4 && OpCode(op) <= 9; }
constexpr bool IsConditionOp(Op op) noexcept { return OpCode(op) >= 10 && op != Op::None; }
constexpr bool IsLogical(Op op) noexcept { return op == Op::And || op == Op::Or; }

// >= and <=, > and < exchanged; every other operator stands.
Op MirrorOp(Op op) noexcept;
// The text the expression trace prints for the operator (" == ", " AND " ...).
std::string_view OpTraceText(Op op) noexcept;

struct ExprNode {
  ValueRecord operand[2];            // left and right (after ordering)
  ValueRecord result;                // kind Expr or Cond, index = the node's own position
  Op op = Op::None;                  // None: an empty node, never added
  std::uint16_t conditionSet = 0;    // the condition set the node's value depends on
};

// One IN or NOT IN list: the node compares the tested value (operand 0) with one item
// (operand 1) by `=`; `inOp` says whether a match means true (IN) or false (NOT IN).
struct InClauseEntry {
  ExprNode node;
  Op inOp = Op::In;
  std::vector<ValueRecord> items;
};

// One aggregate: its argument (normally an aggregation-column reference; a placeholder for
// COUNT(*)) and its accumulator.
struct AggregateEntry {
  ValueRecord input;
  ValueRecord result;
};

}  // namespace corvant
