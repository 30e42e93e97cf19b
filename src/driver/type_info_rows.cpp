/*
 * Turns entries of the type table into catalog result rows, either the whole table in its order or
 * the one row a lookup finds. The requested code is first mapped to its ODBC 2 code because the
 * table holds only those, so a request for 91 finds the SQL_DATE row.
 */
#include "driver/type_info_rows.h"

#include "driver/catalog_functions_templates.h"
#include "driver/type_info_table.h"

namespace corvant {
namespace {

// SQL_TYPE_DATE, SQL_TYPE_TIME and SQL_TYPE_TIMESTAMP of ODBC 3.
constexpr SQLSMALLINT kOdbc3Date = 91;
constexpr SQLSMALLINT kOdbc3Time = 92;
constexpr SQLSMALLINT kOdbc3Timestamp = 93;

SQLSMALLINT Odbc2Type(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case kOdbc3Date: return SQL_DATE;
    case kOdbc3Time: return SQL_TIME;
    case kOdbc3Timestamp: return SQL_TIMESTAMP;
    default: return sqlType;
  }
}

void AddTypeInfoRow(CatalogResultSet& rows, const TypeInfoRow& type) {
  namespace c = type_info_column;
  const bool text = IsTextType(type.sqlType);
  rows.NewRow();
  rows.SetText(c::kTypeName, type.name);
  rows.SetNumber(c::kDataType, type.sqlType);
  // The listed precision is used because the column precision may be the kFromColumnLength marker,
  // and there is no column here to resolve it against. CHAR therefore lists 0.
  rows.SetNumber(c::kPrecision, type.listedPrecision);
  if (text) {
    rows.SetText(c::kLiteralPrefix, "\"");
    rows.SetText(c::kLiteralSuffix, "\"");
  }
  if (type.sqlType == SQL_DECIMAL || type.sqlType == SQL_NUMERIC) rows.SetText(c::kCreateParams, "precision, scale");
  rows.SetNumber(c::kNullable, SQL_NULLABLE);
  rows.SetNumber(c::kCaseSensitive, text ? 1 : 0);
  rows.SetNumber(c::kSearchable, text ? SQL_SEARCHABLE : SQL_ALL_EXCEPT_LIKE);
  rows.SetNumber(c::kUnsignedAttribute, text ? 1 : 0);
  rows.SetNumber(c::kMoney, 0);
  rows.SetNumber(c::kAutoIncrement, 0);
  rows.EndRow();
}

}  // namespace

void AddTypeInfoRows(CatalogResultSet& rows, SQLSMALLINT sqlType) {
  if (sqlType == SQL_ALL_TYPES) {
    for (const TypeInfoRow& type : TypeInfoRows()) AddTypeInfoRow(rows, type);
    return;
  }
  if (const TypeInfoRow* type = FindTypeInfo(Odbc2Type(sqlType))) AddTypeInfoRow(rows, *type);
}

}  // namespace corvant
