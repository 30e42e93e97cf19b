/*
 * Keeps the options of connections and statements. A set call traces the option and its value,
 * switches on the option number and stores the value in the record; a get call copies a stored
 * value into the client's memory. Option numbers outside the switch are posted as errors. A cursor
 * type or concurrency that cannot be served is replaced, and the client learns of it through
 * SQL_SUCCESS_WITH_INFO. The private numbers pass report values and a progress callback in, and
 * the address of the statement's progress block out.
 */
#include "driver/options.h"

#include <cstdint>
#include <cstring>

#include "driver/call_frame.h"
#include "diag/trace.h"

namespace corvant {
namespace {

// Driver-private options.
constexpr SQLUSMALLINT kProgressBlockAddress = 3155;
constexpr SQLUSMALLINT kProgressCallback = 3156;
constexpr SQLUSMALLINT kCallbackValue = 3157;
constexpr SQLUSMALLINT kBfcfDate = 3158;
constexpr SQLUSMALLINT kAgedDate = 3159;
constexpr SQLUSMALLINT kPymtDate = 3160;
constexpr SQLUSMALLINT kFixedAnswerOption = 3161;  // read on a connection or a statement; never set
constexpr SQLUSMALLINT kUfid = 3162;
constexpr std::uint32_t kFixedAnswer = 32;         // what kFixedAnswerOption always reads
constexpr SQLULEN kHighestConcurrency = 4;  // SQL_CONCUR_VALUES

// Only the low 32 bits are shown, as two halves: option 9 with value 0x12345 is traced as "0009,
// 0001:2345".
void TraceOptionCall(SQLUSMALLINT fOption, SQLULEN vParam) {
  if (!Trace().On(TraceCategory::SetOption)) return;
  const auto value = static_cast<std::uint32_t>(vParam);
  TracePrintf("%04x, %04x:%04x", unsigned{fOption}, value >> 16, value & 0xFFFF);
}

void TraceSetOption(const char* text) {
  if (Trace().On(TraceCategory::SetOption)) TraceWrite(text);
}

// Doubles as the validity check for SQL_CURSOR_TYPE: SetStmtOption refuses a type for which this
// returns null, so a new cursor type needs a name here before it can be set.
const char* CursorTypeName(SQLULEN type) {
  switch (type) {
    case SQL_CURSOR_FORWARD_ONLY: return " SQL_CURSOR_FORWARD_ONLY ";
    case SQL_CURSOR_KEYSET_DRIVEN: return " SQL_CURSOR_KEYSET_DRIVEN ";
    case SQL_CURSOR_DYNAMIC: return " SQL_CURSOR_DYNAMIC ";
    case SQL_CURSOR_STATIC: return " SQL_CURSOR_STATIC ";
    default: return nullptr;
  }
}

// The row-status array follows the rowset size.
bool ResizeRowStatus(StmtRecord& stmt) {
  // The size is read from the options, so a caller must store the new rowsetSize before calling;
  // false means the memory could not be had.
  return stmt.rowStatus.EnsureCapacity(static_cast<std::size_t>(stmt.options.rowsetSize));
}

// Connection options are 32-bit; statement options are SQLULEN, so 64-bit clients get all
// their bits (the Driver Manager hands the client's own buffer over).
void Write32(SQLPOINTER target, std::uint32_t value) { std::memcpy(target, &value, sizeof value); }
// Writes 8 bytes in a 64-bit build, so the client's variable must be an SQLULEN and not a 32-bit
// integer.
void WriteLen(SQLPOINTER target, SQLULEN value) { std::memcpy(target, &value, sizeof value); }

}  // namespace

SQLRETURN SetConnectOption(DbcRecord& dbc, SQLUSMALLINT fOption, SQLULEN vParam) {
  TraceOptionCall(fOption, vParam);
  switch (fOption) {
    case SQL_QUERY_TIMEOUT:
      // The ODBC 3 driver limits the executions of the statements allocated from now on.
      if constexpr (kOdbc3Driver) dbc.queryTimeout = vParam;
      return SQL_SUCCESS;
    case SQL_ACCESS_MODE:
      return SQL_SUCCESS;  // read-only and never waiting on a server: nothing to change
    case SQL_LOGIN_TIMEOUT:
    case SQL_ATTR_CONNECTION_TIMEOUT:
      // Connecting opens local files: nothing waits on a server (ODBC 3 clients set these).
      if constexpr (kOdbc3Driver) return SQL_SUCCESS;
      // Only the ODBC 2 build gets this far; the ODBC 3 build has returned above.
      return PostError(dbc, DiagCode::DriverNotCapable);
    case SQL_AUTOCOMMIT:
      // Stored inverted: 0 (autocommit off) sets manualCommit to 1 and any other value sets it to
      // 0. GetConnectOption inverts it back, so a client that set 7 reads 1.
      dbc.manualCommit = vParam == 0 ? 1 : 0;
      return SQL_SUCCESS;
    case SQL_TXN_ISOLATION:
      dbc.isolation = static_cast<std::uint32_t>(vParam);
      return SQL_SUCCESS;
    default:
      return PostError(dbc, DiagCode::DriverNotCapable);
  }
}

SQLRETURN GetConnectOption(DbcRecord& dbc, SQLUSMALLINT fOption, SQLPOINTER pvParam) {
  if (Trace().On(TraceCategory::GetOption)) TracePrintf("%04x", fOption);
  SQLULEN scratch = 0;
  // A null target is pointed at a local variable, so the cases below can write without a test and
  // an unknown option still gets its error.
  if (pvParam == nullptr) pvParam = &scratch;
  switch (fOption) {
    case SQL_AUTOCOMMIT:
      Write32(pvParam, dbc.manualCommit == 0 ? 1 : 0);
      return SQL_SUCCESS;
    case SQL_TXN_ISOLATION:
      Write32(pvParam, dbc.isolation);
      return SQL_SUCCESS;
    case kFixedAnswerOption:
      Write32(pvParam, kFixedAnswer);
      return SQL_SUCCESS;
    case SQL_QUERY_TIMEOUT:
      if constexpr (!kOdbc3Driver) return PostError(dbc, DiagCode::OptionOutOfRange);
      // Reads back the low 32 bits of the stored timeout, as connection options are 32 bits wide.
      Write32(pvParam, static_cast<std::uint32_t>(dbc.queryTimeout));
      return SQL_SUCCESS;
    default:
      return PostError(dbc, DiagCode::OptionOutOfRange);
  }
}

SQLRETURN SetStmtOption(StmtRecord& stmt, SQLUSMALLINT fOption, SQLULEN vParam) {
  TraceOptionCall(fOption, vParam);
  StmtOptions& o = stmt.options;
  SQLRETURN result = SQL_SUCCESS;
  switch (fOption) {
    case SQL_MAX_ROWS:
      o.maxRows = vParam;
      break;
    case SQL_BIND_TYPE:
      o.bindType = vParam;
      break;
    case SQL_CURSOR_TYPE: {
      TraceSetOption(" SQL_CURSOR_TYPE ");
      const char* name = CursorTypeName(vParam);
      // Refused before anything is stored, so the earlier cursor type stays in force.
      if (name == nullptr) return PostError(stmt, DiagCode::InvalidArgumentValue);
      TraceSetOption(name);
      // Dynamic cursors are served as keyset-driven ones.
      o.cursorType = vParam == SQL_CURSOR_DYNAMIC ? SQL_CURSOR_KEYSET_DRIVEN : vParam;
      if (!ResizeRowStatus(stmt)) return PostError(stmt, DiagCode::OutOfMemory);
      // Differs only for a dynamic request: SQL_CURSOR_DYNAMIC is 2 and the stored
      // SQL_CURSOR_KEYSET_DRIVEN is 1. The notice is posted but the call still succeeds.
      if (o.cursorType != vParam) {
        stmt.Post(DiagCode::OptionValueChanged);
        result = SQL_SUCCESS_WITH_INFO;
      }
      break;
    }
    case SQL_CONCURRENCY:
      TraceSetOption(" SQL_CONCURRENCY ");
      if (vParam > kHighestConcurrency) return PostError(stmt, DiagCode::InvalidArgumentValue);
      o.concurrency = SQL_CONCUR_READ_ONLY;  // the data is never written
      // A request for 3 is accepted, stored as 1 (read-only) and reported as changed, while 5 was
      // already refused above.
      if (vParam != SQL_CONCUR_READ_ONLY) {
        stmt.Post(DiagCode::OptionValueChanged);
        result = SQL_SUCCESS_WITH_INFO;
      }
      break;
    case SQL_KEYSET_SIZE:
      o.keysetSize = vParam;
      break;
    case SQL_ROWSET_SIZE: {
      // A rowset of no rows cannot be fetched; refusing it keeps the status array non-empty.
      if (vParam == 0) return PostError(stmt, DiagCode::InvalidArgumentValue);
      // ResizeRowStatus reads the new size from the options, so it is stored first and put back if
      // the array cannot grow. Otherwise the rowset could be larger than its status array.
      const SQLULEN before = o.rowsetSize;
      o.rowsetSize = vParam;
      if (!ResizeRowStatus(stmt)) {
        o.rowsetSize = before;
        return PostError(stmt, DiagCode::OutOfMemory);
      }
      break;
    }
    case SQL_SIMULATE_CURSOR:
      // The value is unsigned, so testing the upper bound alone limits it to 0, 1 or 2.
      if (vParam > 2) return PostError(stmt, DiagCode::InvalidArgumentValue);
      o.simulateCursor = vParam;
      break;
    case SQL_RETRIEVE_DATA:
      if (vParam > 1) return PostError(stmt, DiagCode::InvalidArgumentValue);
      o.retrieveData = vParam;
      break;
    case SQL_USE_BOOKMARKS:
      o.useBookmarks = vParam;
      break;
    case SQL_QUERY_TIMEOUT:
      // The ODBC 3 driver ends an execution that runs longer with "Timeout expired".
      if constexpr (!kOdbc3Driver) return PostError(stmt, DiagCode::OptionOutOfRange);
      o.queryTimeout = vParam;
      break;
    case kProgressCallback:
      // The option value is the address of the function, carried as an integer; 0 stores a null
      // pointer.
      stmt.progressCallback = reinterpret_cast<ProgressCallback>(vParam);
      break;
    case kCallbackValue:
      stmt.callbackValue = vParam;
      break;
    case kBfcfDate:
      // The report values keep 16 bits: 0x12345 is stored as 0x2345.
      stmt.reportValues.bfcfDate = static_cast<std::uint16_t>(vParam);
      break;
    case kAgedDate:
      stmt.reportValues.agedDate = static_cast<std::uint16_t>(vParam);
      break;
    case kPymtDate:
      stmt.reportValues.pymtDate = static_cast<std::uint16_t>(vParam);
      break;
    case kUfid:
      stmt.reportValues.ufid = static_cast<std::uint16_t>(vParam);
      break;
    default:
      return PostError(stmt, DiagCode::OptionOutOfRange);
  }
  // Refusals have returned already, and a replaced value leaves SQL_SUCCESS_WITH_INFO in result,
  // so this line is traced for plain success only.
  if (result == SQL_SUCCESS) TraceSetOption(" returns SQL_SUCCESS ");
  return result;
}

SQLRETURN GetStmtOption(StmtRecord& stmt, SQLUSMALLINT fOption, SQLPOINTER pvParam) {
  if (Trace().On(TraceCategory::GetOption)) TracePrintf("%04x", fOption);
  // Must be an SQLULEN, because WriteLen fills that many bytes when the client passes null.
  SQLULEN scratch = 0;
  if (pvParam == nullptr) pvParam = &scratch;
  const StmtOptions& o = stmt.options;
  switch (fOption) {
    case SQL_BIND_TYPE: WriteLen(pvParam, o.bindType); break;
    case SQL_CURSOR_TYPE: WriteLen(pvParam, o.cursorType); break;
    case SQL_CONCURRENCY: WriteLen(pvParam, o.concurrency); break;
    case SQL_KEYSET_SIZE: WriteLen(pvParam, o.keysetSize); break;
    case SQL_ROWSET_SIZE: WriteLen(pvParam, o.rowsetSize); break;
    case SQL_SIMULATE_CURSOR: WriteLen(pvParam, o.simulateCursor); break;
    case SQL_RETRIEVE_DATA: WriteLen(pvParam, o.retrieveData); break;
    case SQL_USE_BOOKMARKS: WriteLen(pvParam, o.useBookmarks); break;
    case SQL_GET_BOOKMARK:
      // With bookmarks off the client's buffer is left untouched.
      if (o.useBookmarks == SQL_UB_OFF) return PostError(stmt, DiagCode::OperationInvalidAtThisTime);
      WriteLen(pvParam, stmt.currentBookmark);
      break;
    case SQL_ROW_NUMBER: WriteLen(pvParam, stmt.currentRow); break;
    case SQL_QUERY_TIMEOUT:
      if constexpr (!kOdbc3Driver) return PostError(stmt, DiagCode::OptionOutOfRange);
      WriteLen(pvParam, o.queryTimeout);
      break;
    // Hands out the address of the live member and not a copy, so it is good only while the
    // statement record exists.
    case kProgressBlockAddress: WriteLen(pvParam, reinterpret_cast<SQLULEN>(&stmt.progress)); break;
    case kFixedAnswerOption: WriteLen(pvParam, kFixedAnswer); break;
    default:
      return PostError(stmt, DiagCode::OptionOutOfRange);
  }
  return SQL_SUCCESS;
}

}  // namespace corvant
