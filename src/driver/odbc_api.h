// The ODBC headers of the platform: unixODBC's on Linux, the SDK's (after windows.h) under mingw.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
