#include "driver/execute.h"

#include "driver/not_supported.h"

namespace corvant {

SQLRETURN ExecDirect(StmtRecord& stmt, SQLCHAR*, SQLINTEGER) { return NotSupported(stmt); }
SQLRETURN Execute(StmtRecord& stmt) { return NotSupported(stmt); }
SQLRETURN Cancel(StmtRecord& stmt) { return NotSupported(stmt); }

}  // namespace corvant
