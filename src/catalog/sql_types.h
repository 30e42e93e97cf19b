// The SQL type codes (ODBC 2's values) of every value the engine handles: the catalog's
// stored columns, literals, expression results and result rows. The ODBC headers' SQL_*
// names give the same numbers to the interface side.
#pragma once

#include <cstdint>

namespace corvant {

// Types of stored columns, and how each is kept in a record.
inline constexpr std::int16_t kSqlTinyInt = -6;       // one byte
inline constexpr std::int16_t kSqlBinary = -2;        // raw bytes
inline constexpr std::int16_t kSqlLongVarChar = -1;   // 32-bit offset into the table's memo file
inline constexpr std::int16_t kSqlChar = 1;           // one character
inline constexpr std::int16_t kSqlInteger = 4;        // 32-bit integer
inline constexpr std::int16_t kSqlSmallInt = 5;       // 16-bit integer
inline constexpr std::int16_t kSqlDouble = 8;         // IEEE 754 double
inline constexpr std::int16_t kSqlDate = 9;           // u16 day number, 1 = 1970-01-01, 0 = no date
inline constexpr std::int16_t kSqlTime = 10;          // u32 seconds since midnight
inline constexpr std::int16_t kSqlTimestamp = 11;     // double, OLE Automation date
inline constexpr std::int16_t kSqlVarChar = 12;       // NUL-terminated text in the field

// Types that only parameters and computed values take.
inline constexpr std::int16_t kSqlBit = -7;
inline constexpr std::int16_t kSqlNumeric = 2;
inline constexpr std::int16_t kSqlDecimal = 3;
inline constexpr std::int16_t kSqlFloat = 6;
inline constexpr std::int16_t kSqlReal = 7;

}  // namespace corvant
