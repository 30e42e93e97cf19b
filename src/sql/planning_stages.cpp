// The planning stages of preparation, each handing over to the part that does the work:
// outer joins (outer_join), condition sets and filters (condition_set), index planning
// (plan_indexes) and the plan trace (plan_trace).
#include "sql/planning_stages.h"

#include "diag/trace.h"
#include "sql/condition_set.h"
#include "sql/outer_join.h"
#include "sql/plan_indexes.h"
#include "sql/plan_trace.h"

namespace corvant {

void AnalyseOuterJoins(PreparedStatement& stmt, const BindContext&) {
  ExchangeRightJoins(stmt);
  AnalyseOuterJoinConditions(stmt);
}

void AssignJoinSets(PreparedStatement& stmt, const BindContext&) { AssignJoinSets(stmt); }

void RewriteOuterJoins(PreparedStatement& stmt, const BindContext&) { RewriteOuterJoins(stmt); }

void PlanIndexes(PreparedStatement& stmt, const BindContext& ctx) {
  PrepareJoinsWithoutWhere(stmt);
  PlanIndexesOf(stmt, ctx);
}

void MarkSetHeads(PreparedStatement& stmt, const BindContext&) {
  PrepareJoinsWithoutWhere(stmt);
  MarkSetHeads(stmt);
}

// AssignConditionSets and PushDownFilters are defined with the condition sets.

void TracePlan(const PreparedStatement& stmt, const BindContext&) {
  if (Trace().On(TraceCategory::Execute)) TraceWrite(PlanTraceText(stmt));
}

}  // namespace corvant
