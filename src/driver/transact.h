// SQLTransact: the driver only reads, so there is never anything to commit or roll back.
#pragma once

#include "driver/odbc_api.h"

namespace corvant {

SQLRETURN Transact(SQLUSMALLINT fType);

}  // namespace corvant
