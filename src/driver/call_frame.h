// The one shape of every exported call: the entry trace line, clearing the pending
// diagnostic of the handle the call works on, the work itself, and the conversion of any
// escaping exception into a diagnostic on that handle. No exception crosses the ODBC
// boundary.
#pragma once

#include <new>
#include <string>

#include "diag/debug_settings.h"
#include "diag/error.h"
#include "driver/handles.h"
#include "driver/odbc_api.h"
#include "diag/trace.h"

namespace corvant {

// The name of an exported function and the category that guards its entry line.
struct Entry {
  const char* name;
  TraceCategory category;
  bool keepsPending = false;  // the option setters leave an earlier diagnostic readable
  const char* line = nullptr;  // the entry line, when it is not "\r\n{Name "
};

// Writes the entry line when the entry's category is on. Functions whose line shows
// values known only inside the work (SQLPrepare, SQLExecute, ...) have no category here and
// write their line themselves.
void TraceEntry(const Entry& entry);

// Posts the code on the record and answers SQL_ERROR: the usual end of a failed check.
template <class Record>
SQLRETURN PostError(Record& record, DiagCode code) {
  record.Post(code);
  return SQL_ERROR;
}

namespace detail {

template <class Record, class Work>
SQLRETURN RunFrame(Record* record, const Entry& entry, DiagCode otherException, Work&& work,
                   bool clearPending = true) noexcept {
  // The Driver Manager validates handles; a null one can only come from a program that
  // calls the library directly, and gets SQL_INVALID_HANDLE rather than a crash.
  if (record == nullptr) return SQL_INVALID_HANDLE;
  try {
    TraceEntry(entry);
    if (clearPending && !entry.keepsPending) record->ClearPending();
    return work(*record);
  } catch (const DriverError& e) {
    record->Post(e.code());
  } catch (const std::bad_alloc&) {
    record->Post(DiagCode::OutOfMemory);
  } catch (...) {
    if (otherException == DiagCode::InternalException && Trace().debug) {
      TraceWriteDebug("\r\nCatching exception in SQLPrepare");
    }
    record->Post(otherException);
  }
  return SQL_ERROR;
}

}  // namespace detail

template <class Work>
SQLRETURN EnvCall(SQLHENV henv, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<EnvRecord*>(henv), entry, DiagCode::GeneralError, work);
}

template <class Work>
SQLRETURN DbcCall(SQLHDBC hdbc, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<DbcRecord*>(hdbc), entry, DiagCode::GeneralError, work);
}

template <class Work>
SQLRETURN StmtCall(SQLHSTMT hstmt, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<StmtRecord*>(hstmt), entry, DiagCode::GeneralError, work);
}

// SQLPrepare: an unexpected exception while preparing is "Internal Exception".
template <class Work>
SQLRETURN PrepareCall(SQLHSTMT hstmt, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<StmtRecord*>(hstmt), entry, DiagCode::InternalException, work);
}

// SQLCancel may arrive from another thread while the statement executes, and then shares
// only the executing flag and the cancel state with it: the frame leaves the pending code to
// the work, which clears it only when the statement is not executing.
template <class Work>
SQLRETURN CancelCall(SQLHSTMT hstmt, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<StmtRecord*>(hstmt), entry, DiagCode::GeneralError, work, false);
}

// Calls that must not clear a pending diagnostic or that have no handle yet (SQLError,
// SQLAllocEnv): only the exception guard. An escaping exception answers SQL_ERROR.
template <class Work>
SQLRETURN GuardedCall(const Entry& entry, Work&& work) noexcept {
  try {
    TraceEntry(entry);
    return work();
  } catch (...) {
    return SQL_ERROR;
  }
}

}  // namespace corvant
