// Executing a prepared statement and reading its result back.
//
// ExecuteStatement runs up to three passes: the scan writes one row per selected combination
// of records (an aggregate query without grouping columns only accumulates); a grouping pass
// sorts those rows by the grouping columns and writes one row per group that passes HAVING;
// an ordering pass sorts the final rows for ORDER BY and fixes the row count, cut to the row
// limit. A grouped query over no selected records has no rows; an aggregate query without
// grouping columns always has its one row.
//
// The result is then read by position: ReadResultPosition loads the row at a position of the
// fetch order into the current row (rebuilding it from its source records for cursors that
// keep record locators) and ResultColumnValue gives each result column's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "exec/execute_state.h"

namespace corvant {

// Runs the statement. Throws DriverError with the code to post: "SQLCancel was called for
// this statement" when cancelled, "Cannot open data file", "Cannot open result file", "Disk
// full, writing result file", the evaluation errors and those of parameter binding.
void ExecuteStatement(StatementExecution& ex);

// Rows of the executed result (0 when nothing was executed).
std::uint32_t ResultRowCount(const StatementExecution& ex);

// Loads the row at position p (from 0) of the fetch order; false when there is none.
bool ReadResultPosition(StatementExecution& ex, std::uint32_t position);

// The bookmark of the row at position p, if there is such a row.
std::optional<std::uint32_t> ResultBookmark(StatementExecution& ex, std::uint32_t position);

// One value of the current row.
struct ResultValue {
  std::int16_t sqlType = kSqlVarChar;
  const std::byte* data = nullptr;
  std::uint32_t maxLength = 0;
  std::uint32_t indicator = 0xFFFFFFFF;  // the length, or 0xFFFFFFFF for NULL
  bool IsNull() const { return indicator == 0xFFFFFFFF; }
  // The stored bytes: texts up to their NUL, other types their full width.
  std::string_view Bytes() const {
    if (data == nullptr || IsNull()) return {};
    const char* text = reinterpret_cast<const char*>(data);
    if (sqlType == kSqlVarChar || sqlType == kSqlChar) {
      const void* nul = std::memchr(text, 0, maxLength);
      return {text, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : maxLength};
    }
    return {text, maxLength};
  }
};
inline ResultValue ResultColumnValue(const StatementExecution& ex, std::size_t column) {
  if (column >= ex.resultSources.size()) return {};
  const ResultSource& source = ex.resultSources[column];
  return {source.sqlType, source.data, source.maxLength, *source.indicator};
}

// Rebuilds first-pass row r from the source records its record numbers name, as they are now.
bool BuildResultRecord(StatementExecution& ex, std::uint32_t row);

// Discards the result (SQLFreeStmt with SQL_CLOSE): files released, result files emptied.
void CloseResult(StatementExecution& ex);

}  // namespace corvant
