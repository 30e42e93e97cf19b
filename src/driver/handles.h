// The three handle records the Driver Manager's handles point at: EnvRecord (lpEnv),
// DbcRecord (lpDbc) and StmtRecord (lpStmt). Each holds its pending diagnostic; the
// connection owns its statements, so none outlives its connection.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connect/connection.h"
#include "driver/bound_column.h"
#include "driver/bound_parameter.h"
#include "driver/data_at_execution.h"
#include "diag/diagnostic_code.h"
#include "diag/pending_diagnostic.h"
#include "driver/global_array.h"
#include "driver/prepared_cache.h"
#include "driver/odbc_api.h"
#include "driver/retrieval_state.h"
#include "driver/statement_files.h"

namespace corvant {

class StmtRecord;

// pyodbc allocates the connections of one shared environment from several threads, so the
// environment's pending code is the one field that may be written concurrently.
class EnvRecord {
 public:
  void ClearPending() { pending.store(DiagCode::None, std::memory_order_relaxed); }
  void Post(DiagCode code) { pending.store(code, std::memory_order_relaxed); }
  // Nothing posted on an environment has details: its code alone is kept.
  void Post(DiagCode code, const std::vector<std::string>&) { Post(code); }

  std::atomic<DiagCode> pending{DiagCode::None};  // 0 = none
  // SQL_ATTR_ODBC_VERSION: the version of ODBC the application speaks; ODBC 2 until an
  // ODBC 3 application (through its Driver Manager) says otherwise.
  std::atomic<std::int32_t> odbcVersion{static_cast<std::int32_t>(SQL_OV_ODBC2)};
};

// Whether the application behind the handle speaks ODBC 3: it is given ODBC 3 SQLSTATEs and
// the ODBC 3 codes of the date and time types.
inline bool SpeaksOdbc3(const EnvRecord* env) {
  return env != nullptr && env->odbcVersion.load(std::memory_order_relaxed) >= static_cast<std::int32_t>(SQL_OV_ODBC3);
}

// Every call on a connection or on one of its statements runs under the connection's call
// lock, which the call frame takes (driver/call_frame.h): ODBC lets an application share a
// connection between threads, and the connection's state (its file table above all) is shared
// by its statements, so the calls take turns. SQLCancel alone does not wait for its turn.
class DbcRecord {
 public:
  explicit DbcRecord(EnvRecord* environment) : env(environment) {}
  ~DbcRecord();
  DbcRecord(const DbcRecord&) = delete;
  DbcRecord& operator=(const DbcRecord&) = delete;

  void ClearPending() { pending.Clear(); }
  void Post(DiagCode code, std::vector<std::string> details = {}) { pending.Post(code, std::move(details)); }

  // Statements register with their connection at allocation and leave it when dropped.
  StmtRecord& Adopt(std::unique_ptr<StmtRecord> stmt);
  void Drop(StmtRecord& stmt) noexcept;  // destroys the statement
  void DropAllStatements() noexcept;
  std::size_t StatementCount() const { return statements_.size(); }

  EnvRecord* env;                     // the environment given to SQLAllocConnect
  // Recursive: a progress callback or a pumped message may call back into the driver on the
  // thread that holds it.
  std::recursive_mutex callLock;
  PendingDiagnostic pending;  // the code and its detail records

  // Connection options.
  std::uint32_t isolation = 0;         // SQL_TXN_ISOLATION; 1 after connect
  std::uint32_t manualCommit = 0;      // 1 once SQL_AUTOCOMMIT was set to 0
  std::uint16_t updatePermission = 0;  // always 0: statements stay read-only
  SQLULEN queryTimeout = 0;            // SQL_QUERY_TIMEOUT for the statements allocated from now on

  // The connection's state: settings, paths, table list, file table, company data, rights
  // and report values.
  Connection connection;

 private:
  std::vector<std::unique_ptr<StmtRecord>> statements_;
};

// Driver option 3156: called with the statement's progress block and the callback value.
using ProgressCallback = void(SQL_API*)(void* progressBlock, SQLULEN value);

// Six 32-bit counters of a running execution. Filling all 24 bytes with 0xFF (from the
// callback or another thread) asks the execution to stop; atomic because of that.
struct ProgressBlock {
  std::array<std::atomic<std::uint32_t>, 6> values{};
};

// The standard statement options, as SQLULEN so that 64-bit clients keep their full values.
struct StmtOptions {
  SQLULEN bindType = 0;        // SQL_BIND_TYPE, 0 = column-wise
  SQLULEN cursorType = 0;      // SQL_CURSOR_TYPE
  SQLULEN concurrency = 1;     // SQL_CONCURRENCY, read-only
  SQLULEN keysetSize = 0;      // SQL_KEYSET_SIZE
  SQLULEN rowsetSize = 1;      // SQL_ROWSET_SIZE
  SQLULEN simulateCursor = 0;  // SQL_SIMULATE_CURSOR
  SQLULEN retrieveData = 1;    // SQL_RETRIEVE_DATA
  SQLULEN maxRows = 0;         // SQL_MAX_ROWS
  SQLULEN useBookmarks = 0;    // SQL_USE_BOOKMARKS
  SQLULEN queryTimeout = 0;    // SQL_QUERY_TIMEOUT: seconds an execution may run, 0 = no limit
};

// The rowset of ODBC 3's SQLFetch and SQLFetchScroll (SQL_ROWSET_SIZE stays the rowset of
// SQLExtendedFetch, as ODBC 3 keeps the two apart).
struct RowsetAttributes {
  SQLULEN arraySize = 1;                // SQL_ATTR_ROW_ARRAY_SIZE
  SQLUSMALLINT* statusPtr = nullptr;    // SQL_ATTR_ROW_STATUS_PTR
  SQLULEN* rowsFetchedPtr = nullptr;    // SQL_ATTR_ROWS_FETCHED_PTR
  SQLPOINTER fetchBookmarkPtr = nullptr;  // SQL_ATTR_FETCH_BOOKMARK_PTR

  // Whether SQLFetch must fetch a rowset rather than the single row of ODBC 2.
  bool InUse() const { return arraySize != 1 || statusPtr != nullptr || rowsFetchedPtr != nullptr; }
};

class StmtRecord {
 public:
  StmtRecord(DbcRecord* connection, StatementFiles statementFiles)
      : dbc(connection), files(std::move(statementFiles)) {}
  StmtRecord(const StmtRecord&) = delete;
  StmtRecord& operator=(const StmtRecord&) = delete;

  // Clears the pending diagnostic; the repeat count is left alone.
  void ClearPending() { pending.Clear(); }
  void Post(DiagCode code, std::vector<std::string> details = {}) { pending.Post(code, std::move(details)); }

  DbcRecord* dbc;                     // the owning connection
  PendingDiagnostic pending;          // the code and its detail records
  std::uint16_t repeatCount = 0;      // further times SQLError reports the code's record

  StmtOptions options;
  RowsetAttributes rowset;
  ProgressCallback progressCallback = nullptr;  // driver option 3156
  SQLULEN callbackValue = 0;                    // driver option 3157
  ProgressBlock progress;
  std::atomic<std::uint16_t> cancelState{0};  // 1 while a cancel is pending
  std::atomic<std::uint16_t> executing{0};    // non-zero while the statement executes
  ReportValues reportValues;                  // copied from the connection at allocation

  std::uint32_t rowCount = 0;           // rows in the result
  std::uint32_t positionedCount = 0;    // row count when the rowset was last positioned
  std::uint32_t affectedRows = 0;       // rows changed by a statement without a result set
  SQLUSMALLINT* callerRowStatus = nullptr;  // status array given to SQLExtendedFetch
  std::uint32_t currentRow = 0;         // first row of the current rowset, 0 = before the first
  std::uint32_t currentBookmark = 0;
  std::uint16_t parameterCount = 0;     // parameter markers found by prepare

  GlobalArray<BoundColumn> boundColumns;
  GlobalArray<RowStatusEntry> rowStatus;
  GlobalArray<BoundParameter> parameters;
  DataAtExecution dataAtExecution;  // an execution waiting for SQLPutData

  StatementFiles files;
  PreparedCache preparedCache;  // the last SELECT prepared, for the next prepare of its text

  // The result the retrieval functions read: a prepared or executed SELECT (installed by
  // prepare and execution) or the rows of a catalog function. Declared after the files so
  // that it lets go of them before they are deleted.
  StatementResult result;
};

inline bool SpeaksOdbc3(const DbcRecord* dbc) { return dbc != nullptr && SpeaksOdbc3(dbc->env); }
inline bool SpeaksOdbc3(const StmtRecord& stmt) { return SpeaksOdbc3(stmt.dbc); }

}  // namespace corvant
