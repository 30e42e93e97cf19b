// A column binding made by SQLBindCol: where fetched values of one result column go.
#pragma once

#include <cstdint>

#include "conversion/to_client_routine.h"
#include "driver/odbc_api.h"

namespace corvant {

struct BoundColumn {
  SQLUSMALLINT column = 0;      // 1-based result column, 0 = bookmark
  SQLSMALLINT cType = 0;        // the client's C type
  SQLPOINTER target = nullptr;  // the client's buffer
  SQLLEN bufferLength = 0;      // its size in bytes
  SQLLEN* indicator = nullptr;  // length or SQL_NULL_DATA out
  ToClientChoice conversion;    // chosen at the first transfer
};

// One entry of the rowset's status array (SQLExtendedFetch).
struct RowStatusEntry {
  SQLUSMALLINT status = 0;
};

}  // namespace corvant
