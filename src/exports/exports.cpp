// The exported ODBC surface, and the only place with extern "C" entry points. Each hands its
// call to the call frame of its handle kind and the work to the function of its concern.
#include "driver/call_frame.h"
#include "driver/catalog_functions.h"
#include "driver/connect_calls.h"
#include "driver/execute.h"
#include "driver/handle_calls.h"
#include "driver/info.h"
#include "driver/odbc_api.h"
#include "driver/options.h"
#include "driver/parameters.h"
#include "driver/prepare.h"
#include "driver/retrieval.h"
#include "driver/sql_error.h"
#include "driver/transact.h"

using namespace corvant;

namespace {
using C = TraceCategory;
}

extern "C" {

// No handle exists yet to take a turn on, so the work runs in the frame that needs none. The new
// environment comes back through phenv alone.
SQLRETURN SQL_API SQLAllocEnv(SQLHENV* phenv) {
  return GuardedCall({"SQLAllocEnv", C::Connect}, [&] { return AllocEnv(phenv); });
}

// The child is allocated in the frame of its parent: until AllocConnect succeeds there is no
// connection record that could carry an error, so the environment is the record at hand.
SQLRETURN SQL_API SQLAllocConnect(SQLHENV henv, SQLHDBC* phdbc) {
  return EnvCall(henv, {"SQLAllocConnect", C::Connect}, [&](EnvRecord& env) { return AllocConnect(env, phdbc); });
}

// Same pattern one level down: the connection's frame is entered, since the statement does not
// exist until AllocStmt has made it.
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC hdbc, SQLHSTMT* phstmt) {
  return DbcCall(hdbc, {"SQLAllocStmt", C::Connect}, [&](DbcRecord& dbc) { return AllocStmt(dbc, phstmt); });
}

// ODBC treats rgbValue and pcbValue as deferred buffers: the client keeps them alive after this
// call returns, because later fetches write through them.
SQLRETURN SQL_API SQLBindCol(SQLHSTMT hstmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue,
                             SQLLEN cbValueMax, SQLLEN* pcbValue) {
  // The entry is written with member names because the third positional member is the flag the
  // option setters pass as true; naming .line steps over it. The text itself is a single
  // backslash.
  return StmtCall(hstmt, {.name = "SQLBindCol", .category = C::Result, .line = "\\"},
                  [&](StmtRecord& s) { return BindCol(s, icol, fCType, rgbValue, cbValueMax, pcbValue); });
}

// ODBC lets a second thread cancel a statement that is still inside another call, so this goes
// through CancelCall and not through the StmtCall frame an executing statement is in.
SQLRETURN SQL_API SQLCancel(SQLHSTMT hstmt) {
  return CancelCall(hstmt, {"SQLCancel", C::None}, [&](StmtRecord& s) { return Cancel(s); });
}

// A descriptor has two ways out: texts go to rgbDesc with their length in pcbDesc, numbers go to
// pfDesc. ColAttributes picks by fDescType, so both sets of pointers are handed on.
SQLRETURN SQL_API SQLColAttributes(SQLHSTMT hstmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, SQLPOINTER rgbDesc,
                                   SQLSMALLINT cbDescMax, SQLSMALLINT* pcbDesc, SQLLEN* pfDesc) {
  return StmtCall(hstmt, {.name = "SQLColAttributes", .category = C::Api, .line = "\r\n{SQLColAttributes, "},
                  [&](StmtRecord& s) { return ColAttributes(s, icol, fDescType, rgbDesc, cbDescMax, pcbDesc, pfDesc); });
}

// Each text travels with its own length, which ODBC allows to be SQL_NTS for a terminated string.
// The lengths are passed on as they came, so Connect has to resolve them.
SQLRETURN SQL_API SQLConnect(SQLHDBC hdbc, SQLCHAR* szDSN, SQLSMALLINT cbDSN, SQLCHAR* szUID, SQLSMALLINT cbUID,
                             SQLCHAR* szAuthStr, SQLSMALLINT cbAuthStr) {
  return DbcCall(hdbc, {"SQLConnect", C::Connect},
                 [&](DbcRecord& d) { return Connect(d, szDSN, cbDSN, szUID, cbUID, szAuthStr, cbAuthStr); });
}

// The name buffer goes down as pointer, size and length pointer. The wide counterpart calls the
// same function name with a TextOut in their place, so a change to DescribeCol touches two forms
// of call.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT hstmt, SQLUSMALLINT icol, SQLCHAR* szColName, SQLSMALLINT cbColNameMax,
                                 SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef,
                                 SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable) {
  return StmtCall(hstmt, {"SQLDescribeCol", C::Api}, [&](StmtRecord& s) {
    return DescribeCol(s, icol, szColName, cbColNameMax, pcbColName, pfSqlType, pcbColDef, pibScale, pfNullable);
  });
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC hdbc) {
  return DbcCall(hdbc, {"SQLDisconnect", C::Connect}, [&](DbcRecord& d) { return Disconnect(d); });
}

SQLRETURN SQL_API SQLError(SQLHENV henv, SQLHDBC hdbc, SQLHSTMT hstmt, SQLCHAR* szSqlState, SQLINTEGER* pfNativeError,
                           SQLCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg) {
  // The handles are the record addresses themselves, so a cast is enough. A null handle stays null
  // through static_cast, and nothing is dereferenced here: ODBC clients pass null for the levels
  // they are not asking about.
  auto* env = static_cast<EnvRecord*>(henv);
  auto* dbc = static_cast<DbcRecord*>(hdbc);
  auto* stmt = static_cast<StmtRecord*>(hstmt);
  // Reading an error must not disturb the errors being read, so this has its own frame, which is
  // given all three records because the one asked about can be at any level.
  return DiagnosticCall(env, dbc, stmt, {"SQLError", C::None}, [&] {
    return Error(env, dbc, stmt, szSqlState, pfNativeError, szErrorMsg, cbErrorMsgMax, pcbErrorMsg);
  });
}

// Text and execution arrive in one call, under the ordinary statement frame; SQLPrepare, which
// takes the same text arguments, goes through PrepareCall instead.
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT hstmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr) {
  return StmtCall(hstmt, {"SQLExecDirect", C::None}, [&](StmtRecord& s) { return ExecDirect(s, szSqlStr, cbSqlStr); });
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT hstmt) {
  return StmtCall(hstmt, {"SQLExecute", C::None}, [&](StmtRecord& s) { return Execute(s); });
}

// The trace line is a lone asterisk, the same one SQLExtendedFetch uses, so a long run of fetches
// adds little text to the trace.
SQLRETURN SQL_API SQLFetch(SQLHSTMT hstmt) {
  return StmtCall(hstmt, {.name = "SQLFetch", .category = C::Result, .line = "*"}, [&](StmtRecord& s) { return Fetch(s); });
}

// FreeConnect ends the record the frame was entered with, which is why this goes through
// DbcFreeCall while the other connection calls use DbcCall. SQLFreeHandle takes the same route for
// a connection.
SQLRETURN SQL_API SQLFreeConnect(SQLHDBC hdbc) {
  return DbcFreeCall(hdbc, {"SQLFreeConnect", C::Connect}, [&](DbcRecord& d) { return FreeConnect(d); });
}

SQLRETURN SQL_API SQLFreeEnv(SQLHENV henv) {
  return EnvCall(henv, {"SQLFreeEnv", C::Connect}, [&](EnvRecord& e) { return FreeEnv(e); });
}

// With SQL_DROP the handle is finished after this call; the other ODBC options leave it usable.
// SQLFreeHandle reaches the same FreeStmt with SQL_DROP fixed.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT hstmt, SQLUSMALLINT fOption) {
  return StmtCall(hstmt, {"SQLFreeStmt", C::None}, [&](StmtRecord& s) { return FreeStmt(s, fOption); });
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT hstmt, SQLSMALLINT* pccol) {
  return StmtCall(hstmt, {"SQLNumResultCols", C::Api}, [&](StmtRecord& s) { return NumResultCols(s, pccol); });
}

// Uses PrepareCall, not StmtCall, as SQLPrepareW does; the two entry points have to stay on the
// same frame to behave alike.
SQLRETURN SQL_API SQLPrepare(SQLHSTMT hstmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr) {
  return PrepareCall(hstmt, {"SQLPrepare", C::None}, [&](StmtRecord& s) { return Prepare(s, szSqlStr, cbSqlStr); });
}

// The trace text spells the call SQLNumRowCount while .name holds SQLRowCount. They are separate
// strings, so changing one leaves the other as it is.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT hstmt, SQLLEN* pcrow) {
  return StmtCall(hstmt, {.name = "SQLRowCount", .category = C::Api, .line = "\r\n{SQLNumRowCount "}, [&](StmtRecord& s) { return RowCount(s, pcrow); });
}

// The four names are search arguments, each followed by its own length. Swapping a pair would
// still compile, since the pairs have identical types, so the order has to be checked by eye
// against Columns.
SQLRETURN SQL_API SQLColumns(SQLHSTMT hstmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier,
                             SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner, SQLCHAR* szTableName,
                             SQLSMALLINT cbTableName, SQLCHAR* szColumnName, SQLSMALLINT cbColumnName) {
  return StmtCall(hstmt, {.name = "SQLColumns", .category = C::Catalog, .line = "\r\n{SQLColumns: "}, [&](StmtRecord& s) {
    return Columns(s, szTableQualifier, cbTableQualifier, szTableOwner, cbTableOwner, szTableName, cbTableName,
                   szColumnName, cbColumnName);
  });
}

// szConnStrOut receives the completed connection string, with its length in pcbConnStrOut.
// fDriverCompletion comes last here and in DriverConnect, after the output triple.
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                                   SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                                   SQLUSMALLINT fDriverCompletion) {
  return DbcCall(hdbc, {"SQLDriverConnect", C::Connect}, [&](DbcRecord& d) {
    return DriverConnect(d, hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut,
                         fDriverCompletion);
  });
}

// The ODBC 2 call has no buffer size, so nothing below can check pvParam: the client must supply
// room for whatever type fOption yields.
SQLRETURN SQL_API SQLGetConnectOption(SQLHDBC hdbc, SQLUSMALLINT fOption, SQLPOINTER pvParam) {
  return DbcCall(hdbc, {"SQLGetConnectOption", C::GetOption},
                 [&](DbcRecord& d) { return GetConnectOption(d, fOption, pvParam); });
}

// Unlike SQLBindCol, the buffer is filled during this call and is not kept for later fetches; the
// argument list is otherwise the same.
SQLRETURN SQL_API SQLGetData(SQLHSTMT hstmt, SQLUSMALLINT icol, SQLSMALLINT fCType, SQLPOINTER rgbValue,
                             SQLLEN cbValueMax, SQLLEN* pcbValue) {
  return StmtCall(hstmt, {.name = "SQLGetData", .category = C::GetData, .line = "\r\n{SQLGetData, "},
                  [&](StmtRecord& s) { return GetData(s, icol, fCType, rgbValue, cbValueMax, pcbValue); });
}

// No text unit is given here, whereas SQLGetInfoW ends its call to the same GetInfo with
// Unit::WideBytes; texts from this entry point are narrow.
SQLRETURN SQL_API SQLGetInfo(SQLHDBC hdbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
                             SQLSMALLINT* pcbInfoValue) {
  return DbcCall(hdbc, {"SQLGetInfo", C::None},
                 [&](DbcRecord& d) { return GetInfo(d, fInfoType, rgbInfoValue, cbInfoValueMax, pcbInfoValue); });
}

SQLRETURN SQL_API SQLGetStmtOption(SQLHSTMT hstmt, SQLUSMALLINT fOption, SQLPOINTER pvParam) {
  return StmtCall(hstmt, {"SQLGetStmtOption", C::GetOption},
                  [&](StmtRecord& s) { return GetStmtOption(s, fOption, pvParam); });
}

// The answer is a result set on the statement, read with the ordinary fetch calls, which is why
// only the type filter is passed.
SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT hstmt, SQLSMALLINT fSqlType) {
  return StmtCall(hstmt, {"SQLGetTypeInfo", C::Api}, [&](StmtRecord& s) { return GetTypeInfo(s, fSqlType); });
}

SQLRETURN SQL_API SQLSetConnectOption(SQLHDBC hdbc, SQLUSMALLINT fOption, SQLULEN vParam) {
  // The third entry member is true on the calls that set an option or attribute and left out on
  // those that get one; a new setter should follow suit.
  return DbcCall(hdbc, {"SQLSetConnectOption", C::SetOption, true},
                 [&](DbcRecord& d) { return SetConnectOption(d, fOption, vParam); });
}

// vParam is an integer wide enough to hold a pointer, so one argument serves both numeric options
// and those that ODBC passes by address.
SQLRETURN SQL_API SQLSetStmtOption(SQLHSTMT hstmt, SQLUSMALLINT fOption, SQLULEN vParam) {
  return StmtCall(hstmt, {"SQLSetStmtOption", C::SetOption, true},
                  [&](StmtRecord& s) { return SetStmtOption(s, fOption, vParam); });
}

// fColType comes before the names, and fScope and fNullable after them; being the same integer
// type, they can be exchanged without a compile error.
SQLRETURN SQL_API SQLSpecialColumns(SQLHSTMT hstmt, SQLUSMALLINT fColType, SQLCHAR* szTableQualifier,
                                    SQLSMALLINT cbTableQualifier, SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner,
                                    SQLCHAR* szTableName, SQLSMALLINT cbTableName, SQLUSMALLINT fScope,
                                    SQLUSMALLINT fNullable) {
  return StmtCall(hstmt, {.name = "SQLSpecialColumns", .category = C::Catalog, .line = "\r\n{SQLSpecialColumns: "}, [&](StmtRecord& s) {
    return SpecialColumns(s, fColType, szTableQualifier, cbTableQualifier, szTableOwner, cbTableOwner, szTableName,
                          cbTableName, fScope, fNullable);
  });
}

SQLRETURN SQL_API SQLStatistics(SQLHSTMT hstmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier,
                                SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner, SQLCHAR* szTableName,
                                SQLSMALLINT cbTableName, SQLUSMALLINT fUnique, SQLUSMALLINT fAccuracy) {
  return StmtCall(hstmt, {.name = "SQLStatistics", .category = C::Catalog, .line = "\r\n{SQLStatistics: "}, [&](StmtRecord& s) {
    return Statistics(s, szTableQualifier, cbTableQualifier, szTableOwner, cbTableOwner, szTableName, cbTableName,
                      fUnique, fAccuracy);
  });
}

// The fourth text is a list of table types in ODBC, not a name pattern like the others, but it
// travels as the same pointer and length pair.
SQLRETURN SQL_API SQLTables(SQLHSTMT hstmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier,
                            SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner, SQLCHAR* szTableName,
                            SQLSMALLINT cbTableName, SQLCHAR* szTableType, SQLSMALLINT cbTableType) {
  return StmtCall(hstmt, {.name = "SQLTables", .category = C::Catalog, .line = "\r\n{SQLTables: "}, [&](StmtRecord& s) {
    return Tables(s, szTableQualifier, cbTableQualifier, szTableOwner, cbTableOwner, szTableName, cbTableName,
                  szTableType, cbTableType);
  });
}

// The row count and row status come back through arguments, and rgfRowStatus needs one element for
// each row of the rowset. SQLFetchScroll has no such arguments.
SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT hstmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow,
                                   SQLUSMALLINT* rgfRowStatus) {
  return StmtCall(hstmt, {.name = "SQLExtendedFetch", .category = C::Result, .line = "*"},
                  [&](StmtRecord& s) { return ExtendedFetch(s, fFetchType, irow, pcrow, rgfRowStatus); });
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT hstmt) {
  return StmtCall(hstmt, {"SQLMoreResults", C::Api}, [&](StmtRecord& s) { return MoreResults(s); });
}

SQLRETURN SQL_API SQLNumParams(SQLHSTMT hstmt, SQLSMALLINT* pcpar) {
  return StmtCall(hstmt, {"SQLNumParams", C::BindParam}, [&](StmtRecord& s) { return NumParams(s, pcpar); });
}

// In ODBC rgbValue and pcbValue are read when the statement executes, not now, so the client must
// keep both alive until then.
SQLRETURN SQL_API SQLBindParameter(SQLHSTMT hstmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType, SQLSMALLINT fCType,
                                   SQLSMALLINT fSqlType, SQLULEN cbColDef, SQLSMALLINT ibScale, SQLPOINTER rgbValue,
                                   SQLLEN cbValueMax, SQLLEN* pcbValue) {
  return StmtCall(hstmt, {"SQLBindParameter", C::None}, [&](StmtRecord& s) {
    return BindParameter(s, ipar, fParamType, fCType, fSqlType, cbColDef, ibScale, rgbValue, cbValueMax, pcbValue);
  });
}

// Neither handle is looked at: only fType reaches Transact, and GuardedCall takes no record.
// SQLEndTran differs in entering the frame of the handle it is given.
SQLRETURN SQL_API SQLTransact(SQLHENV henv, SQLHDBC hdbc, SQLUSMALLINT fType) {
  return GuardedCall({"SQLTransact", C::Api}, [&] { return Transact(fType); });
}

}  // extern "C"
