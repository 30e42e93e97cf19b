// The one shape of every exported call: its turn on the connection, the entry trace line,
// clearing the pending diagnostic of the handle the call works on, the work itself, and the
// conversion of any escaping exception into a diagnostic on that handle. No exception crosses
// the ODBC boundary.
//
// Turns: every call on a connection or on one of its statements holds the connection's call
// lock (DbcRecord::callLock) from before its entry trace to its return, so that threads sharing
// a connection take turns and each connection's trace shows its calls in the order they ran.
// Calls on different connections never wait for each other. SQLCancel takes no turn while the
// statement executes (it must be able to stop the call that holds the turn); freeing a
// connection waits for the call in progress and then destroys the record outside the lock.
#pragma once

#include <mutex>
#include <new>
#include <optional>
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

// Writes the entry line (its category is on).
void WriteEntryLine(const Entry& entry);

// Writes the entry line when the entry's category is on. Functions whose line shows
// values known only inside the work (SQLPrepare, SQLExecute, ...) have no category here and
// write their line themselves. Inline: with tracing off, a call pays one flag test.
inline void TraceEntry(const Entry& entry) {
  if (Trace().On(entry.category)) WriteEntryLine(entry);
}

// Posts the code on the record and answers SQL_ERROR: the usual end of a failed check.
template <class Record>
SQLRETURN PostError(Record& record, DiagCode code) {
  record.Post(code);
  return SQL_ERROR;
}

// The same for a caught error: its code and its detail records.
template <class Record>
SQLRETURN PostError(Record& record, const DriverError& error) {
  record.Post(error.code(), error.details());
  return SQL_ERROR;
}

// A call's turn on a connection: holds its call lock for the scope; no connection, no lock.
class ConnectionTurn {
 public:
  explicit ConnectionTurn(DbcRecord* dbc) {
    if (dbc != nullptr) lock_ = std::unique_lock(dbc->callLock);
  }
  // The turn if the lock is free (or already this thread's) now, else nothing.
  static std::optional<ConnectionTurn> TryTake(DbcRecord* dbc) {
    ConnectionTurn turn(nullptr);
    if (dbc != nullptr) {
      turn.lock_ = std::unique_lock(dbc->callLock, std::try_to_lock);
      if (!turn.lock_.owns_lock()) return std::nullopt;
    }
    return turn;
  }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
};

// The connection whose turn a call on the record takes.
inline DbcRecord* TurnOf(EnvRecord&) { return nullptr; }
inline DbcRecord* TurnOf(DbcRecord& dbc) { return &dbc; }
inline DbcRecord* TurnOf(StmtRecord& stmt) { return stmt.dbc; }

namespace detail {

enum class Turn { Take, None };

template <class Record, class Work>
SQLRETURN RunFrame(Record* record, const Entry& entry, DiagCode otherException, Work&& work,
                   bool clearPending = true, Turn turn = Turn::Take) noexcept {
  // The Driver Manager validates handles; a null one can only come from a program that
  // calls the library directly, and gets SQL_INVALID_HANDLE rather than a crash.
  if (record == nullptr) return SQL_INVALID_HANDLE;
  try {
    const ConnectionTurn held(turn == Turn::Take ? TurnOf(*record) : nullptr);
    TraceEntry(entry);
    if (clearPending && !entry.keepsPending) record->ClearPending();
    return work(*record);
  } catch (const DriverError& e) {
    record->Post(e.code(), e.details());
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

// Freeing a connection (the work destroys the record): waits for the call in progress on it,
// then runs without the turn, whose lock dies with the record.
template <class Work>
SQLRETURN DbcFreeCall(SQLHDBC hdbc, const Entry& entry, Work&& work) noexcept {
  auto* dbc = static_cast<DbcRecord*>(hdbc);
  if (dbc != nullptr) {
    try {
      const ConnectionTurn wait(dbc);
    } catch (...) {
    }
  }
  return detail::RunFrame(dbc, entry, DiagCode::GeneralError, work, true, detail::Turn::None);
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
// only the executing flag and the cancel state with it: the frame takes no turn and leaves
// the pending code to the work, which takes the turn (and clears the code) only when the
// statement is not executing.
template <class Work>
SQLRETURN CancelCall(SQLHSTMT hstmt, const Entry& entry, Work&& work) noexcept {
  return detail::RunFrame(static_cast<StmtRecord*>(hstmt), entry, DiagCode::GeneralError, work, false,
                          detail::Turn::None);
}

// Reading diagnostics (SQLError): the turn of the connection of the most specific handle
// given, only the exception guard, and no pending diagnostic cleared by the frame. An
// escaping exception answers SQL_ERROR.
template <class Work>
SQLRETURN DiagnosticCall(EnvRecord*, DbcRecord* dbc, StmtRecord* stmt, const Entry& entry, Work&& work) noexcept {
  try {
    const ConnectionTurn held(stmt != nullptr ? stmt->dbc : dbc);
    TraceEntry(entry);
    return work();
  } catch (...) {
    return SQL_ERROR;
  }
}

// Calls that have no handle yet or touch none (SQLAllocEnv, SQLTransact): only the exception
// guard. An escaping exception answers SQL_ERROR.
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
