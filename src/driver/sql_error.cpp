#include "driver/sql_error.h"

#include <cstring>
#include <optional>

#include "driver/copy_out.h"
#include "driver/diag_records.h"
#include "diag/trace.h"

namespace corvant {
namespace {

char* Text(SQLCHAR* p) { return reinterpret_cast<char*>(p); }

// The statement's next record; the code's record stays for as many more readings as the
// repeat count holds.
std::optional<DiagnosticRecord> Take(StmtRecord& stmt) {
  if (stmt.pending.Empty()) return std::nullopt;
  if (stmt.repeatCount > 0) --stmt.repeatCount;
  return stmt.pending.ReadNext(stmt.repeatCount > 0);
}

std::optional<DiagnosticRecord> Take(DbcRecord& dbc) { return dbc.pending.ReadNext(); }

std::optional<DiagnosticRecord> Take(EnvRecord& env) {
  const DiagCode code = env.pending.exchange(DiagCode::None, std::memory_order_relaxed);
  if (code == DiagCode::None) return std::nullopt;
  return RecordOfCode(code);
}

}  // namespace

SQLRETURN Error(EnvRecord* env, DbcRecord* dbc, StmtRecord* stmt, SQLCHAR* szSqlState, SQLINTEGER* pfNativeError,
                SQLCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg) {
  const bool traced = Trace().On(TraceCategory::Api);
  if (traced) TraceWrite("\r\n{SQLError ");
  if (pfNativeError != nullptr) *pfNativeError = 0;
  if (szSqlState != nullptr) std::memcpy(szSqlState, "00000", 6);
  CopyOutString(Text(szErrorMsg), cbErrorMsgMax, pcbErrorMsg, std::string_view{});

  std::optional<DiagnosticRecord> record;
  bool odbc3 = false;
  if (stmt != nullptr) {
    if (traced) TraceWrite(" lpStmt ");
    record = Take(*stmt);
    odbc3 = SpeaksOdbc3(*stmt);
  } else if (dbc != nullptr) {
    if (traced) TraceWrite(" lpDbc ");
    record = Take(*dbc);
    odbc3 = SpeaksOdbc3(dbc);
  } else if (env != nullptr) {
    if (traced) TraceWrite(" lpEnv ");
    record = Take(*env);
    odbc3 = SpeaksOdbc3(env);
  }
  if (!record) return SQL_NO_DATA_FOUND;

  if (szSqlState != nullptr) std::memcpy(szSqlState, StateFor(record->sqlstate, odbc3).text.data(), 6);
  CopyOutString(Text(szErrorMsg), cbErrorMsgMax, pcbErrorMsg, record->message);
  if (traced) TraceWrite(record->message);
  return SQL_SUCCESS;
}

}  // namespace corvant
