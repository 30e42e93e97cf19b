// The SQLGetInfo answers of the ODBC 3 driver (the Linux library) beyond the ODBC 2 table:
// the information types of ODBC 3 that clients ask for, and the ODBC version it conforms to.
#include <algorithm>
#include <array>

#include "driver/info_table.h"

namespace corvant {
namespace {

// SQL_STATIC_CURSOR_ATTRIBUTES1 and the keyset one: NEXT, ABSOLUTE, RELATIVE, BOOKMARK.
constexpr std::uint32_t kScrollingFetches = SQL_CA1_NEXT | SQL_CA1_ABSOLUTE | SQL_CA1_RELATIVE | SQL_CA1_BOOKMARK;
// The second attributes of every cursor: read-only, SQL_MAX_ROWS honoured, exact row counts.
constexpr std::uint32_t kCursorAttributes2 = SQL_CA2_READ_ONLY_CONCURRENCY | SQL_CA2_MAX_ROWS_SELECT | SQL_CA2_CRC_EXACT;

// type, kind, text, number, name traced with the API category
constexpr std::array<InfoRow, 26> kOdbc3Rows = {{
    {77, InfoKind::Text, "03.00", 0, nullptr},  // SQL_DRIVER_ODBC_VER
    {115, InfoKind::Number32, nullptr, 25, nullptr},  // SQL_OJ_CAPABILITIES (its ODBC 3 number)
    {116, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_ACTIVE_ENVIRONMENTS: no limit
    {118, InfoKind::Number32, nullptr, SQL_SC_SQL92_ENTRY, nullptr},  // SQL_SQL_CONFORMANCE
    {119, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_DATETIME_LITERALS: the escapes only
    {120, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_BATCH_ROW_COUNT
    {121, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_BATCH_SUPPORT
    {144, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_DYNAMIC_CURSOR_ATTRIBUTES1: none
    {145, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_DYNAMIC_CURSOR_ATTRIBUTES2
    {146, InfoKind::Number32, nullptr, SQL_CA1_NEXT, nullptr},  // SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1
    {147, InfoKind::Number32, nullptr, kCursorAttributes2, nullptr},  // SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2
    {150, InfoKind::Number32, nullptr, kScrollingFetches, nullptr},  // SQL_KEYSET_CURSOR_ATTRIBUTES1
    {151, InfoKind::Number32, nullptr, kCursorAttributes2, nullptr},  // SQL_KEYSET_CURSOR_ATTRIBUTES2
    {152, InfoKind::Number32, nullptr, SQL_OIC_CORE, nullptr},  // SQL_ODBC_INTERFACE_CONFORMANCE
    {153, InfoKind::Number32, nullptr, SQL_PARC_NO_BATCH, nullptr},  // SQL_PARAM_ARRAY_ROW_COUNTS
    {154, InfoKind::Number32, nullptr, SQL_PAS_NO_SELECT, nullptr},  // SQL_PARAM_ARRAY_SELECTS
    {167, InfoKind::Number32, nullptr, kScrollingFetches, nullptr},  // SQL_STATIC_CURSOR_ATTRIBUTES1
    {168, InfoKind::Number32, nullptr, kCursorAttributes2, nullptr},  // SQL_STATIC_CURSOR_ATTRIBUTES2
    {169, InfoKind::Number32, nullptr, SQL_AF_AVG | SQL_AF_COUNT | SQL_AF_MAX | SQL_AF_MIN | SQL_AF_SUM,
     nullptr},  // SQL_AGGREGATE_FUNCTIONS
    {10000, InfoKind::Text, "1995", 0, nullptr},  // SQL_XOPEN_CLI_YEAR
    {10001, InfoKind::Number32, nullptr, SQL_INSENSITIVE, nullptr},  // SQL_CURSOR_SENSITIVITY
    {10002, InfoKind::Text, "Y", 0, nullptr},  // SQL_DESCRIBE_PARAMETER
    {10003, InfoKind::Text, "Y", 0, nullptr},  // SQL_CATALOG_NAME
    {10005, InfoKind::Number16, nullptr, 58, nullptr},  // SQL_MAX_IDENTIFIER_LEN: a table name's
    {10021, InfoKind::Number32, nullptr, SQL_AM_NONE, nullptr},  // SQL_ASYNC_MODE
    {10022, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_ASYNC_CONCURRENT_STATEMENTS
}};

static_assert(std::is_sorted(kOdbc3Rows.begin(), kOdbc3Rows.end(),
                             [](const InfoRow& a, const InfoRow& b) { return a.type < b.type; }));

}  // namespace

std::span<const InfoRow> Odbc3InfoTable() { return kOdbc3Rows; }

}  // namespace corvant
