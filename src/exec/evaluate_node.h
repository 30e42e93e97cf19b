// The operators of expression nodes: comparisons with their NULL rules and tolerance, LIKE,
// IN lists, arithmetic and bitwise operators. Each writes the node's result.
#pragma once

#include <cstdint>
#include <string_view>

#include "sql/expr_node.h"

namespace corvant {

class StatementExecution;

// Whether the value is a column of a table that now supplies a NULL row.
bool FromNullRowTable(const StatementExecution& ex, const ValueRecord& v);

// The truth of `a op b` compared by comparisonType, with the NULL rules when hasRecord.
bool CompareOperands(Op op, std::int16_t comparisonType, const ValueRecord& a, const ValueRecord& b, bool hasRecord);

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
