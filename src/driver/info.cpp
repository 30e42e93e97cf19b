#include "driver/info.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN GetInfo(DbcRecord& dbc, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*) { return NotSupported(dbc); }

}  // namespace corvant
