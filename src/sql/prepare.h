// Preparing a SELECT statement: the text in, the prepared structures out.
#pragma once

#include <string>
#include <string_view>

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

// Prepares the statement text (its length already resolved from SQL_NTS). Throws DriverError
// with the code to post: "Invalid string or buffer length" for an empty or over-long text,
// "Syntax error: ..." for the grammar, "Table not found", "Column not found", "Column
// ambiguous", "User does not have access rights", "Out of memory", and "Internal Exception"
// for anything unexpected.
PreparedStatement Prepare(std::string_view text, const BindContext& ctx, const StatementOptions& options = {});

// The same without the planning stages (outer-join analysis and rewrite, condition sets,
// index planning, filter push-down): the statement as the parser built it, for listings
// and for tests of the parser.
PreparedStatement ParseStatement(std::string_view text, const BindContext& ctx, const StatementOptions& options = {});

// A readable listing of the prepared structures (tables, fields, nodes, IN lists, aggregates,
// aggregation and result columns, sort and group lists, conditions), one item per line.
std::string DumpStatement(const PreparedStatement& stmt);

}  // namespace corvant

namespace corvant {

// One value as an infix text: columns by name, literals quoted, "?" for parameters, nodes
// fully parenthesised ("((A + B) > '5')"), aggregates as "SUM(X)", IN lists as "(1, 2)".
std::string RenderValue(const PreparedStatement& stmt, const ValueRecord& value);

}  // namespace corvant
