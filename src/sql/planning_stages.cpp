// Placeholders of the planning stages: each keeps the statement as parsed, which executes
// correctly (every table scanned in full, every condition tested row by row).
#include "sql/planning_stages.h"

namespace corvant {

void AnalyseOuterJoins(PreparedStatement&, const BindContext&) {}
void AssignJoinSets(PreparedStatement&, const BindContext&) {}
void RewriteOuterJoins(PreparedStatement&, const BindContext&) {}
void PlanIndexes(PreparedStatement&, const BindContext&) {}
void MarkSetHeads(PreparedStatement&, const BindContext&) {}
void AssignConditionSets(PreparedStatement&, const BindContext&) {}
void PushDownFilters(PreparedStatement&, const BindContext&) {}
void TracePlan(const PreparedStatement&, const BindContext&) {}

}  // namespace corvant
