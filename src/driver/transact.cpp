#include "driver/transact.h"

namespace corvant {

// Clients that switch autocommit off commit, roll back and close through SQLTransact;
// with nothing ever written, every completion type succeeds.
SQLRETURN Transact(SQLUSMALLINT) { return SQL_SUCCESS; }

}  // namespace corvant
