// The ODBC headers with the codes the converters use. ODBC 3 codes arrive from ODBC 3
// applications through the Driver Manager even though the driver speaks ODBC 2; the fallbacks
// keep them defined whatever ODBCVER the build chooses.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#ifndef SQL_C_SBIGINT
#define SQL_C_SBIGINT (-25)
#endif
#ifndef SQL_C_UBIGINT
#define SQL_C_UBIGINT (-27)
#endif
#ifndef SQL_C_NUMERIC
#define SQL_C_NUMERIC 2
#endif
#ifndef SQL_C_TYPE_DATE
#define SQL_C_TYPE_DATE 91
#define SQL_C_TYPE_TIME 92
#define SQL_C_TYPE_TIMESTAMP 93
#endif
#ifndef SQL_MAX_NUMERIC_LEN
#define SQL_MAX_NUMERIC_LEN 16
#endif
