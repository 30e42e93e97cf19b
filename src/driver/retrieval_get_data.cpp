#include "driver/retrieval_get_data.h"

#include <cstring>

#include "driver/call_frame.h"
#include "conversion/conversion.h"
#include "diag/trace.h"
#include "driver/type_info_table.h"

namespace corvant {
namespace {

bool BookmarksOn(const StmtRecord& stmt) { return stmt.options.useBookmarks != SQL_UB_OFF; }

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
  if (cbValueMax < 0) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);

  const std::size_t column = icol - 1u;
  const ResultColumn& description = rows.Columns()[column];
  StoredValue value = description.concealed ? StoredValue{SQL_VARCHAR, {}, false, -1} : rows.Value(column);
  // A number's own decimal places go with it to SQL_C_NUMERIC.
  if (value.scale < 0 && description.scale > 0 && IsNumberType(value.sql_type)) value.scale = description.scale;

  if (pcbValue) *pcbValue = 0;
  const ClientBuffer target{fCType, rgbValue, cbValueMax, pcbValue};
  try {
    switch (ConvertToClient(value, target, stmt.result.PieceOffset(column), stmt.result.conversion)) {
      case ToClientStatus::Success:
        return SQL_SUCCESS;
      case ToClientStatus::Truncated:
        TraceFailure(icol, fCType);
        return SQL_SUCCESS_WITH_INFO;
      case ToClientStatus::NoData:
        TraceFailure(icol, fCType);
        return SQL_NO_DATA_FOUND;
    }
  } catch (const DriverError& e) {
    TraceFailure(icol, fCType);
    return PostError(stmt, e.code());
  }
  return SQL_SUCCESS;
}

SQLLEN FixedCTypeSize(SQLSMALLINT cType, SQLSMALLINT sqlType) {
  return FixedCTypeLength(cType == SQL_C_DEFAULT ? DefaultCType(sqlType) : cType);
}

}  // namespace corvant
