// SQLConnect and SQLDriverConnect: gathering the settings of a connection and connecting.
#pragma once

#include "driver/handles.h"
#include "driver/text_out.h"

namespace corvant {

SQLRETURN Connect(DbcRecord& dbc, SQLCHAR* szDSN, SQLSMALLINT cbDSN, SQLCHAR* szUID, SQLSMALLINT cbUID,
                  SQLCHAR* szAuthStr, SQLSMALLINT cbAuthStr);
SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                        SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                        SQLUSMALLINT fDriverCompletion);
// The out string goes to a narrow or a wide buffer.
SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                        const TextOut& connStrOut, SQLUSMALLINT fDriverCompletion);

}  // namespace corvant
