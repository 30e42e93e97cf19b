// A parameter binding made by SQLBindParameter.
#pragma once

#include "driver/odbc_api.h"

namespace corvant {

struct BoundParameter {
  SQLUSMALLINT number = 0;      // 1-based marker number
  SQLSMALLINT paramType = 0;    // SQL_PARAM_INPUT, ...
  SQLSMALLINT cType = 0;        // the client's C type
  SQLSMALLINT sqlType = 0;      // the SQL type given
  SQLULEN columnSize = 0;
  SQLSMALLINT scale = 0;
  SQLPOINTER value = nullptr;
  SQLLEN bufferLength = 0;
  SQLLEN* indicator = nullptr;
};

}  // namespace corvant
