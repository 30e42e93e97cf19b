// The ODBC 3 attribute functions over the ODBC 2 options: SQLSetEnvAttr and SQLGetEnvAttr
// (the application's ODBC version), SQLSetConnectAttr and SQLGetConnectAttr, SQLSetStmtAttr
// and SQLGetStmtAttr. An attribute that is an ODBC 2 option is that option, the driver's
// private progress and cancel options included; the rest are the ODBC 3 rowset attributes
// and the attributes ODBC 3 adds with fixed answers.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN SetEnvAttr(EnvRecord& env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
SQLRETURN GetEnvAttr(EnvRecord& env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER bufferLength,
                     SQLINTEGER* stringLength);
SQLRETURN SetConnectAttr(DbcRecord& dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
SQLRETURN GetConnectAttr(DbcRecord& dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER bufferLength,
                         SQLINTEGER* stringLength);
SQLRETURN SetStmtAttr(StmtRecord& stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length);
SQLRETURN GetStmtAttr(StmtRecord& stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER bufferLength,
                      SQLINTEGER* stringLength);

}  // namespace corvant
