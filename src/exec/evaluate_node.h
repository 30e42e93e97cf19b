// The operators of expression nodes: comparisons with their NULL rules and tolerance, LIKE,
// IN lists, arithmetic and bitwise operators. Each writes the node's result.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "exec/evaluate_value.h"
#include "sql/expr_node.h"

namespace corvant {

class StatementExecution;

// Whether the value is a column of a table that now supplies a NULL row.
bool FromNullRowTable(const StatementExecution& ex, const ValueRecord& v);

// The letter case texts are compared in: a to z as A to Z, every other byte as it is.
inline char CompareCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The truth of `a op b` compared by comparisonType, with the NULL rules when hasRecord.
bool CompareOperands(Op op, std::int16_t comparisonType, const ValueRecord& a, const ValueRecord& b, bool hasRecord);

// CompareOperands in steps, for a comparison of a type other than a text: the number each
// operand is compared as (a - b is their difference), and the truth of an operator (its rule,
// taken once) for operands of which those that are NULL are known and whose difference is
// `difference`.
double ComparedNumber(std::int16_t comparisonType, const ValueRecord& v);

struct ComparisonRule {
  static constexpr unsigned kLess = 1;
  static constexpr unsigned kEqual = 2;
  static constexpr unsigned kGreater = 4;
  unsigned outcomes = 0;   // those of kLess, kEqual and kGreater for which the operator holds
  bool bothNull = false;   // whether it holds when both operands are NULL
  bool oneNull = false;    // whether it holds when one is
};
ComparisonRule RuleOf(Op op);

inline bool ComparisonHolds(const ComparisonRule& rule, bool aNull, bool bNull, double difference) {
  if (aNull || bNull) return aNull && bNull ? rule.bothNull : rule.oneNull;
  // Numbers closer than the tolerance are equal.
  const unsigned outcome = std::fabs(difference) < kEqualTolerance
                               ? ComparisonRule::kEqual
                               : (difference < 0 ? ComparisonRule::kLess : ComparisonRule::kGreater);
  return (rule.outcomes & outcome) != 0;
}

// Case-insensitive LIKE: "%" any run of characters, "_" any one character.
bool LikeMatch(std::string_view text, std::string_view pattern);

void EvaluateCondition(ExprNode& node, bool hasRecord);
void EvaluateIn(StatementExecution& ex, ExprNode& node, bool hasRecord);
// Throw "Syntax error: Invalid expression" for operand or result types they cannot combine.
void EvaluateArithmetic(const StatementExecution& ex, ExprNode& node);
void EvaluateBitwise(const StatementExecution& ex, ExprNode& node, bool hasRecord);

// Writes a truth value into a condition node's result.
void SetTruth(ExprNode& node, bool truth);

}  // namespace corvant
