// Index planning: the scan limit and the first table's order index, links between tables
// and the join order, key conditions, IN lists, and the composite keys of the price files.
// Planning never rejects a statement: a condition it cannot use is tested row by row.
#pragma once

#include <cstdint>
#include <string_view>

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

// Runs every step below in order.
void PlanIndexesOf(PreparedStatement& stmt, const BindContext& ctx);

// The first ORDER BY key, ascending on a key column of the first table: that table is read
// through the key's index. True when the order is satisfied by the scan.
bool PlanOrderIndex(PreparedStatement& stmt, const BindContext& ctx);
void PlanJoins(PreparedStatement& stmt, const BindContext& ctx);
void PlanKeyConditions(PreparedStatement& stmt, const BindContext& ctx, int pass);
void PlanInLists(PreparedStatement& stmt, const BindContext& ctx);
void FinishKeyConditions(PreparedStatement& stmt);
void AddIndexMultipleKeys(PreparedStatement& stmt);

// The first usable equality on the named column of the table against a literal, a parameter
// or a column of an earlier table, mirrored so that the column stands first; kNoIndex when
// there is none.
std::uint16_t FindKeyCondition(PreparedStatement& stmt, std::uint16_t table, std::string_view column);

}  // namespace corvant
