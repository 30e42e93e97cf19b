// Compiles the readable rows of columns_*.inc and table_list.inc into constant arrays.
#include "catalog/catalog_tables.h"

#include <cstdint>

namespace corvant::catalog_data {
namespace {

// The words the rows use for SQL types and owner tables.
namespace row {
// The rows name these words as row::type. Being unscoped with a fixed 16-bit type, they convert to
// the sqlType field without a cast.
enum : std::int16_t {
  TINYINT = kSqlTinyInt,
  BINARY = kSqlBinary,
  LONGVARCHAR = kSqlLongVarChar,
  CHAR = kSqlChar,
  INTEGER = kSqlInteger,
  SMALLINT = kSqlSmallInt,
  DOUBLE = kSqlDouble,
  DATE = kSqlDate,
  TIME = kSqlTime,
  TIMESTAMP = kSqlTimestamp,
  VARCHAR = kSqlVarChar,
};
// Owner tables of columns in shared arrays, by table number; ALL: every table of the array.
enum : std::uint16_t {
  // These must equal the numbers in the table list, because ColumnExistsFor compares them with
  // tableNumber; a wrong one hides the column from its table.
  ALL = 0,
  SALES_LEDGER = 11,
  PURCHASE_LEDGER = 12,
  AUDIT_SPLIT = 22,
  AUDIT_JOURNAL = 23,
  AUDIT_VAT = 24,
  INVOICE = 51,
  SALES_ORDER = 52,
  PURCHASE_ORDER = 53,
  SOP_ITEM = 72,
  POP_ITEM = 73,
  SALES_DEL_ADDR = 111,
  PURCHASE_DEL_ADDR = 112,
  COMPANY_DEL_ADDR = 113,
  AUDIT_HISTORY_SPLIT = 135,
  AUDIT_HISTORY_JOURNAL = 151,
};
}  // namespace row

#define CORV_COLUMNS(array) constexpr CatalogColumn k##array##Columns[] = {
// Rows give offset, code, key, owner, but the struct wants key, owner, code, offset. These are all
// 16-bit numbers, so the compiler would not notice a swap here.
#define CORV_COLUMN(name, type, length, scale, offset, code, key, owner, description) \
  {#name, row::type, length, scale, key, row::owner, code, offset, description},
#define CORV_END_COLUMNS() };

#include "catalog/columns_company.inc"
#include "catalog/columns_ledgers.inc"
#include "catalog/columns_audit.inc"
#include "catalog/columns_bank_stock.inc"
#include "catalog/columns_documents.inc"
#include "catalog/columns_projects.inc"
#include "catalog/columns_records.inc"
#include "catalog/columns_charts_tax.inc"
#include "catalog/columns_cis.inc"
#include "catalog/columns_vat_reports.inc"
#include "catalog/columns_calendar_contacts.inc"
#include "catalog/columns_remittance.inc"

#undef CORV_COLUMNS
#undef CORV_COLUMN
#undef CORV_END_COLUMNS

// The array word of a row is pasted into a name, so Foo refers to kFooColumns; rows naming the
// same array share its columns. The table number moves from second place to last.
constexpr CatalogTable kTables[] = {
#define CORV_TABLE(name, number, dataFile, indexFile, array, recordLength, hidden) \
  {#name, dataFile, indexFile, k##array##Columns, recordLength, hidden, number},
#include "catalog/table_list.inc"
#undef CORV_TABLE
};

static_assert(std::size(kTables) == 101);
// RemittanceTable() takes the last entry and MainTables() drops it, so a table added after it
// would break both.
static_assert(kTables[std::size(kTables) - 1].tableNumber == table_number::kRemittance,
              "REMITTANCE must be the last table of the list");

}  // namespace

std::span<const CatalogTable> AllTables() { return kTables; }
std::span<const CatalogTable> MainTables() { return AllTables().first(std::size(kTables) - 1); }

}  // namespace corvant::catalog_data
