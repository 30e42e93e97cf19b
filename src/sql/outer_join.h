// Outer joins: RIGHT JOIN turned round into a LEFT JOIN, the analysis of the *= and =*
// conditions (which table is optional, the table order they require), the assignment of
// tables to condition sets, and the rewriting of the outer-join operators into equalities.
#pragma once

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

// A RIGHT JOIN keeps every row of its right table: the two tables are exchanged and the left
// one becomes the optional table of a LEFT JOIN. Throws "Syntax error: Invalid outer join
// specification" when the left side is itself a join (it cannot be null-extended as one).
void ExchangeRightJoins(PreparedStatement& stmt);

// Marks the optional table of every *= and =* condition, in WHERE or in ON, with join type 3
// and its preserved partner, and moves it behind that partner. Returns the number of outer-
// join conditions. Throws the outer-join syntax errors.
std::size_t AnalyseOuterJoinConditions(PreparedStatement& stmt);

// Gives every table its condition set: a table joined by ON keeps the set of its ON
// condition; a table made optional by *= or =* gets a new set nested in its partner's; the
// rest are in set 0. Then tables joined by a plain WHERE equality to an optional table join
// its set (`GroupJoinedTables`).
void AssignJoinSets(PreparedStatement& stmt);
void GroupJoinedTables(PreparedStatement& stmt);

// *= and =* become = (the outer join now lives in join types, partners and sets).
void RewriteOuterJoins(PreparedStatement& stmt);

// Whether the statement has a WHERE clause (its outer-join stages then run after WHERE).
bool HasWhereClause(const PreparedStatement& stmt);

// For a statement without a WHERE clause: the RIGHT JOIN exchange and the analysis of outer-
// join operators inside ON conditions. Repeated calls change nothing.
void PrepareJoinsWithoutWhere(PreparedStatement& stmt);

}  // namespace corvant
