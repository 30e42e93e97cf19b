// The operator words of conditions and expressions, and the NOT / IS combinations.
#pragma once

#include <cstddef>

#include "sql/expr_node.h"
#include "sql/token_cursor.h"

namespace corvant {

struct OperatorMatch {
  Op op = Op::None;        // None: no operator here
  std::size_t tokens = 0;  // tokens the operator spans
};

// The operator at the cursor (not consumed). With conditionsAllowed false (select list,
// ORDER BY, GROUP BY) only the arithmetic and bitwise operators are known.
OperatorMatch LookupOperator(const TokenCursor& at, bool conditionsAllowed);

// The aggregate function the token names (COUNT, SUM, AVG, MIN, MAX), or AggKind::None.
AggKind AggregateNamed(const Token& token);

}  // namespace corvant
