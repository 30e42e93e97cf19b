// SQLGetInfo: the driver's and the data source's capabilities.
#pragma once

#include "driver/handles.h"
#include "driver/text_out.h"

namespace corvant {

// textUnit: how a text answer is written (SQLGetInfoW: UTF-16, lengths in bytes).
SQLRETURN GetInfo(DbcRecord& dbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
                  SQLSMALLINT* pcbInfoValue, TextOut::Unit textUnit = TextOut::Unit::Bytes);

}  // namespace corvant
