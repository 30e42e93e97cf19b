// The diagnostic records a handle holds and how an application is shown them. A handle holds
// its pending code once; a statement holds it as many times as its repeat count says (one
// record per value a fetch cut). SQLError returns the records one by one and takes each as it
// goes; SQLGetDiagRec and SQLGetDiagField read them by number and leave them in place.
#pragma once

#include <algorithm>
#include <cstddef>

#include "diag/odbc3_state.h"
#include "driver/handles.h"

namespace corvant {

inline std::size_t DiagRecordCount(const EnvRecord& env) { return env.pending.load() == DiagCode::None ? 0 : 1; }
inline std::size_t DiagRecordCount(const DbcRecord& dbc) { return dbc.pending == DiagCode::None ? 0 : 1; }
inline std::size_t DiagRecordCount(const StmtRecord& stmt) {
  return stmt.pending == DiagCode::None ? 0 : std::max<std::size_t>(1, stmt.repeatCount);
}

// The handle a diagnostic function looks at, and the environment whose ODBC version decides
// the states it shows.
struct DiagHandle {
  EnvRecord* env = nullptr;
  DbcRecord* dbc = nullptr;
  StmtRecord* stmt = nullptr;

  // The records it holds, and the code of record n (from 1, at most the count).
  std::size_t Count() const;
  DiagCode Code(std::size_t) const;
  bool Odbc3() const;
};

// SQLGetDiagRec's and SQLGetDiagField's handle: type SQL_HANDLE_ENV, _DBC or _STMT; null
// members for any other type or a null handle.
DiagHandle DiagHandleOf(SQLSMALLINT handleType, SQLHANDLE handle);

// The SQLSTATE an application is given for a code: the table's ODBC 2 state, or its ODBC 3
// form for an ODBC 3 application.
SqlState StateFor(DiagCode code, bool odbc3);

}  // namespace corvant
