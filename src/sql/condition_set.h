// Condition sets: which set each condition waits in, the first table of each set (where the
// scan can supply a NULL row), and the table filters that test single-table conditions as
// soon as a table's record is read.
#pragma once

#include <cstdint>
#include <vector>

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

// Appends a set nested in `parent`. Throws "Out of memory" at the list's bound.
void NewConditionSet(PreparedStatement& stmt, std::uint16_t parent);

// target := target AND node (a new AND node after both), or node when target is true.
void AndIntoCondition(PreparedStatement& stmt, const BindContext& ctx, std::uint16_t node, ValueRecord& target);

// Each set's first table in table-list order gets its first-in-set flag.
void MarkSetHeads(PreparedStatement& stmt);

// Gives every node the set of the tables it depends on, splits the WHERE AND chain so that
// each part waits in the set of its highest table, and makes the WHERE condition the
// condition of its set. Traces one line per logical node under the Prepare category.
// Throws "Syntax error: Invalid condition" when a comparison spans sets.
void AssignConditionSets(PreparedStatement& stmt, const BindContext& ctx);

// The set whose condition holds each node, kNoIndex for nodes of no set's condition.
std::vector<std::uint16_t> HomeSets(const PreparedStatement& stmt);

// The set a node of the WHERE tree or of an ON condition will wait in, as far as it can be
// told before the sets are assigned (kNoIndex for nodes of neither).
std::vector<std::uint16_t> PredictedHomeSets(const PreparedStatement& stmt);

// The table an arithmetic node belongs to: the one table of its columns when it combines
// them with literals or parameters only; kNoIndex otherwise.
std::uint16_t TableOfExpression(const PreparedStatement& stmt, std::uint16_t node);

// Single-table conditions (and comparisons of two tables, at the later one) are added to
// the table's filter.
void PushDownFilters(PreparedStatement& stmt, const BindContext& ctx);

}  // namespace corvant
