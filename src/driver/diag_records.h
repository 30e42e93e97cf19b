// The diagnostic records a handle holds and how an application is shown them. A handle holds
// its pending code's record, then the detail records posted with it (diag/pending_diagnostic.h);
// a statement holds the code's record as many times as its repeat count says (one record per
// value a fetch cut). SQLError returns the records one by one and takes each as it goes;
// SQLGetDiagRec and SQLGetDiagField read them by number and leave them in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "diag/odbc3_state.h"
#include "driver/handles.h"

namespace corvant {

inline std::size_t DiagRecordCount(const EnvRecord& env) { return env.pending.load() == DiagCode::None ? 0 : 1; }
inline std::size_t DiagRecordCount(const DbcRecord& dbc) { return dbc.pending.RecordCount(); }
// The code's record repeats only while it has not been read.
inline std::size_t RepeatedCodeRecords(const StmtRecord& stmt) {
  return stmt.pending.CodeRecordUnread() ? std::max<std::size_t>(1, stmt.repeatCount) - 1 : 0;
}
inline std::size_t DiagRecordCount(const StmtRecord& stmt) {
  return stmt.pending.RecordCount() + RepeatedCodeRecords(stmt);
}

// The handle a diagnostic function looks at, and the environment whose ODBC version decides
// the states it shows.
struct DiagHandle {
  EnvRecord* env = nullptr;
  DbcRecord* dbc = nullptr;
  StmtRecord* stmt = nullptr;

  // The records it holds, and record n (from 1, at most the count): its ODBC 2 state (the
  // code's, for a detail too) and its message.
  std::size_t Count() const;
  DiagnosticRecord Record(std::size_t n) const;
  bool Odbc3() const;
};

// SQLGetDiagRec's and SQLGetDiagField's handle: type SQL_HANDLE_ENV, _DBC or _STMT; null
// members for any other type or a null handle.
DiagHandle DiagHandleOf(SQLSMALLINT handleType, SQLHANDLE handle);

// The SQLSTATE an application is given for a record's ODBC 2 state: that state, or its ODBC 3
// form for an ODBC 3 application.
SqlState StateFor(std::string_view odbc2, bool odbc3);

}  // namespace corvant
