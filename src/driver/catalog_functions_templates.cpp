/*
 * Describes, row by row, the result columns of five catalog functions and hands each table out as
 * a read-only view. The arrays are compile-time constants with static storage, so a returned span
 * stays valid for the whole run and callers share the same rows without copying or locking. The
 * order of the rows is the order of the result columns, and the position constants in the header
 * index into it. Moving, adding or removing a row therefore means changing those constants too.
 */
#include "driver/catalog_functions_templates.h"

#include <array>

namespace corvant {
namespace {

// clang-format off
constexpr std::array<CatalogColumnTemplate, 5> kTables{{
    // name               type           length  nullable
    {"TABLE_QUALIFIER",   SQL_VARCHAR,   0,      1},
    {"TABLE_OWNER",       SQL_VARCHAR,   0,      1},
    {"TABLE_NAME",        SQL_VARCHAR,   64,     0},
    {"TABLE_TYPE",        SQL_VARCHAR,   64,     0},
    {"REMARKS",           SQL_VARCHAR,   0,      1},
}};

// The header's columns_column positions count from the first row here: kTableName is 2 and
// kRemarks is 11, the last of the twelve. The fixed types carry their byte size as length, 2 for
// SQL_SMALLINT and 4 for SQL_INTEGER.
constexpr std::array<CatalogColumnTemplate, 12> kColumns{{
    {"TABLE_QUALIFIER",   SQL_VARCHAR,   0,      1},
    {"TABLE_OWNER",       SQL_VARCHAR,   0,      1},
    {"TABLE_NAME",        SQL_VARCHAR,   64,     0},
    {"COLUMN_NAME",       SQL_VARCHAR,   64,     0},
    {"DATA_TYPE",         SQL_SMALLINT,  2,      0},
    {"TYPE_NAME",         SQL_VARCHAR,   64,     0},
    {"PRECISION",         SQL_INTEGER,   4,      0},
    {"LENGTH",            SQL_INTEGER,   4,      0},
    {"SCALE",             SQL_SMALLINT,  2,      1},
    {"RADIX",             SQL_SMALLINT,  2,      1},
    {"NULLABLE",          SQL_SMALLINT,  2,      0},
    {"REMARKS",           SQL_VARCHAR,   128,    1},
}};

// The index columns are nullable because SQLStatistics can also return a row about the table
// itself, which has no index name, column or sequence number. TABLE_NAME and TYPE are set in both
// kinds of row, and TYPE tells them apart.
constexpr std::array<CatalogColumnTemplate, 13> kStatistics{{
    {"TABLE_QUALIFIER",   SQL_VARCHAR,   64,     1},
    {"TABLE_OWNER",       SQL_VARCHAR,   64,     1},
    {"TABLE_NAME",        SQL_VARCHAR,   64,     0},
    {"NON_UNIQUE",        SQL_SMALLINT,  2,      1},
    {"INDEX_QUALIFIER",   SQL_VARCHAR,   64,     1},
    {"INDEX_NAME",        SQL_VARCHAR,   64,     1},
    {"TYPE",              SQL_SMALLINT,  2,      0},
    {"SEQ_IN_INDEX",      SQL_SMALLINT,  2,      1},
    {"COLUMN_NAME",       SQL_VARCHAR,   64,     1},
    {"COLLATION",         SQL_CHAR,      1,      1},
    {"CARDINALITY",       SQL_INTEGER,   4,      1},
    {"PAGES",             SQL_INTEGER,   4,      1},
    {"FILTER_CONDITION",  SQL_INTEGER,   4,      1},
}};

constexpr std::array<CatalogColumnTemplate, 7> kSpecialColumns{{
    {"SCOPE",             SQL_VARCHAR,   64,     0},
    {"COLUMN_NAME",       SQL_VARCHAR,   64,     0},
    {"DATA_TYPE",         SQL_VARCHAR,   64,     0},
    {"TYPE_NAME",         SQL_VARCHAR,   64,     0},
    {"PRECISION",         SQL_VARCHAR,   64,     0},
    {"LENGTH",            SQL_VARCHAR,   64,     0},
    {"SCALE",             SQL_VARCHAR,   64,     0},
}};

// Positions differ from those in kColumns even where names match: PRECISION is 2 here and 6 there,
// so the type_info_column constants can't be swapped with the columns_column ones.
constexpr std::array<CatalogColumnTemplate, 13> kTypeInfo{{
    {"TYPE_NAME",         SQL_VARCHAR,   64,     0},
    {"DATA_TYPE",         SQL_SMALLINT,  2,      0},
    {"PRECISION",         SQL_INTEGER,   4,      1},
    {"LITERAL_PREFIX",    SQL_VARCHAR,   64,     1},
    {"LITERAL_SUFFIX",    SQL_VARCHAR,   64,     1},
    {"CREATE_PARAMS",     SQL_VARCHAR,   64,     1},
    {"NULLABLE",          SQL_SMALLINT,  2,      0},
    {"CASE_SENSITIVE",    SQL_SMALLINT,  2,      0},
    {"SEARCHABLE",        SQL_SMALLINT,  2,      0},
    {"UNSIGNED_ATTRIBUTE", SQL_SMALLINT, 2,      1},
    {"MONEY",             SQL_SMALLINT,  2,      0},
    {"AUTO_INCREMENT",    SQL_SMALLINT,  2,      1},
    {"LOCAL_TYPE_NAME",   SQL_VARCHAR,   64,     1},
}};
// clang-format on

}  // namespace

// The array converts to a span that carries its own size, so a changed row count reaches callers
// without a separate constant.
std::span<const CatalogColumnTemplate> TablesTemplate() { return kTables; }
std::span<const CatalogColumnTemplate> ColumnsTemplate() { return kColumns; }
std::span<const CatalogColumnTemplate> StatisticsTemplate() { return kStatistics; }
std::span<const CatalogColumnTemplate> SpecialColumnsTemplate() { return kSpecialColumns; }
std::span<const CatalogColumnTemplate> TypeInfoTemplate() { return kTypeInfo; }

}  // namespace corvant
