// The table reference that `corvant-catalog --markdown DIR` writes: one Markdown page per
// table (its file, its columns with type, length, description, whether stored or computed
// and from what, the keys the planner can use, the tables it joins to through the link
// table), an index page, and the Graphviz source of the join diagram. Everything comes from
// the catalog, the file registry, the computations and the link table compiled into the
// driver, so the pages stay right as those change.
#pragma once

#include <filesystem>
#include <string>

namespace corvant {

// The page of one table (TABLE.md), the index (README.md) and the diagram's source.
std::string TablePage(std::string_view tableName);
std::string IndexPage();
std::string JoinDiagram();  // Graphviz "dot" text

// Writes DIR/README.md, DIR/TABLE.md for every table and DIR/joins.dot; pages of tables
// that no longer exist are removed. Throws std::filesystem::filesystem_error.
void WriteTableReference(const std::filesystem::path& directory);

}  // namespace corvant
