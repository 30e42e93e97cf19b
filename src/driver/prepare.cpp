// SQLPrepare: the argument checks and the entry trace; parsing and planning belong to the
// SQL layer, and the prepared SELECT becomes the statement's result.
#include "driver/prepare.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "driver/call_frame.h"
#include "diag/debug_settings.h"
#include "driver/execute_result_set.h"
#include "diag/trace.h"

namespace corvant {

SQLRETURN Prepare(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr) {
  const auto* text = reinterpret_cast<const char*>(szSqlStr);
  if (Trace().On(TraceCategory::Prepare)) {
    TracePrintf("\r\n{SQLPrepare: lpStmt=%08x, lpDbc=%08x\r\n",
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&stmt)),
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(stmt.dbc)));
    if (text != nullptr) {
      const std::size_t shown = cbSqlStr == SQL_NTS ? std::strlen(text) : cbSqlStr > 0 ? static_cast<std::size_t>(cbSqlStr) : 0;
      TraceWrite(std::string_view(text, shown));
    }
  }
  stmt.ClearPending();
  if (text == nullptr) return PostError(stmt, DiagCode::NullPointer);
  const SQLINTEGER length = cbSqlStr == SQL_NTS ? static_cast<SQLINTEGER>(std::strlen(text)) : cbSqlStr;
  if (length < 1) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);
  PrepareSelect(stmt, std::string_view(text, static_cast<std::size_t>(length)));
  return SQL_SUCCESS;
}

}  // namespace corvant
