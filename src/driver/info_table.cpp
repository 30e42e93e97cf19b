// SQLGetInfo's answers: a read-only, single-transaction data source with keyset-driven and
// static scrolling. Types not listed (3, 4, 5, 76 and 115 and above but 65003) are not supported.
#include "driver/info_table.h"

#include <algorithm>
#include <array>

namespace corvant {
namespace {

// type, kind, text, number, name traced with the API category
constexpr std::array<InfoRow, 112> kInfoRows = {{
    {0, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_ACTIVE_CONNECTIONS
    {1, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_ACTIVE_STATEMENTS
    {2, InfoKind::DataSourceName, nullptr, 0, nullptr},  // SQL_DATA_SOURCE_NAME
    {6, InfoKind::DriverName, nullptr, 0, nullptr},  // SQL_DRIVER_NAME
    {7, InfoKind::DriverVersion, nullptr, 0, nullptr},  // SQL_DRIVER_VER
    {8, InfoKind::Number32, nullptr, 191, "SQL_FETCH_DIRECTION "},  // SQL_FETCH_DIRECTION
    {9, InfoKind::Number16, nullptr, 1, " SQL_ODBC_API_CONFORMANCE "},  // SQL_ODBC_API_CONFORMANCE
    {10, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_ODBC_VER
    {11, InfoKind::Text, "Y", 0, nullptr},  // SQL_ROW_UPDATES
    {12, InfoKind::Number16, nullptr, 0, " SQL_ODBC_SAG_CLI_CONFORMANCE "},  // SQL_ODBC_SAG_CLI_CONFORMANCE
    {13, InfoKind::Text, "\\.", 0, nullptr},  // SQL_SERVER_NAME
    {14, InfoKind::Text, "", 0, nullptr},  // SQL_SEARCH_PATTERN_ESCAPE
    {15, InfoKind::Number16, nullptr, 1, " SQL_ODBC_SQL_CONFORMANCE "},  // SQL_ODBC_SQL_CONFORMANCE
    {16, InfoKind::Text, "Dunmore", 0, nullptr},  // SQL_DATABASE_NAME
    {17, InfoKind::Text, "Dunmore", 0, nullptr},  // SQL_DBMS_NAME
    {18, InfoKind::Text, "01.00.0000 Vorn Dunmore", 0, nullptr},  // SQL_DBMS_VER
    {19, InfoKind::Text, "Y", 0, nullptr},  // SQL_ACCESSIBLE_TABLES
    {20, InfoKind::Text, "Y", 0, nullptr},  // SQL_ACCESSIBLE_PROCEDURES
    {21, InfoKind::Text, "N", 0, nullptr},  // SQL_PROCEDURES
    {22, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_CONCAT_NULL_BEHAVIOR
    {23, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_CURSOR_COMMIT_BEHAVIOR
    {24, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_CURSOR_ROLLBACK_BEHAVIOR
    {25, InfoKind::Text, "Y", 0, nullptr},  // SQL_DATA_SOURCE_READ_ONLY
    {26, InfoKind::Number32, nullptr, 2, nullptr},  // SQL_DEFAULT_TXN_ISOLATION
    {27, InfoKind::Text, "N", 0, nullptr},  // SQL_EXPRESSIONS_IN_ORDERBY
    {28, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_IDENTIFIER_CASE
    {29, InfoKind::Text, "'", 0, nullptr},  // SQL_IDENTIFIER_QUOTE_CHAR
    {30, InfoKind::Number16, nullptr, 26, nullptr},  // SQL_MAX_COLUMN_NAME_LEN
    {31, InfoKind::Number16, nullptr, 64, nullptr},  // SQL_MAX_CURSOR_NAME_LEN
    {32, InfoKind::Number16, nullptr, 26, nullptr},  // SQL_MAX_OWNER_NAME_LEN
    {33, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_PROCEDURE_NAME_LEN
    {34, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_QUALIFIER_NAME_LEN
    {35, InfoKind::Number16, nullptr, 58, nullptr},  // SQL_MAX_TABLE_NAME_LEN
    {36, InfoKind::Text, "N", 0, nullptr},  // SQL_MULT_RESULT_SETS
    {37, InfoKind::Text, "Y", 0, nullptr},  // SQL_MULTIPLE_ACTIVE_TXN
    {38, InfoKind::Text, "Y", 0, nullptr},  // SQL_OUTER_JOINS
    {39, InfoKind::Text, "", 0, nullptr},  // SQL_OWNER_TERM
    {40, InfoKind::Text, "", 0, nullptr},  // SQL_PROCEDURE_TERM
    {41, InfoKind::Text, "\\", 0, nullptr},  // SQL_QUALIFIER_NAME_SEPARATOR
    {42, InfoKind::Text, "directory", 0, nullptr},  // SQL_QUALIFIER_TERM
    {43, InfoKind::Number32, nullptr, 0, "SQL_SCROLL_CONCURRENCY "},  // SQL_SCROLL_CONCURRENCY
    {44, InfoKind::Number32, nullptr, 19, "SQL_SCROLL_OPTIONS "},  // SQL_SCROLL_OPTIONS
    {45, InfoKind::Text, "file", 0, nullptr},  // SQL_TABLE_TERM
    {46, InfoKind::Number16, nullptr, 2, nullptr},  // SQL_TXN_CAPABLE
    {47, InfoKind::Text, "", 0, nullptr},  // SQL_USER_NAME
    {48, InfoKind::Number32, nullptr, 1, nullptr},  // SQL_CONVERT_FUNCTIONS
    {49, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_NUMERIC_FUNCTIONS
    {50, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_STRING_FUNCTIONS
    {51, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_SYSTEM_FUNCTIONS
    {52, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_TIMEDATE_FUNCTIONS
    {53, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_BIGINT
    {54, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_BINARY
    {55, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_BIT
    {56, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_CHAR
    {57, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_DATE
    {58, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_DECIMAL
    {59, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_DOUBLE
    {60, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_FLOAT
    {61, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_INTEGER
    {62, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_LONGVARCHAR
    {63, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_NUMERIC
    {64, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_REAL
    {65, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_SMALLINT
    {66, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_TIME
    {67, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_TIMESTAMP
    {68, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_TINYINT
    {69, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_VARBINARY
    {70, InfoKind::Number32, nullptr, 8639, nullptr},  // SQL_CONVERT_VARCHAR
    {71, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_CONVERT_LONGVARBINARY
    {72, InfoKind::Number32, nullptr, 2, "SQL_TXN_ISOLATION_OPTION "},  // SQL_TXN_ISOLATION_OPTION
    {73, InfoKind::Text, "", 0, nullptr},  // SQL_ODBC_SQL_OPT_IEF
    {74, InfoKind::Number16, nullptr, 2, nullptr},  // SQL_CORRELATION_NAME
    {75, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_NON_NULLABLE_COLUMNS
    {77, InfoKind::DriverOdbcVersion, nullptr, 0, nullptr},  // SQL_DRIVER_ODBC_VER
    {78, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_LOCK_TYPES
    {79, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_POS_OPERATIONS
    {80, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_POSITIONED_STATEMENTS
    {81, InfoKind::Number32, nullptr, 11, nullptr},  // SQL_GETDATA_EXTENSIONS
    {82, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_BOOKMARK_PERSISTENCE
    {83, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_STATIC_SENSITIVITY
    {84, InfoKind::FileUsage, nullptr, 0, nullptr},  // SQL_FILE_USAGE
    {85, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_NULL_COLLATION
    {86, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_ALTER_TABLE
    {87, InfoKind::Text, "N", 0, nullptr},  // SQL_COLUMN_ALIAS
    {88, InfoKind::Number16, nullptr, 2, nullptr},  // SQL_GROUP_BY
    {89, InfoKind::Text, "", 0, nullptr},  // SQL_KEYWORDS
    {90, InfoKind::Text, "N", 0, nullptr},  // SQL_ORDER_BY_COLUMNS_IN_SELECT
    {91, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_OWNER_USAGE
    {92, InfoKind::Number32, nullptr, 1, nullptr},  // SQL_QUALIFIER_USAGE
    {93, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_QUOTED_IDENTIFIER_CASE
    {94, InfoKind::Text, "", 0, nullptr},  // SQL_SPECIAL_CHARACTERS
    {95, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_SUBQUERIES
    {96, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_UNION
    {97, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_COLUMNS_IN_GROUP_BY
    {98, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_COLUMNS_IN_INDEX
    {99, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_COLUMNS_IN_ORDER_BY
    {100, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_COLUMNS_IN_SELECT
    {101, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_COLUMNS_IN_TABLE
    {102, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_INDEX_SIZE
    {103, InfoKind::Text, "Y", 0, nullptr},  // SQL_MAX_ROW_SIZE_INCLUDES_LONG
    {104, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_ROW_SIZE
    {105, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_STATEMENT_LEN
    {106, InfoKind::Number16, nullptr, 0, nullptr},  // SQL_MAX_TABLES_IN_SELECT
    {107, InfoKind::Number16, nullptr, 32, nullptr},  // SQL_MAX_USER_NAME_LEN
    {108, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_CHAR_LITERAL_LEN
    {109, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_TIMEDATE_ADD_INTERVALS
    {110, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_TIMEDATE_DIFF_INTERVALS
    {111, InfoKind::Text, "N", 0, nullptr},  // SQL_NEED_LONG_DATA_LEN
    {112, InfoKind::Number32, nullptr, 0, nullptr},  // SQL_MAX_BINARY_LITERAL_LEN
    {113, InfoKind::Text, "N", 0, nullptr},  // SQL_LIKE_ESCAPE_CLAUSE
    {114, InfoKind::Number16, nullptr, 1, nullptr},  // SQL_QUALIFIER_LOCATION
    {65003, InfoKind::Number32, nullptr, 25, nullptr},  // SQL_OJ_CAPABILITIES
}};

// FindIn searches by halving, so a row put in the wrong place must stop the build rather than make
// lookups miss. Equal neighbours still pass this check; of two rows with one type, the search
// would return the first and the second would stay unread. The array size has to be raised with
// each added row: too many rows do not compile, and too few leave zeroed rows of type 0 after
// 65003, which break the order and fail here as well.
static_assert(std::is_sorted(kInfoRows.begin(), kInfoRows.end(),
                             [](const InfoRow& a, const InfoRow& b) { return a.type < b.type; }));

}  // namespace

// The span views the constant array itself, without a copy, so its rows stay valid for the whole
// run and cannot be changed. It holds the base table alone: a caller that walks it sees the
// DriverOdbcVersion row for type 77 even where FindInfoRow would return the ODBC 3 row.
std::span<const InfoRow> InfoTable() { return kInfoRows; }

namespace {

// Looks one type up in one table, and serves both tables of FindInfoRow. The rows must be in
// ascending type order. The pointer returned leads into the array behind the span, so it lives as
// long as that array does. An empty span, as the Windows Odbc3InfoTable gives, has its begin equal
// to its end and yields null at once.
const InfoRow* FindIn(std::span<const InfoRow> rows, SQLUSMALLINT type) {
  // Finds the first row whose type is not below the wanted one, which need not be an exact match:
  // in kInfoRows type 76 stops at the row of 77, and type 65535 runs to the end. The comparison
  // takes the row first and the bare number second, because lower_bound calls it with the element
  // before the value.
  auto it = std::lower_bound(rows.begin(), rows.end(), type,
                             [](const InfoRow& row, SQLUSMALLINT t) { return row.type < t; });
  // The end test has to come first, since the end iterator must not be dereferenced. The second
  // test turns away the next higher row, so type 76, which stopped at 77, gives null. &*it makes a
  // plain pointer from the iterator, whose own type depends on the library.
  return it != rows.end() && it->type == type ? &*it : nullptr;
}

}  // namespace

// Null means that neither table lists the type, and GetInfo turns that into its "type not
// supported" trace and a posted error. Otherwise the result points at a row of one of the two
// constant tables, so the caller neither frees it nor has to copy it.
const InfoRow* FindInfoRow(SQLUSMALLINT type) {
  // Asking this table first lets one of its rows replace a base row of the same type. Type 77 is
  // in both: on Linux the row here answers the fixed text "03.00", while on Windows the table is
  // empty and the base row leads GetInfo to work out "2.00" from the driver version. In the
  // opposite order the base row would hide the ODBC 3 one.
  if (const InfoRow* row = FindIn(Odbc3InfoTable(), type)) return row;
  // Types that only the base table has, such as 17, are answered here on both platforms. Type 115
  // gets this far on Windows alone and finds nothing, whereas 65003 is found here in both builds
  // and carries the same number, 25, as the Linux row of 115.
  return FindIn(kInfoRows, type);
}

}  // namespace corvant
