// SQLPrepare: the argument checks and the entry trace; parsing and planning belong to the
// SQL layer, and the prepared SELECT becomes the statement's result.
#include "driver/prepare.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "conversion/client_string.h"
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
      TraceWrite(ClientString(text, cbSqlStr).value_or(std::string_view{}));
    }
  }
  stmt.ClearPending();
  if (text == nullptr) return PostError(stmt, DiagCode::NullPointer);
  const std::optional<std::string_view> statement = ClientString(text, cbSqlStr);
  if (!statement || statement->empty()) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);
  PrepareSelect(stmt, *statement);
  return SQL_SUCCESS;
}

}  // namespace corvant
