// SQLGetInfo: the driver's and the data source's capabilities.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN GetInfo(DbcRecord& dbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
                  SQLSMALLINT* pcbInfoValue);

}  // namespace corvant
