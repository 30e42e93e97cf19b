#include "driver/prepare.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN Prepare(StmtRecord& stmt, SQLCHAR*, SQLINTEGER) { return NotSupported(stmt); }

}  // namespace corvant
