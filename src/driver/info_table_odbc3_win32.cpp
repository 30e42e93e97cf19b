// The Windows DLL is the ODBC 2 driver of its export table: SQLGetInfo answers from the
// ODBC 2 table alone.
#include "driver/info_table.h"

namespace corvant {

std::span<const InfoRow> Odbc3InfoTable() { return {}; }

}  // namespace corvant
