// The stages of preparation that follow parsing: the outer-join analysis of WHERE, the
// assignment of tables and conditions to condition sets, index planning, filter push-down
// and the plan trace. Query planning fills them in; until then each leaves the parsed
// statement as it is (every table read by its own access path, no pushed-down filters).
#pragma once

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

// Right after WHERE is parsed, only when the statement has a WHERE clause.
void AnalyseOuterJoins(PreparedStatement& stmt, const BindContext& ctx);
void AssignJoinSets(PreparedStatement& stmt, const BindContext& ctx);
void RewriteOuterJoins(PreparedStatement& stmt, const BindContext& ctx);
// After ORDER BY and GROUP BY, when the connection's UseIndex setting is on.
void PlanIndexes(PreparedStatement& stmt, const BindContext& ctx);
// After the aggregate checks.
void MarkSetHeads(PreparedStatement& stmt, const BindContext& ctx);
void AssignConditionSets(PreparedStatement& stmt, const BindContext& ctx);
// When the FilterTable setting is on.
void PushDownFilters(PreparedStatement& stmt, const BindContext& ctx);
void TracePlan(const PreparedStatement& stmt, const BindContext& ctx);

}  // namespace corvant
