// SQLPrepare: parsing and planning a statement.
#pragma once

#include "driver/handles.h"

namespace corvant {

SQLRETURN Prepare(StmtRecord& stmt, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStr);

}  // namespace corvant
