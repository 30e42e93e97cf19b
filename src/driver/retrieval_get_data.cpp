/*
 * Moves one value of the loaded row into a client buffer. TransferValue checks the cursor and the
 * column number, then sends column 0 to the bookmark path and the others to TransferColumn, which
 * a caller that has made those checks can also use directly. TransferColumn picks a conversion
 * routine, runs it from the column's current piece offset and turns its status into an ODBC return
 * code. The piece offsets live in the statement's result, so successive calls for one column
 * depend on each other.
 */
#include "driver/retrieval_get_data.h"

#include <cstring>

#include "driver/call_frame.h"
#include "conversion/conversion.h"
#include "diag/trace.h"
#include "driver/type_info_table.h"

namespace corvant {
namespace {

bool BookmarksOn(const StmtRecord& stmt) { return stmt.options.useBookmarks != SQL_UB_OFF; }

// Expects a non-null rgbValue, which TransferValue has checked. The buffer size matters only for
// the variable-length type; the two integer types have a fixed size.
SQLRETURN TransferBookmark(StmtRecord& stmt, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                           SQLLEN* pcbValue) {
  if (fCType == kCBookmark64) {
    const std::uint64_t bookmark = stmt.currentBookmark;
    std::memcpy(rgbValue, &bookmark, sizeof bookmark);
    if (pcbValue) *pcbValue = sizeof bookmark;
    return SQL_SUCCESS;
  }
  if (fCType != kCBookmark32 && fCType != kCVarBookmark) return PostError(stmt, DiagCode::ProgramTypeOutOfRange);
  if (fCType == kCVarBookmark && cbValueMax < 4) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);
  const std::uint32_t bookmark = stmt.currentBookmark;
  std::memcpy(rgbValue, &bookmark, sizeof bookmark);
  if (pcbValue) *pcbValue = sizeof bookmark;
  return SQL_SUCCESS;
}

// Logs the column from 0, so column 1 appears as 0000. It also runs for a cut value and for
// SQL_NO_DATA_FOUND, not just for errors.
void TraceFailure(SQLUSMALLINT icol, SQLSMALLINT fCType) {
  if (!Trace().On(TraceCategory::Result)) return;
  TracePrintf("Failed SQLGetData, wCol=%04x, fCType=%04x", static_cast<unsigned>(icol - 1),
              static_cast<unsigned>(static_cast<std::uint16_t>(fCType)));
}

}  // namespace

SQLRETURN TransferValue(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue,
                        SQLLEN cbValueMax, SQLLEN* pcbValue) {
  if (rgbValue == nullptr) return PostError(stmt, DiagCode::NullPointer);
  // Without an executed result there is nothing to read, and before the first or after the
  // last row no row is loaded: never hand out a row that was not fetched.
  if (!stmt.result.HasRows()) return PostError(stmt, DiagCode::FunctionSequenceError);
  if (!stmt.result.onRow) return PostError(stmt, DiagCode::InvalidCursorState);
  ResultSet& rows = *stmt.result.get();

  if (icol == 0) {
    if (!BookmarksOn(stmt)) return PostError(stmt, DiagCode::BadColumnNumber);
    return TransferBookmark(stmt, fCType, rgbValue, cbValueMax, pcbValue);
  }
  if (icol > rows.VisibleColumns()) return PostError(stmt, DiagCode::BadColumnNumber);
  const std::size_t column = icol - 1u;
  return TransferColumn(stmt, rows.Columns()[column], column, {fCType, rgbValue, cbValueMax, pcbValue},
                        stmt.result.Conversion(column));
}

SQLRETURN TransferColumn(StmtRecord& stmt, const ResultColumn& description, std::size_t column,
                         const ClientBuffer& target, ToClientChoice& choice) {
  if (target.size < 0) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);
  // For a concealed column an empty VARCHAR takes the value's place, and the stored value is not
  // read.
  StoredValue value = description.concealed ? StoredValue{SQL_VARCHAR, {}, false, -1} : stmt.result->Value(column);
  // A number's own decimal places go with it to SQL_C_NUMERIC.
  if (value.scale < 0 && description.scale > 0 && IsNumberType(value.sql_type)) value.scale = description.scale;

  if (target.length) *target.length = 0;
  // Chosen by the value's own type, not the description's, because a concealed column arrives as
  // VARCHAR whatever its declared type.
  const ToClientRoutine convert = choice.For(target.c_type, value.sql_type);
  const auto icol = static_cast<SQLUSMALLINT>(column + 1);
  ToClientStatus status = ToClientStatus::Success;
  try {
    status = convert(value, target, stmt.result.PieceOffset(column), stmt.result.conversion);
  } catch (const DriverError& e) {
    // Called on the failing path as well as the normal one, in both cases after the conversion has
    // used the piece offset.
    stmt.result.NotePiece(column);
    TraceFailure(icol, target.c_type);
    return PostError(stmt, e);
  }
  stmt.result.NotePiece(column);
  switch (status) {
    case ToClientStatus::Success:
      return SQL_SUCCESS;
    case ToClientStatus::Truncated:
      TraceFailure(icol, target.c_type);
      return SQL_SUCCESS_WITH_INFO;
    case ToClientStatus::NoData:
      TraceFailure(icol, target.c_type);
      return SQL_NO_DATA_FOUND;
  }
  return SQL_SUCCESS;
}

SQLLEN FixedCTypeSize(SQLSMALLINT cType, SQLSMALLINT sqlType) {
  // SQL_C_DEFAULT is a placeholder, so it is resolved before the size is looked up.
  return FixedCTypeLength(cType == SQL_C_DEFAULT ? DefaultCType(sqlType) : cType);
}

}  // namespace corvant
