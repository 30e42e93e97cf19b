// Bounds on what one statement may hold. They keep every list index within 16 bits and
// make sure no statement text can exhaust the stack (nesting) or memory (list sizes).
// A statement beyond a bound is refused with a diagnostic, never truncated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvant::sql_limits {

// Statement text, in bytes ("Invalid string or buffer length" beyond it).
inline constexpr std::size_t kMaxStatementLength = 65536;
// Nested parentheses in one condition or expression, and nested join groups in FROM.
inline constexpr int kMaxNestingDepth = 32;
// Tables of one FROM clause.
inline constexpr std::size_t kMaxTables = 64;
// Entries of the field, result-column, aggregation-column, aggregate, expression, IN-list
// and parameter lists; reaching the bound is reported as "Out of memory".
inline constexpr std::size_t kMaxListEntries = 8192;
// Items of one IN list.
inline constexpr std::size_t kMaxInListItems = 4096;
// Bytes of the aggregation record and of the result record.
inline constexpr std::uint32_t kMaxRecordLength = 16u * 1024u * 1024u;
// Stored names (table aliases, column names and aliases) are cut to this many characters.
inline constexpr std::size_t kMaxNameLength = 63;

}  // namespace corvant::sql_limits
