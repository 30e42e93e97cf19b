// The ODBC headers of the platform: unixODBC's on Linux, the SDK's (after windows.h) under mingw.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace corvant {

// The Linux library is a native ODBC 3 driver: beside the ODBC 2 functions it has the
// ODBC 3 and wide entry points, query timeouts and data at execution. The Windows DLL is
// the ODBC 2 driver of its export table and keeps the ODBC 2 behaviour throughout.
#if defined(_WIN32)
inline constexpr bool kOdbc3Driver = false;
#else
inline constexpr bool kOdbc3Driver = true;
#endif

}  // namespace corvant
