#include "driver/connect_calls.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN Connect(DbcRecord& dbc, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return NotSupported(dbc);
}
SQLRETURN DriverConnect(DbcRecord& dbc, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                        SQLUSMALLINT) {
  return NotSupported(dbc);
}

}  // namespace corvant
