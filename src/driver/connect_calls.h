// SQLConnect and SQLDriverConnect: gathering the settings of a connection and connecting.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN Connect(DbcRecord& dbc, SQLCHAR* szDSN, SQLSMALLINT cbDSN, SQLCHAR* szUID, SQLSMALLINT cbUID,
                  SQLCHAR* szAuthStr, SQLSMALLINT cbAuthStr);
SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                        SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                        SQLUSMALLINT fDriverCompletion);

}  // namespace corvant
