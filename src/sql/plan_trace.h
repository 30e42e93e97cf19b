// The plan trace: one line per table of the final table order, written at the end of
// preparation under the Execute trace category.
#pragma once

#include <string>

#include "sql/prepared_statement.h"

namespace corvant {

// "\r\nTable 0001 INVOICE_ITEM, join table 0000" and the like, every table's line.
std::string PlanTraceText(const PreparedStatement& stmt);

}  // namespace corvant
