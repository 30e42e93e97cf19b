// Helpers the planner and the outer-join stages share: which table and column an operand
// names, whether a condition lies under an OR, moving tables in the table list, and which
// key index of a column may position a table's scan.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sql/prepared_statement.h"

namespace corvant {

// Table index of a column operand (kind Field); kNoIndex for any other operand.
std::uint16_t TableOf(const PreparedStatement& stmt, const ValueRecord& operand);
// The catalog column of a column operand; nullptr for any other operand.
const CatalogColumn* ColumnOf(const PreparedStatement& stmt, const ValueRecord& operand);

// For each node, whether it lies under an OR: its chain of AND and OR parents (nodes that
// take its result as a condition operand) reaches an OR.
std::vector<bool> NodesUnderOr(const PreparedStatement& stmt);
bool IsUnderOr(const PreparedStatement& stmt, std::uint16_t node);

// For each node, whether it belongs to the tree of `root` (a condition or expression value).
std::vector<bool> NodesOfTree(const PreparedStatement& stmt, const ValueRecord& root);

// Exchanges two table entries whole and renumbers the field entries and join partners.
void SwapTables(PreparedStatement& stmt, std::uint16_t a, std::uint16_t b);
// Moves the table at `from` to `to` (from < to); the tables between move one place forward.
void MoveTable(PreparedStatement& stmt, std::uint16_t from, std::uint16_t to);

// Whether condition set `ancestor` is `set` or one of the sets it is nested in.
bool SetEncloses(const PreparedStatement& stmt, std::uint16_t ancestor, std::uint16_t set);

// The key index of a column that may position table `table`'s scan: the column's key index
// when it is an index of the table's own data file, else 0. An index that is the main index
// only of tables of other data files, or a number that names a data file, is no key here.
std::uint16_t UsableKeyIndex(std::span<const CatalogTable> catalog, const CatalogTable& table,
                             const CatalogColumn& column);

}  // namespace corvant
