// The description of a result (SQLNumResultCols, SQLRowCount, SQLDescribeCol), SQLGetData
// and SQLMoreResults. Binding and fetching are in fetch_rows.cpp, the column attributes in
// column_attributes.cpp.
#include "driver/retrieval.h"

#include "driver/call_frame.h"
#include "driver/retrieval_get_data.h"
#include "diag/trace.h"
#include "driver/type_info_table.h"

namespace corvant {

SQLRETURN NumResultCols(StmtRecord& stmt, SQLSMALLINT* pccol) {
  // A statement without a result reports 0 columns and still succeeds.
  const std::uint16_t visible = stmt.result ? stmt.result->VisibleColumns() : 0;
  if (Trace().On(TraceCategory::Api)) TracePrintf("%04x", unsigned{visible});
  if (pccol == nullptr) return PostError(stmt, DiagCode::NullPointer);
  *pccol = static_cast<SQLSMALLINT>(visible);
  return SQL_SUCCESS;
}

SQLRETURN RowCount(StmtRecord& stmt, SQLLEN* pcrow) {
  if (pcrow == nullptr) return PostError(stmt, DiagCode::NullPointer);
  // Without a result that has rows, the count is the statement's affectedRows.
  const std::uint32_t count = stmt.result.HasRows() ? stmt.result->RowCount() : stmt.affectedRows;
  *pcrow = static_cast<SQLLEN>(count);
  if (Trace().On(TraceCategory::Api)) {
    // The count is written as two 16-bit halves, high first: 70000 (0x11170) appears as 0001:1170.
    // The state is a constant 0.
    TracePrintf(" state=%04x, count=%04x:%04x", 0u, static_cast<unsigned>(count >> 16),
                static_cast<unsigned>(count & 0xFFFF));
  }
  return SQL_SUCCESS;
}

// Wraps the narrow buffer in a TextOut and leaves the checks and the work to the overload below.
SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT icol, SQLCHAR* szColName, SQLSMALLINT cbColNameMax,
                      SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale,
                      SQLSMALLINT* pfNullable) {
  return DescribeCol(stmt, icol, TextOut::Narrow(szColName, cbColNameMax, pcbColName), cbColNameMax, pfSqlType,
                     pcbColDef, pibScale, pfNullable);
}

SQLRETURN DescribeCol(StmtRecord& stmt, SQLUSMALLINT icol, const TextOut& name, SQLSMALLINT cbColNameMax,
                      SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable) {
  if (Trace().On(TraceCategory::Api)) TracePrintf("%04x, ", unsigned{icol});
  if (!stmt.result) return PostError(stmt, DiagCode::FunctionSequenceError);
  const auto columns = stmt.result->Columns();
  // Columns count from 1 here. Column 0, which GetData accepts as the bookmark when bookmarks are
  // on, is refused.
  if (icol < 1 || icol > columns.size()) return PostError(stmt, DiagCode::BadColumnNumber);
  // The last check before anything is written, so a call refused by these checks leaves the
  // caller's outputs untouched.
  if (cbColNameMax < 0) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);

  const ResultColumn& column = columns[icol - 1u];
  // Each output pointer is optional, and a null one is skipped. The type code reported also
  // depends on whether the application speaks ODBC 3.
  if (pfSqlType) *pfSqlType = DescribedType(column.sqlType, SpeaksOdbc3(stmt));
  if (pcbColDef) *pcbColDef = TypePrecision(column.sqlType, DescribedLength(column.sqlType, column.length));
  if (pibScale) *pibScale = static_cast<SQLSMALLINT>(column.scale);
  if (pfNullable) *pfNullable = static_cast<SQLSMALLINT>(column.nullable);
  // The name goes last, so the other outputs are already filled in when Copy returns true and the
  // call answers SQL_SUCCESS_WITH_INFO.
  return name.Copy(column.name) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN GetData(StmtRecord& stmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                  SQLLEN* pcbValue) {
  if (Trace().On(TraceCategory::GetData)) {
    const auto length = static_cast<std::uint64_t>(cbValueMax);
    // Only the low 32 bits of the size are shown, as two halves: 256 appears as 0000:0100. The
    // type passes through 16 unsigned bits so that a negative code is not sign-extended: -8
    // appears as FFF8.
    TracePrintf("wCol=%04X, len=%04X:%04X, fCType=%04X", unsigned{icol}, static_cast<unsigned>((length >> 16) & 0xFFFF),
                static_cast<unsigned>(length & 0xFFFF), static_cast<unsigned>(static_cast<std::uint16_t>(fCType)));
  } else if (Trace().On(TraceCategory::Result)) {
    // The short mark is written only when the detailed GetData trace is off.
    TraceWrite("/");
  }
  stmt.repeatCount = 0;  // what an earlier fetch counted is not this call's
  const SQLRETURN rc = TransferValue(stmt, icol, fCType, rgbValue, cbValueMax, pcbValue);
  // A cut value is reported like any other warning, so that clients reading a long value in
  // pieces see 01004 with each piece but the last.
  if (rc == SQL_SUCCESS_WITH_INFO) stmt.Post(DiagCode::DataTruncated);
  return rc;
}

// No further result is ever offered, whatever the statement's state.
SQLRETURN MoreResults(StmtRecord&) { return SQL_NO_DATA_FOUND; }

}  // namespace corvant
