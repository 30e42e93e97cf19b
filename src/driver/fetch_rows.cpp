// SQLBindCol, SQLFetch and SQLExtendedFetch: moving the cursor and transferring the bound
// columns of each row of the rowset into the client's buffers.
#include <algorithm>
#include <cstring>

#include "driver/call_frame.h"
#include "driver/fetch_position.h"
#include "driver/retrieval.h"
#include "driver/retrieval_get_data.h"

namespace corvant {
namespace {

bool BookmarksOn(const StmtRecord& stmt) { return stmt.options.useBookmarks != SQL_UB_OFF; }

// Where the value and the length of rowset position i go. Row-wise binding advances both by
// the row size; column-wise binding advances the value by its element size (the C type's
// own size for fixed-size types, else the buffer length) and the length by one SQLLEN.
struct BoundAddress {
  SQLPOINTER value;
  SQLLEN* length;
};

BoundAddress AddressFor(const StmtRecord& stmt, const BoundColumn& binding, SQLSMALLINT sqlType, std::size_t i) {
  if (i == 0) return {binding.target, binding.indicator};
  auto* value = static_cast<unsigned char*>(binding.target);
  auto* length = reinterpret_cast<unsigned char*>(binding.indicator);
  const SQLULEN rowSize = stmt.options.bindType;
  if (rowSize != SQL_BIND_BY_COLUMN) {
    value += i * rowSize;
    if (length) length += i * rowSize;
    return {value, reinterpret_cast<SQLLEN*>(length)};
  }
  SQLLEN element = FixedCTypeSize(binding.cType, sqlType);
  if (binding.column == 0) {
    element = binding.cType == kCBookmark64 ? 8 : binding.cType == kCVarBookmark ? binding.bufferLength : 4;
  }
  if (element == 0) element = binding.bufferLength;
  if (element < 0) element = 0;  // the transfer refuses a negative buffer length
  value += i * static_cast<std::size_t>(element);
  return {value, binding.indicator ? binding.indicator + i : nullptr};
}

// The bound-column transfer for rowset position i. Every cut value counts once in the repeat
// count, so SQLError reports "Data truncated" once for each.
SQLRETURN TransferBoundColumns(StmtRecord& stmt, std::size_t i) {
  ResultSet& rows = *stmt.result.get();
  const auto columns = rows.Columns();
  const std::uint16_t visible = rows.VisibleColumns();
  SQLRETURN outcome = SQL_SUCCESS;
  for (BoundColumn& binding : stmt.boundColumns) {
    if (binding.target == nullptr || binding.column > visible) continue;
    const SQLSMALLINT sqlType = binding.column == 0 ? SQL_INTEGER : columns[binding.column - 1u].sqlType;
    const BoundAddress at = AddressFor(stmt, binding, sqlType, i);
    // The row is loaded and the column is in the select list: only the bookmark column needs
    // SQLGetData's own checks.
    const SQLRETURN rc =
        binding.column == 0
            ? TransferValue(stmt, 0, binding.cType, at.value, binding.bufferLength, at.length)
            : TransferColumn(stmt, columns[binding.column - 1u], binding.column - 1u,
                             {binding.cType, at.value, binding.bufferLength, at.length}, binding.conversion);
    if (rc == SQL_SUCCESS_WITH_INFO) ++stmt.repeatCount;
    if (rc == SQL_SUCCESS || rc == SQL_NO_DATA_FOUND) continue;
    outcome = rc;
    if (rc == SQL_ERROR) break;
  }
  if (outcome == SQL_SUCCESS_WITH_INFO) stmt.Post(DiagCode::DataTruncated);
  // What the bound buffers took is not a piece of SQLGetData's: it reads every value from
  // its beginning.
  stmt.result.ResetPieces();
  return outcome;
}

// Loads row (current row + i) and makes it the row SQLGetData reads.
bool LoadRowsetRow(StmtRecord& stmt, std::size_t i) {
  ResultSet& rows = *stmt.result.get();
  const std::uint32_t position = stmt.currentRow - 1 + static_cast<std::uint32_t>(i);
  stmt.result.onRow = rows.LoadRow(position);
  stmt.result.ResetPieces();
  if (!stmt.result.onRow) return false;
  if (BookmarksOn(stmt)) stmt.currentBookmark = rows.Bookmark(position);
  return true;
}

// Reads rowset position i and transfers its bound columns. A row that cannot be read is a
// failure of the result files, never the end of the result.
SQLRETURN ReadRowsetRow(StmtRecord& stmt, std::size_t i) {
  if (!LoadRowsetRow(stmt, i)) return PostError(stmt, DiagCode::GeneralError);
  // With SQL_RETRIEVE_DATA off a fetch only moves the cursor.
  if (stmt.options.retrieveData == SQL_RD_OFF) return SQL_SUCCESS;
  return TransferBoundColumns(stmt, i);
}

}  // namespace

SQLRETURN BindCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue) {
  GlobalArray<BoundColumn>& bindings = stmt.boundColumns;
  auto found = std::find_if(bindings.begin(), bindings.end(), [&](const BoundColumn& b) { return b.column == icol; });
  if (found == bindings.end()) {
    if (!bindings.EnsureCapacity(bindings.count + 1u)) return PostError(stmt, DiagCode::OutOfMemory);
    found = &bindings[bindings.count++];
  }
  *found = BoundColumn{icol, fCType, rgbValue, cbValueMax, pcbValue, {}};
  return SQL_SUCCESS;
}

SQLRETURN FetchRow(StmtRecord& stmt) {
  stmt.repeatCount = 0;
  if (!stmt.result.HasRows()) return PostError(stmt, DiagCode::FunctionSequenceError);
  const std::uint32_t rowCount = stmt.result->RowCount();
  stmt.rowCount = rowCount;
  if (stmt.currentRow <= rowCount) ++stmt.currentRow;
  if (stmt.currentRow == 0 || stmt.currentRow > rowCount) {
    stmt.result.onRow = false;
    return SQL_NO_DATA_FOUND;
  }
  return ReadRowsetRow(stmt, 0);
}

SQLRETURN Fetch(StmtRecord& stmt) {
  // An ODBC 3 application that has asked for a rowset gets one from SQLFetch too.
  if (stmt.rowset.InUse()) return FetchScroll(stmt, SQL_FETCH_NEXT, 0);
  return FetchRow(stmt);
}

SQLRETURN ExtendedFetch(StmtRecord& stmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow,
                        SQLUSMALLINT* rgfRowStatus) {
  return FetchRowset(stmt, fFetchType, irow, stmt.options.rowsetSize, pcrow, rgfRowStatus);
}

SQLRETURN FetchScroll(StmtRecord& stmt, SQLSMALLINT fetchOrientation, SQLLEN fetchOffset) {
  const RowsetAttributes& rowset = stmt.rowset;
  SQLLEN irow = fetchOffset;
  if (fetchOrientation == SQL_FETCH_BOOKMARK) {
    // The bookmark the application points at, moved by the offset.
    if (rowset.fetchBookmarkPtr == nullptr) return PostError(stmt, DiagCode::InvalidBookmark);
    std::uint32_t bookmark = 0;
    std::memcpy(&bookmark, rowset.fetchBookmarkPtr, sizeof bookmark);
    irow = static_cast<SQLLEN>(bookmark) + fetchOffset;
  }
  if (!stmt.rowStatus.EnsureCapacity(static_cast<std::size_t>(rowset.arraySize))) {
    return PostError(stmt, DiagCode::OutOfMemory);
  }
  return FetchRowset(stmt, static_cast<SQLUSMALLINT>(fetchOrientation), irow, rowset.arraySize, rowset.rowsFetchedPtr,
                     rowset.statusPtr);
}

SQLRETURN FetchRowset(StmtRecord& stmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN rowsetLength, SQLULEN* pcrow,
                      SQLUSMALLINT* rgfRowStatus) {
  stmt.repeatCount = 0;
  stmt.callerRowStatus = rgfRowStatus;
  if (!stmt.result.HasRows()) return PostError(stmt, DiagCode::FunctionSequenceError);
  ResultSet& rows = *stmt.result.get();
  const std::uint32_t rowCount = rows.RowCount();
  stmt.rowCount = rowCount;

  const auto rowsetSize = static_cast<std::int64_t>(std::min<SQLULEN>(rowsetLength, 0x7FFFFFFF));
  if (fFetchType == SQL_FETCH_BOOKMARK) {
    if (!BookmarksOn(stmt)) return PostError(stmt, DiagCode::FetchTypeOutOfRange);
    const std::uint32_t row = FindBookmarkRow(rows, irow);
    if (row == 0) return PostError(stmt, DiagCode::InvalidBookmark);
    stmt.currentRow = row;
  } else {
    const CursorState cursor{rowsetSize, rowCount, stmt.currentRow, stmt.positionedCount};
    const std::optional<std::uint32_t> first = PositionRowset(fFetchType, irow, cursor);
    if (!first) return PostError(stmt, DiagCode::FetchTypeOutOfRange);
    stmt.currentRow = *first;
  }
  stmt.positionedCount = rowCount;

  if (pcrow) *pcrow = 0;
  if (stmt.currentRow == 0 || stmt.currentRow > rowCount) {
    stmt.result.onRow = false;
    return SQL_NO_DATA_FOUND;
  }
  if (rowsetSize <= 0) return SQL_SUCCESS;

  // Every row's status goes to the caller's array, whatever the cursor type: the Driver
  // Manager turns each SQLFetch into this call and reads the status it passed.
  SQLULEN counted = 0;
  bool anyCut = false;
  PendingDiagnostic rowError;
  SQLRETURN single = SQL_SUCCESS;
  for (std::int64_t i = 0; i < rowsetSize; ++i) {
    SQLUSMALLINT status = SQL_ROW_NOROW;
    if (stmt.currentRow + static_cast<std::uint64_t>(i) <= rowCount) {
      ++counted;
      status = SQL_ROW_SUCCESS;
      const SQLRETURN rc = ReadRowsetRow(stmt, static_cast<std::size_t>(i));
      if (rc == SQL_ERROR) {
        status = SQL_ROW_ERROR;
        rowError = stmt.pending;
      }
      if (rc == SQL_SUCCESS_WITH_INFO) anyCut = true;
      if (i == 0) single = rc;
    }
    if (static_cast<std::size_t>(i) < stmt.rowStatus.capacity()) stmt.rowStatus[static_cast<std::size_t>(i)] = {status};
    if (rgfRowStatus) rgfRowStatus[i] = static_cast<SQLUSMALLINT>(status & 0x0FFF);
  }
  if (pcrow) *pcrow = counted;
  if (rowsetSize == 1) return single;

  // SQLGetData reads the first row of the rowset.
  LoadRowsetRow(stmt, 0);
  if (!rowError.Empty()) {
    // A failed row is what SQLError reports, not a later cut value.
    stmt.repeatCount = 0;
    stmt.pending = rowError;
    return SQL_SUCCESS_WITH_INFO;
  }
  return anyCut ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // namespace corvant
