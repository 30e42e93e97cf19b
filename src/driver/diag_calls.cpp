/*
 * Answers an application's questions about the diagnostics of a handle, either as a whole record
 * or field by field. Both entry points first resolve the handle with DiagHandleOf and answer
 * SQL_INVALID_HANDLE when that yields no environment, connection or statement. A field request
 * then splits: header fields go to HeaderField without a look at the record number, while the
 * others need a number from 1 to the handle's count. States pass through StateFor before they are
 * shown or their origin is judged, so both follow the application's ODBC version.
 */
#include "driver/diag_calls.h"

#include <cstring>
#include <string>

#include "diag/trace.h"
#include "driver/diag_records.h"

namespace corvant {
namespace {

// The origins ODBC gives a state: the classes and subclasses ODBC defines itself (IM, HY,
// the S subclasses such as 01S02 and 42S02) are "ODBC 3.0", those of SQL-92 "ISO 9075".
bool OdbcDefinedClass(std::string_view state) { return state.substr(0, 2) == "IM" || state.substr(0, 2) == "HY"; }
// Needs a state of at least three characters. For 42S02 the class origin is ISO 9075 but the
// subclass origin is ODBC 3.0; for 42000 both are ISO 9075.
bool OdbcDefinedSubclass(std::string_view state) { return OdbcDefinedClass(state) || state[2] == 'S'; }

std::string_view Origin(bool odbcDefined) { return odbcDefined ? "ODBC 3.0" : "ISO 9075"; }

// The type of value decides how many bytes are written, so callers cast to the type ODBC gives the
// field: on 64-bit platforms an SQLLEN fills eight bytes and an SQLINTEGER four. A null target is
// skipped and still succeeds.
template <class T>
SQLRETURN WriteNumber(SQLPOINTER target, T value) {
  if (target != nullptr) std::memcpy(target, &value, sizeof value);
  return SQL_SUCCESS;
}

SQLRETURN WriteText(const TextOut& out, std::string_view text) { return out.Copy(text) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS; }

// The header fields, which describe the handle's last call rather than one record.
SQLRETURN HeaderField(const DiagHandle& h, SQLSMALLINT id, SQLPOINTER number, const TextOut& text) {
  const bool selectCursor = h.stmt != nullptr && h.stmt->result;
  switch (id) {
    case SQL_DIAG_NUMBER:
      return WriteNumber(number, static_cast<SQLINTEGER>(h.Count()));
    case SQL_DIAG_ROW_COUNT:
    case SQL_DIAG_CURSOR_ROW_COUNT: {
      if (h.stmt == nullptr) return SQL_ERROR;
      // A result without rows, or no result, falls back to the statement's affected row count.
      const std::uint32_t rows = h.stmt->result.HasRows() ? h.stmt->result->RowCount() : h.stmt->affectedRows;
      return WriteNumber(number, static_cast<SQLLEN>(rows));
    }
    case SQL_DIAG_DYNAMIC_FUNCTION:
      if (h.stmt == nullptr) return SQL_ERROR;
      return WriteText(text, selectCursor ? "SELECT CURSOR" : "");
    case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
      if (h.stmt == nullptr) return SQL_ERROR;
      return WriteNumber(number, static_cast<SQLINTEGER>(selectCursor ? SQL_DIAG_SELECT_CURSOR : SQL_DIAG_UNKNOWN_STATEMENT));
    default:
      return SQL_ERROR;
  }
}

}  // namespace

SQLRETURN GetDiagRec(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, const TextOut& state,
                     SQLINTEGER* nativeError, const TextOut& message) {
  const DiagHandle h = DiagHandleOf(handleType, handle);
  if (h.env == nullptr && h.dbc == nullptr && h.stmt == nullptr) return SQL_INVALID_HANDLE;
  if (recNumber < 1) return SQL_ERROR;
  // An application can read records from 1 upwards until this answer ends its loop.
  if (static_cast<std::size_t>(recNumber) > h.Count()) return SQL_NO_DATA;
  const DiagnosticRecord record = h.Record(static_cast<std::size_t>(recNumber));
  // Only the message decides the return code; what Copy answers for the state is ignored.
  state.Copy(StateFor(record.sqlstate, h.Odbc3()).view());
  if (nativeError != nullptr) *nativeError = 0;
  if (Trace().On(TraceCategory::Api)) TraceWrite(record.message);
  return WriteText(message, record.message);
}

SQLRETURN GetDiagField(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, SQLSMALLINT diagIdentifier,
                       SQLPOINTER number, const TextOut& text) {
  const DiagHandle h = DiagHandleOf(handleType, handle);
  if (h.env == nullptr && h.dbc == nullptr && h.stmt == nullptr) return SQL_INVALID_HANDLE;
  // These fields are answered before the record number is checked, since ODBC ignores that number
  // for them and an application may well pass 0.
  switch (diagIdentifier) {
    case SQL_DIAG_NUMBER:
    case SQL_DIAG_ROW_COUNT:
    case SQL_DIAG_CURSOR_ROW_COUNT:
    case SQL_DIAG_DYNAMIC_FUNCTION:
    case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
      return HeaderField(h, diagIdentifier, number, text);
    default:
      break;
  }
  if (recNumber < 1) return SQL_ERROR;
  if (static_cast<std::size_t>(recNumber) > h.Count()) return SQL_NO_DATA;
  const DiagnosticRecord record = h.Record(static_cast<std::size_t>(recNumber));
  const SqlState state = StateFor(record.sqlstate, h.Odbc3());
  switch (diagIdentifier) {
    case SQL_DIAG_SQLSTATE:
      return WriteText(text, state.view());
    case SQL_DIAG_MESSAGE_TEXT:
      return WriteText(text, record.message);
    case SQL_DIAG_NATIVE:
      return WriteNumber(number, SQLINTEGER{0});
    case SQL_DIAG_CLASS_ORIGIN:
      return WriteText(text, Origin(OdbcDefinedClass(state.view())));
    case SQL_DIAG_SUBCLASS_ORIGIN:
      return WriteText(text, Origin(OdbcDefinedSubclass(state.view())));
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME:
      return WriteText(text, "");
    case SQL_DIAG_ROW_NUMBER:
      return WriteNumber(number, static_cast<SQLLEN>(SQL_ROW_NUMBER_UNKNOWN));
    case SQL_DIAG_COLUMN_NUMBER:
      return WriteNumber(number, static_cast<SQLINTEGER>(SQL_COLUMN_NUMBER_UNKNOWN));
    default:
      return SQL_ERROR;
  }
}

}  // namespace corvant
