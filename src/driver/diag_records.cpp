/*
 * Works out which records a handle shows and in which form their states appear. DiagHandleOf also
 * fills in the parents of a handle, so the methods test the statement first, then the connection,
 * then the environment; another order would report a parent's records.
 */
#include "driver/diag_records.h"


namespace corvant {

std::size_t DiagHandle::Count() const {
  if (stmt != nullptr) return DiagRecordCount(*stmt);
  if (dbc != nullptr) return DiagRecordCount(*dbc);
  if (env != nullptr) return DiagRecordCount(*env);
  return 0;
}

DiagnosticRecord DiagHandle::Record(std::size_t n) const {
  if (stmt != nullptr) {
    const std::size_t repeated = RepeatedCodeRecords(*stmt);
    // The repeats of the code's record come first and details follow. With a repeat count of 3,
    // repeated is 2: n from 1 to 3 gives record 1, and n = 4 gives record 2.
    return stmt->pending.Record(n <= repeated + 1 ? 1 : n - repeated);
  }
  if (dbc != nullptr) return dbc->pending.Record(n);
  if (env != nullptr) return RecordOfCode(env->pending.load());
  return {};
}

bool DiagHandle::Odbc3() const {
  if (stmt != nullptr) return SpeaksOdbc3(*stmt);
  if (dbc != nullptr) return SpeaksOdbc3(dbc);
  return SpeaksOdbc3(env);
}

DiagHandle DiagHandleOf(SQLSMALLINT handleType, SQLHANDLE handle) {
  DiagHandle h;
  if (handle == nullptr) return h;
  switch (handleType) {
    case SQL_HANDLE_ENV:
      h.env = static_cast<EnvRecord*>(handle);
      break;
    case SQL_HANDLE_DBC:
      h.dbc = static_cast<DbcRecord*>(handle);
      h.env = h.dbc->env;
      break;
    case SQL_HANDLE_STMT:
      h.stmt = static_cast<StmtRecord*>(handle);
      h.dbc = h.stmt->dbc;
      h.env = h.dbc != nullptr ? h.dbc->env : nullptr;
      break;
    default:
      break;
  }
  return h;
}

SqlState StateFor(std::string_view odbc2, bool odbc3) {
  if (odbc3) return Odbc3State(odbc2);
  SqlState state;
  odbc2.copy(state.text.data(), 5);
  return state;
}

}  // namespace corvant
