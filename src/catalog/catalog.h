// The table catalog: every table the driver serves and, for each, its column definitions.
// The catalog is also the record layout of the company's data files: a stored column is a
// field at a fixed offset of a fixed-length record. It is constant data compiled into the
// driver, shared by all connections; each connection copies the table list (TableList).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "catalog/sql_types.h"

namespace corvant {

// Scale values that stand for the company's decimal places (see ResolvedScale).
inline constexpr std::uint16_t kScaleUnitPrice = 101;
inline constexpr std::uint16_t kScaleQuantity = 102;

// Offsets in the company record (file 0, record 1) of the two u16 decimal-place settings.
inline constexpr std::size_t kCompanyUnitDecimalOffset = 1094;
inline constexpr std::size_t kCompanyQtyDecimalOffset = 1096;

// Index file id meaning "the key is the record number itself; no index file exists".
inline constexpr std::uint16_t kRecordNumberKey = 32769;
inline constexpr std::uint16_t kRecordNumberKeyBit = 0x8000;

// Table numbers other layers recognise.
namespace table_number {
inline constexpr std::uint16_t kCompany = 1;
inline constexpr std::uint16_t kPeriod = 2;
inline constexpr std::uint16_t kSalesLedger = 11;
inline constexpr std::uint16_t kPurchaseLedger = 12;
inline constexpr std::uint16_t kNominalLedger = 13;
inline constexpr std::uint16_t kAuditHeader = 21;
inline constexpr std::uint16_t kAuditSplit = 22;
inline constexpr std::uint16_t kAuditJournal = 23;
inline constexpr std::uint16_t kAuditVat = 24;
inline constexpr std::uint16_t kAuditUsage = 25;
inline constexpr std::uint16_t kStock = 41;
inline constexpr std::uint16_t kStockComp = 44;
inline constexpr std::uint16_t kInvoice = 51;
inline constexpr std::uint16_t kSalesOrder = 52;
inline constexpr std::uint16_t kPurchaseOrder = 53;
inline constexpr std::uint16_t kInvoiceItem = 71;
inline constexpr std::uint16_t kSopItem = 72;
inline constexpr std::uint16_t kPopItem = 73;
inline constexpr std::uint16_t kChartList = 81;
inline constexpr std::uint16_t kCatTitle = 82;
inline constexpr std::uint16_t kCategory = 83;
inline constexpr std::uint16_t kTaxCode = 84;
inline constexpr std::uint16_t kRemittance = 91;
inline constexpr std::uint16_t kUpdateLedger = 92;
inline constexpr std::uint16_t kVatSummary = 93;
inline constexpr std::uint16_t kVatReturn = 94;
inline constexpr std::uint16_t kCurrency = 124;
inline constexpr std::uint16_t kAuditHistoryHeader = 134;
inline constexpr std::uint16_t kAuditHistorySplit = 135;
inline constexpr std::uint16_t kAuditHistoryUsage = 136;
inline constexpr std::uint16_t kAuditHistoryJournal = 151;
inline constexpr std::uint16_t kEcSalesHeader = 163;
inline constexpr std::uint16_t kEcSalesSplit = 164;
inline constexpr std::uint16_t kEcSalesFill = 165;
inline constexpr std::uint16_t kVatAdjustment = 166;
inline constexpr std::uint16_t kVatReturnReceipt = 167;
inline constexpr std::uint16_t kVatRevChargeHeader = 168;
inline constexpr std::uint16_t kVatRevChargeReturn = 169;
inline constexpr std::uint16_t kVatRevChargeDetail = 170;
inline constexpr std::uint16_t kVatDetails = 171;
}  // namespace table_number

// One column definition.
struct CatalogColumn {
  std::string_view name;         // upper case, words joined by "_"
  std::int16_t sqlType;          // one of the kSql* codes
  std::uint16_t length;          // value width in bytes; CHAR/VARCHAR include the NUL
  std::uint16_t scale;           // decimal digits; 101/102 stand for company settings
  std::uint16_t keyIndex;        // 0, or the id of an index file ordered by this column
  std::uint16_t ownerTable;      // 0: every table of the array; else only that table number
  std::uint16_t code;            // 0: stored field; else the computation code
  std::uint16_t offset;          // byte offset of the field in the record
  std::string_view description;  // one line, reported as REMARKS

  bool IsComputed() const noexcept { return code != 0; }
};

// One table definition (an entry of the table list).
struct CatalogTable {
  std::string_view name;                   // upper case, words joined by "_"
  std::uint16_t dataFile;                  // file id; 244 and above: report work / chart file
  std::uint16_t indexFile;                 // 0 none; 1-243 index file id; bit 15: record number
  std::span<const CatalogColumn> columns;  // shared by all tables of one array
  std::uint16_t recordLength;              // bytes per record buffer
  std::uint16_t hidden;                    // non-zero: invisible (0 for every catalog table)
  std::uint16_t tableNumber;               // identity; columns restrict themselves by it

  bool IsRecordNumberKeyed() const noexcept { return (indexFile & kRecordNumberKeyBit) != 0; }
};

// True when the column exists for the table: it belongs to every table of its array, or
// its owner is this table.
constexpr bool ColumnExistsFor(const CatalogColumn& column, const CatalogTable& table) noexcept {
  return column.ownerTable == 0 || column.ownerTable == table.tableNumber;
}

// The columns of a table that exist for it, in catalog order.
class TableColumns {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CatalogColumn;
    using difference_type = std::ptrdiff_t;
    using pointer = const CatalogColumn*;
    using reference = const CatalogColumn&;

    Iterator() = default;
    Iterator(const CatalogColumn* at, const CatalogColumn* end, std::uint16_t table)
        : at_(at), end_(end), table_(table) { Skip(); }
    reference operator*() const { return *at_; }
    pointer operator->() const { return at_; }
    Iterator& operator++() { ++at_; Skip(); return *this; }
    Iterator operator++(int) { Iterator old = *this; ++*this; return old; }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ != end_ && at_->ownerTable != 0 && at_->ownerTable != table_) ++at_;
    }
    const CatalogColumn* at_ = nullptr;
    const CatalogColumn* end_ = nullptr;
    std::uint16_t table_ = 0;
  };

  explicit TableColumns(const CatalogTable& table) : table_(&table) {}
  Iterator begin() const {
    const auto* first = table_->columns.data();
    return Iterator(first, first + table_->columns.size(), table_->tableNumber);
  }
  Iterator end() const {
    const auto* last = table_->columns.data() + table_->columns.size();
    return Iterator(last, last, table_->tableNumber);
  }

 private:
  const CatalogTable* table_;
};

inline TableColumns ColumnsOf(const CatalogTable& table) { return TableColumns(table); }

// Number of columns that exist for the table.
std::size_t ColumnCount(const CatalogTable& table);

// The catalog's own table list: the 100 main tables, then REMITTANCE (always last).
std::span<const CatalogTable> MainTableList();
const CatalogTable& RemittanceTable();
// All 101 tables in table-list order (main list followed by REMITTANCE).
std::span<const CatalogTable> CatalogTables();

// Table by name, without regard to case; `separator` also stands for "_" in `name`.
// Hidden tables are skipped. nullptr when there is none.
const CatalogTable* FindCatalogTable(std::string_view name, char separator = '_');
// Table by table number; nullptr when there is none.
const CatalogTable* FindCatalogTableByNumber(std::uint16_t tableNumber);
// Column of a table by name (case-insensitive, `separator` stands for "_"), existence
// applied; nullptr when the table has no such column.
const CatalogColumn* FindColumn(const CatalogTable& table, std::string_view name,
                                char separator = '_');

// The connection's copy of the table list.
using TableList = std::vector<CatalogTable>;

// Appends the tables to the list. False (list unchanged) when it could not grow; the
// caller posts "Out of memory" on its handle.
bool AppendTableList(TableList& list, std::span<const CatalogTable> tables);
// Builds the list: the main list, then REMITTANCE. The connection completes whatever this
// returns; false means an append failed and the list holds the tables appended so far.
bool LoadCatalog(TableList& list);

// Decimal digits to report and to format with: 101 gives the company's unit-price decimal
// places, 102 its quantity decimal places; every other scale stands as it is.
constexpr std::uint16_t ResolvedScale(const CatalogColumn& column, std::uint16_t unitPriceDecimals,
                                      std::uint16_t quantityDecimals) noexcept {
  if (column.scale == kScaleUnitPrice) return unitPriceDecimals;
  if (column.scale == kScaleQuantity) return quantityDecimals;
  return column.scale;
}

// Column size reported to clients: length - 1 for CHAR and VARCHAR (the NUL), else length.
constexpr std::uint32_t ColumnSize(const CatalogColumn& column) noexcept {
  if (column.sqlType == kSqlChar || column.sqlType == kSqlVarChar) {
    return column.length == 0 ? 0u : column.length - 1u;
  }
  return column.length;
}

// The ledgers' report passwords and the company's payment password are never readable: not
// in the result, and not through a condition, an order or an aggregate over them either.
constexpr bool IsPasswordColumn(const CatalogColumn& column) noexcept {
  return column.sqlType == kSqlVarChar && column.name.ends_with("PASSWORD");
}

}  // namespace corvant
