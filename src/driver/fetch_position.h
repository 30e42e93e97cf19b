// Where SQLExtendedFetch puts the rowset: the first row of the new rowset from the fetch type,
// its argument and the cursor as it stands. Rows are numbered from 1; 0 stands before the
// first row and row count + 1 after the last.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/odbc_api.h"

namespace corvant {

class ResultSet;

struct CursorState {
  std::int64_t rowsetSize = 1;   // R
  std::uint32_t rowCount = 0;    // N
  std::uint32_t current = 0;     // K, first row of the current rowset
  std::uint32_t positioned = 0;  // P, the row count when the rowset was last positioned
};

// The new first row for every fetch type but SQL_FETCH_BOOKMARK. A rowset that overlaps the
// first row starts at row 1; one wholly before it leaves the cursor before the start (0);
// one past the last row leaves it after the end (N + 1). Nothing for a fetch type the driver
// does not know (SQL_FETCH_RESUME among them).
std::optional<std::uint32_t> PositionRowset(SQLUSMALLINT fetchType, SQLLEN irow, const CursorState& cursor);

// The row (from 1) whose bookmark is `bookmark`, or 0 when none holds it. Bookmarks grow with
// position, so the search runs down from the bookmark's own position and stops at the first
// smaller one.
std::uint32_t FindBookmarkRow(ResultSet& rows, SQLLEN bookmark);

}  // namespace corvant
