#include "driver/type_info_table.h"

#include <array>

#include "catalog/sql_types.h"

namespace corvant {
namespace {

// The engine's type codes are the ODBC headers' numbers.
static_assert(kSqlTinyInt == SQL_TINYINT && kSqlBinary == SQL_BINARY && kSqlLongVarChar == SQL_LONGVARCHAR &&
              kSqlChar == SQL_CHAR && kSqlInteger == SQL_INTEGER && kSqlSmallInt == SQL_SMALLINT &&
              kSqlDouble == SQL_DOUBLE && kSqlDate == SQL_DATE && kSqlTime == SQL_TIME &&
              kSqlTimestamp == SQL_TIMESTAMP && kSqlVarChar == SQL_VARCHAR && kSqlBit == SQL_BIT &&
              kSqlNumeric == SQL_NUMERIC && kSqlDecimal == SQL_DECIMAL && kSqlFloat == SQL_FLOAT &&
              kSqlReal == SQL_REAL);

// Marks a size that Resolve swaps for the caller's length, so no real size in the table may have
// this value.
constexpr std::uint32_t L = kFromColumnLength;

// clang-format off
constexpr std::array<TypeInfoRow, 13> kTypeInfo{{
    // type            name            precision  display  listed precision
    {SQL_CHAR,         "CHAR",         L,         L,       0},
    {SQL_VARCHAR,      "VARCHAR",      L,         L,       0},
    {SQL_LONGVARCHAR,  "LONG VARCHAR", L,         L,       0},
    {SQL_DECIMAL,      "DECIMAL",      0,         0,       0},
    {SQL_NUMERIC,      "NUMERIC",      15,        16,      0},
    {SQL_TINYINT,      "TINYINT",      3,         4,       3},
    {SQL_SMALLINT,     "SMALLINT",     5,         6,       5},
    {SQL_INTEGER,      "INTEGER",      10,        11,      10},
    {SQL_REAL,         "REAL",         7,         13,      7},
    {SQL_FLOAT,        "FLOAT",        15,        22,      15},
    {SQL_DOUBLE,       "DOUBLE",       15,        22,      15},
    {SQL_DATE,         "DATE",         10,        10,      10},
    {SQL_TIME,         "TIME",         8,         8,       8},
}};
// clang-format on

std::uint32_t Resolve(std::uint32_t value, std::uint32_t length) { return value == L ? length : value; }

}  // namespace

// The span views a constant with static storage, so it and the row pointers of FindTypeInfo stay
// valid for the whole run.
std::span<const TypeInfoRow> TypeInfoRows() { return kTypeInfo; }

const TypeInfoRow* FindTypeInfo(SQLSMALLINT sqlType) {
  for (const TypeInfoRow& row : kTypeInfo) {
    if (row.sqlType == sqlType) return &row;
  }
  return nullptr;
}

// Call this before the two size functions: a LONG VARCHAR stored with width 10 becomes 32767 here,
// and its row then passes that length through.
std::uint32_t DescribedLength(SQLSMALLINT sqlType, std::uint32_t length) {
  return sqlType == SQL_LONGVARCHAR ? kLongTextLength : length;
}

std::uint32_t ClientLength(SQLSMALLINT sqlType, std::uint32_t length, const ConversionContext& context) {
  // A long text's 32767 is no width (clients read long texts in pieces): it stays as it is.
  if (sqlType != SQL_CHAR && sqlType != SQL_VARCHAR) return length;
  return static_cast<std::uint32_t>(MaxClientTextBytes(length, context));
}

std::uint32_t TypePrecision(SQLSMALLINT sqlType, std::uint32_t length) {
  const TypeInfoRow* row = FindTypeInfo(sqlType);
  return row ? Resolve(row->precision, length) : 0;
}

std::uint32_t TypeDisplaySize(SQLSMALLINT sqlType, std::uint32_t length) {
  const TypeInfoRow* row = FindTypeInfo(sqlType);
  return row ? Resolve(row->displaySize, length) : 0;
}

std::string_view TypeName(SQLSMALLINT sqlType) {
  const TypeInfoRow* row = FindTypeInfo(sqlType);
  return row ? row->name : std::string_view{};
}

// Does not consult the table: SQL_BIGINT counts as a number although it has no row.
bool IsNumberType(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_BIGINT:
      return true;
    default:
      return false;
  }
}

bool IsTextType(SQLSMALLINT sqlType) {
  return sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR;
}

SQLSMALLINT DescribedType(SQLSMALLINT sqlType, bool odbc3) {
  if (!odbc3) return sqlType;
  switch (sqlType) {
    case SQL_DATE: return SQL_TYPE_DATE;
    case SQL_TIME: return SQL_TYPE_TIME;
    case SQL_TIMESTAMP: return SQL_TYPE_TIMESTAMP;
    default: return sqlType;
  }
}

}  // namespace corvant
