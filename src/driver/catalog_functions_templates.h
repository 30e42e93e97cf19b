// The fixed result columns of the five catalog functions, with their ODBC 2 names (ODBC 3
// applications see these names too: the Driver Manager does not rename them).
#pragma once

#include <span>

#include "driver/catalog_functions_result.h"

namespace corvant {

std::span<const CatalogColumnTemplate> TablesTemplate();
std::span<const CatalogColumnTemplate> ColumnsTemplate();
std::span<const CatalogColumnTemplate> StatisticsTemplate();
std::span<const CatalogColumnTemplate> SpecialColumnsTemplate();
std::span<const CatalogColumnTemplate> TypeInfoTemplate();

// Column positions (from 0) of the rows the driver fills.
namespace tables_column {
inline constexpr std::size_t kTableName = 2;
inline constexpr std::size_t kTableType = 3;
}  // namespace tables_column

namespace columns_column {
inline constexpr std::size_t kTableName = 2;
inline constexpr std::size_t kColumnName = 3;
inline constexpr std::size_t kDataType = 4;
inline constexpr std::size_t kTypeName = 5;
inline constexpr std::size_t kPrecision = 6;
inline constexpr std::size_t kLength = 7;
inline constexpr std::size_t kScale = 8;
inline constexpr std::size_t kRadix = 9;
inline constexpr std::size_t kNullable = 10;
inline constexpr std::size_t kRemarks = 11;
}  // namespace columns_column

namespace type_info_column {
inline constexpr std::size_t kTypeName = 0;
inline constexpr std::size_t kDataType = 1;
inline constexpr std::size_t kPrecision = 2;
inline constexpr std::size_t kLiteralPrefix = 3;
inline constexpr std::size_t kLiteralSuffix = 4;
inline constexpr std::size_t kCreateParams = 5;
inline constexpr std::size_t kNullable = 6;
inline constexpr std::size_t kCaseSensitive = 7;
inline constexpr std::size_t kSearchable = 8;
inline constexpr std::size_t kUnsignedAttribute = 9;
inline constexpr std::size_t kMoney = 10;
inline constexpr std::size_t kAutoIncrement = 11;
inline constexpr std::size_t kLocalTypeName = 12;
}  // namespace type_info_column

}  // namespace corvant
