// SQLConnect and SQLDriverConnect: the arguments checked and turned into text, the connect
// itself done by the connection layer, the out string copied to the caller.
#include "driver/connect_calls.h"

#include <string>
#include <string_view>

#include "connect/internal_connect.h"
#include "conversion/client_string.h"
#include "driver/call_frame.h"
#include "diag/error.h"

namespace corvant {
namespace {

bool ValidLength(SQLSMALLINT length) { return length >= 0 || length == SQL_NTS; }

// The text of an argument: up to its NUL for SQL_NTS, else its length (cut at a NUL
// inside it). A null pointer is empty. Blanks are kept: they may belong to a password.
std::string_view ArgumentText(const SQLCHAR* text, SQLSMALLINT length) { return ClientStringToNul(text, length); }

// The connection options a connect sets, whatever its outcome.
void ResetConnectOptions(DbcRecord& dbc) {
  dbc.updatePermission = 0;
  dbc.manualCommit = 0;
  dbc.isolation = 1;
}

}  // namespace

SQLRETURN Connect(DbcRecord& dbc, SQLCHAR* szDSN, SQLSMALLINT cbDSN, SQLCHAR* szUID, SQLSMALLINT cbUID,
                  SQLCHAR* szAuthStr, SQLSMALLINT cbAuthStr) {
  ResetConnectOptions(dbc);
  if (szDSN == nullptr) return PostError(dbc, DiagCode::NullPointer);
  if (!ValidLength(cbDSN) || !ValidLength(cbUID) || !ValidLength(cbAuthStr)) {
    return PostError(dbc, DiagCode::InvalidStringOrBufferLength);
  }
  ConnectWithDsn(dbc.connection, ArgumentText(szDSN, cbDSN), ArgumentText(szUID, cbUID),
                 ArgumentText(szAuthStr, cbAuthStr));
  return SQL_SUCCESS;
}

SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                        SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                        SQLUSMALLINT fDriverCompletion) {
  return DriverConnect(dbc, hwnd, szConnStrIn, cbConnStrIn, TextOut::Narrow(szConnStrOut, cbConnStrOutMax, pcbConnStrOut),
                       fDriverCompletion);
}

SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                        const TextOut& connStrOut, SQLUSMALLINT fDriverCompletion) {
  ResetConnectOptions(dbc);
  if (!ValidLength(cbConnStrIn)) return PostError(dbc, DiagCode::InvalidStringOrBufferLength);
  DriverConnectResult result =
      corvant::DriverConnect(dbc.connection, ArgumentText(szConnStrIn, cbConnStrIn), fDriverCompletion, SystemSettings(),
                             hwnd);
  if (!result.connected) return SQL_NO_DATA_FOUND;
  // A truncated out string still connected.
  connStrOut.Copy(result.outString);
  return SQL_SUCCESS;
}

}  // namespace corvant
