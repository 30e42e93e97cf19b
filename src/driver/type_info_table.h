// The SQL types the driver reports, with the name, precision and display size clients see
// for each. One table serves SQLDescribeCol, SQLColAttributes, SQLColumns and
// SQLGetTypeInfo. A type not in it (TIMESTAMP, BINARY) has no name, precision 0 and display
// size 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "conversion/conversion_context.h"
#include "driver/odbc_api.h"

namespace corvant {

// Precision or display size taken from the column's own length (the text types).
inline constexpr std::uint32_t kFromColumnLength = 0xFFFFFFFF;

// The length a LONG VARCHAR column is described with, whatever its stored width.
inline constexpr std::uint32_t kLongTextLength = 32767;

struct TypeInfoRow {
  SQLSMALLINT sqlType;
  std::string_view name;
  std::uint32_t precision;        // as described for a column
  std::uint32_t displaySize;
  std::uint32_t listedPrecision;  // the PRECISION column of SQLGetTypeInfo
};

// The 13 rows in the order SQLGetTypeInfo lists them.
std::span<const TypeInfoRow> TypeInfoRows();
// The row of a type; nullptr for a type not in the table.
const TypeInfoRow* FindTypeInfo(SQLSMALLINT sqlType);

// The length a column is described with: kLongTextLength for LONG VARCHAR, else its own.
std::uint32_t DescribedLength(SQLSMALLINT sqlType, std::uint32_t length);

// The most bytes a value of a column of this type and described length takes at the client
// as SQL_C_CHAR. A CHAR or VARCHAR text can grow on the way out (each code-page byte can
// become up to three bytes of UTF-8 on Linux), so its octet length, display size,
// SQL_COLUMN_LENGTH and SQLColumns' LENGTH count what it can grow to, while its precision
// (the column size) stays its length in characters. Other types keep their length.
std::uint32_t ClientLength(SQLSMALLINT sqlType, std::uint32_t length, const ConversionContext& context);

// Precision and display size of a column of this type and described length.
std::uint32_t TypePrecision(SQLSMALLINT sqlType, std::uint32_t length);
std::uint32_t TypeDisplaySize(SQLSMALLINT sqlType, std::uint32_t length);
// The type's name; empty for a type not in the table.
std::string_view TypeName(SQLSMALLINT sqlType);

// Whether values of the type are numbers (their radix is 10 and they may carry a sign).
bool IsNumberType(SQLSMALLINT sqlType);
bool IsTextType(SQLSMALLINT sqlType);  // CHAR, VARCHAR, LONG VARCHAR

// The code a type is described with to an application: ODBC 3 applications know DATE, TIME
// and TIMESTAMP as SQL_TYPE_DATE, SQL_TYPE_TIME and SQL_TYPE_TIMESTAMP.
SQLSMALLINT DescribedType(SQLSMALLINT sqlType, bool odbc3);

}  // namespace corvant
