#include "driver/sql_error.h"

#include <cstring>

#include "driver/copy_out.h"
#include "driver/diag_records.h"
#include "diag/diagnostics.h"
#include "diag/trace.h"

namespace corvant {
namespace {

char* Text(SQLCHAR* p) { return reinterpret_cast<char*>(p); }

// Takes the code of the handle, clearing it unless a statement's repeat count holds it.
DiagCode TakeCode(StmtRecord& stmt) {
  const DiagCode code = stmt.pending;
  if (stmt.repeatCount > 0) --stmt.repeatCount;
  if (stmt.repeatCount == 0) stmt.pending = DiagCode::None;
  return code;
}

template <class Record>
DiagCode TakeCode(Record& record) {
  const DiagCode code = record.pending;
  record.pending = DiagCode::None;
  return code;
}

}  // namespace

SQLRETURN Error(EnvRecord* env, DbcRecord* dbc, StmtRecord* stmt, SQLCHAR* szSqlState, SQLINTEGER* pfNativeError,
                SQLCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg) {
  const bool traced = Trace().On(TraceCategory::Api);
  if (traced) TraceWrite("\r\n{SQLError ");
  if (pfNativeError != nullptr) *pfNativeError = 0;
  if (szSqlState != nullptr) std::memcpy(szSqlState, "00000", 6);
  CopyOutString(Text(szErrorMsg), cbErrorMsgMax, pcbErrorMsg, std::string_view{});

  DiagCode code;
  bool odbc3 = false;
  if (stmt != nullptr) {
    if (traced) TraceWrite(" lpStmt ");
    if (DiagRecordCount(*stmt) == 0) return SQL_NO_DATA_FOUND;
    code = TakeCode(*stmt);
    odbc3 = SpeaksOdbc3(*stmt);
  } else if (dbc != nullptr) {
    if (traced) TraceWrite(" lpDbc ");
    if (DiagRecordCount(*dbc) == 0) return SQL_NO_DATA_FOUND;
    code = TakeCode(*dbc);
    odbc3 = SpeaksOdbc3(dbc);
  } else if (env != nullptr) {
    if (traced) TraceWrite(" lpEnv ");
    if (DiagRecordCount(*env) == 0) return SQL_NO_DATA_FOUND;
    code = TakeCode(*env);
    odbc3 = SpeaksOdbc3(env);
  } else {
    return SQL_NO_DATA_FOUND;
  }

  const DiagnosticRow& row = LookupDiagnostic(code);
  if (szSqlState != nullptr) std::memcpy(szSqlState, StateFor(code, odbc3).text.data(), 6);
  CopyOutString(Text(szErrorMsg), cbErrorMsgMax, pcbErrorMsg, row.message);
  if (traced) TraceWrite(row.message);
  return SQL_SUCCESS;
}

}  // namespace corvant
