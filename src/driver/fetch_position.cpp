/*
 * Computes a rowset's first row, by signed 64-bit arithmetic on the cursor or by a bookmark
 * search; the caller stores the result, as nothing here moves the cursor.
 */
#include "driver/fetch_position.h"

#include <algorithm>

#include "driver/retrieval_result_set.h"

namespace corvant {

std::optional<std::uint32_t> PositionRowset(SQLUSMALLINT fetchType, SQLLEN irow, const CursorState& cursor) {
  const std::int64_t r = cursor.rowsetSize;
  const std::int64_t n = cursor.rowCount;
  const std::int64_t k = cursor.current;
  const std::int64_t p = cursor.positioned;
  const auto offset = static_cast<std::int64_t>(irow);
  std::int64_t first = 0;
  switch (fetchType) {
    case SQL_FETCH_NEXT:
      if (k == 0) {
        first = 1;
      } else if (k <= p) {
        // Rows added since the last positioning are not skipped: with K 8, R 5 and P 10, 13 passes
        // P, so the rowset starts at 11, which is past the end only if N is still 10.
        first = k + r > p ? p + 1 : k + r;
      } else {
        first = p + 1;
      }
      break;
    case SQL_FETCH_FIRST:
      first = 1;
      break;
    case SQL_FETCH_LAST:
      first = n - r + 1;
      break;
    case SQL_FETCH_PRIOR:
      first = k <= n ? k - r : n - r + 1;
      break;
    case SQL_FETCH_ABSOLUTE:
      first = offset < 0 ? n + offset + 1 : offset;
      break;
    case SQL_FETCH_RELATIVE:
      first = k + offset;
      break;
    default:
      return std::nullopt;
  }
  // With R 5, a start of -2 still reaches row 2 and becomes 1, while -4 ends at row 0 and becomes
  // 0.
  if (first < 1) first = r + first > 1 ? 1 : 0;
  return static_cast<std::uint32_t>(first <= n ? first : n + 1);
}

std::uint32_t FindBookmarkRow(ResultSet& rows, SQLLEN bookmark) {
  const std::uint32_t n = rows.RowCount();
  if (n == 0 || bookmark < 0) return 0;
  const auto wide = static_cast<std::uint64_t>(bookmark);  // SQLLEN is 32 or 64 bits wide
  if (wide > 0xFFFFFFFFu) return 0;
  const auto wanted = static_cast<std::uint32_t>(wide);
  // The signed counter lets the loop run below 0 and end.
  for (std::int64_t position = std::min<std::int64_t>(wanted, n - 1); position >= 0; --position) {
    const std::uint32_t found = rows.Bookmark(static_cast<std::uint32_t>(position));
    if (found == wanted) return static_cast<std::uint32_t>(position) + 1;
    if (found < wanted) return 0;
  }
  return 0;
}

}  // namespace corvant
