// The catalog's tables against the published table list, and the invariants every column
// definition must keep.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"

namespace corvant {
namespace {

// One expected row of the table list, compared field by field with the catalog entry at the same
// position. The column count is the number that ColumnCount returns for the table, which can be
// smaller than the array behind it: AUDIT_SPLIT and AUDIT_JOURNAL share one array but count 64 and
// 34.
struct ExpectedTable {
  const char* name;
  std::uint16_t number;
  std::uint16_t dataFile;
  std::uint16_t indexFile;
  std::uint16_t recordLength;
  std::size_t columns;  // columns that exist for the table
};

// The table list: name, table number, data file, index file, record length, columns.
constexpr ExpectedTable kExpectedTables[] = {
    {"COMPANY", 1, 0, 0, 13100, 153},
    {"PERIOD", 2, 0, 0, 13100, 2},
    {"SALES_LEDGER", 11, 8, 13, 3683, 141},
    {"PURCHASE_LEDGER", 12, 9, 14, 3683, 138},
    {"NOMINAL_LEDGER", 13, 10, 15, 1064, 123},
    {"AUDIT_HEADER", 21, 12, 0, 669, 76},
    {"AUDIT_SPLIT", 22, 36, 108, 388, 64},
    {"AUDIT_HISTORY_HEADER", 134, 131, 0, 669, 43},
    {"AUDIT_HISTORY_SPLIT", 135, 132, 133, 388, 31},
    {"AUDIT_HISTORY_JOURNAL", 151, 132, 0, 388, 25},
    {"AUDIT_HISTORY_USAGE", 136, 134, 0, 218, 15},
    {"AUDIT_JOURNAL", 23, 36, 0, 388, 34},
    {"AUDIT_VAT", 24, 36, 0, 388, 41},
    {"AUDIT_USAGE", 25, 37, 0, 218, 15},
    {"DEPARTMENT", 31, 19, 0, 91, 6},
    {"BANK", 32, 11, 16, 1662, 32},
    {"STOCK", 41, 4, 5, 5401, 361},
    {"STOCK_TRAN", 42, 6, 0, 263, 14},
    {"STOCK_CAT", 43, 7, 0, 48, 2},
    {"STOCK_COMP", 44, 4, 5, 5401, 8},
    {"INVOICE", 51, 1, 2, 1962, 113},
    {"SALES_ORDER", 52, 25, 26, 1962, 115},
    {"PURCHASE_ORDER", 53, 28, 29, 1962, 100},
    {"RECURRING", 61, 21, 0, 211, 20},
    {"FIXED_ASSET", 62, 34, 33, 387, 24},
    {"FIXED_ASSET_CAT", 65, 35, 0, 78, 2},
    {"PREPAYMENT", 63, 22, 0, 116, 11},
    {"ACCRUAL", 64, 23, 0, 116, 11},
    {"INVOICE_ITEM", 71, 3, 0, 593, 43},
    {"SOP_ITEM", 72, 27, 0, 593, 49},
    {"POP_ITEM", 73, 30, 0, 593, 50},
    {"SALES_DEL_ADDR", 111, 60, 0, 1113, 25},
    {"PURCHASE_DEL_ADDR", 112, 62, 0, 1113, 25},
    {"COMPANY_DEL_ADDR", 113, 64, 0, 1113, 24},
    {"PRICE", 121, 58, 59, 136, 14},
    {"PRICE_LIST", 122, 56, 57, 353, 8},
    {"GRN_ITEM", 123, 66, 0, 223, 14},
    {"GDN_ITEM", 133, 104, 0, 220, 16},
    {"PROJECT", 125, 83, 84, 1283, 39},
    {"PROJECT_TRAN", 126, 98, 99, 51, 12},
    {"PROJECT_ONLY_TRAN", 127, 100, 101, 229, 17},
    {"PROJECT_STATUS", 128, 86, 87, 74, 9},
    {"PROJECT_RESOURCE", 129, 89, 90, 104, 9},
    {"PROJECT_COST_CODE", 131, 92, 93, 95, 7},
    {"PROJECT_REVENUE_CODE", 132, 95, 96, 91, 6},
    {"PROJECT_COST_TYPE", 147, 146, 147, 54, 6},
    {"PROJECT_RELATIONSHIP", 148, 162, 163, 29, 6},
    {"PROJECT_BUDGET", 150, 149, 0, 33, 6},
    {"CLEAR_AUDIT_TRAIL_EVENT", 137, 109, 0, 317, 8},
    {"CLEARED_TRAN_RANGE", 138, 111, 0, 29, 6},
    {"INTRASTAT", 139, 136, 0, 220, 21},
    {"COUNTRY_CODE", 140, 70, 71, 160, 6},
    {"DISPUTE_REASON", 141, 82, 0, 78, 2},
    {"BANK_STATEMENT", 142, 139, 141, 139, 19},
    {"BANK_STATEMENT_LINE", 143, 140, 0, 36, 7},
    {"FUND", 144, 157, 0, 192, 9},
    {"FUND_TYPE", 145, 158, 0, 85, 5},
    {"SOFA_CATEGORY", 146, 159, 0, 85, 5},
    {"STOCK_ALLOCATION", 149, 155, 156, 180, 13},
    {"CREDIT_BUREAU", 152, 52, 0, 590, 7},
    {"CHART_LIST", 81, 17, 0, 798, 5},
    {"CAT_TITLE", 82, 17, 0, 798, 3},
    {"CATEGORY", 83, 246, 0, 96, 10},
    {"TAX_CODE", 84, 18, 0, 10467, 10},
    {"UPDATE_LEDGER", 92, 245, 0, 430, 14},
    {"CURRENCY", 124, 20, 32769, 114, 12},
    {"VAT_SUMMARY", 93, 247, 0, 52, 14},
    {"VAT_RETURN", 94, 248, 0, 26, 7},
    {"FINANCIAL_BUDGET", 153, 174, 175, 60, 11},
    {"CIS_RETURN", 154, 166, 167, 58, 10},
    {"CIS_RETURNED_TRANSACTION", 155, 188, 189, 25, 5},
    {"CIS_SETTINGS", 156, 185, 0, 152, 18},
    {"CIS_SUBCONTRACTOR", 157, 168, 169, 387, 26},
    {"CIS_SUBCONTRACTOR_LEGACY", 158, 186, 187, 46, 11},
    {"CIS_SUBCONTRACTOR_RETURN", 159, 172, 173, 267, 17},
    {"CIS_SUBCONTRACTOR_TAX_HISTORY", 160, 182, 183, 29, 7},
    {"ESUBMISSION_SETTINGS", 161, 184, 0, 480, 7},
    {"VENPAY_PAYMENT", 162, 201, 202, 192, 11},
    {"ECSALES_HEADER", 163, 249, 0, 432, 16},
    {"ECSALES_SPLIT", 164, 250, 0, 255, 12},
    {"ECSALES_FILL", 165, 251, 0, 3275, 11},
    {"VAT_DETAILS", 171, 256, 0, 142, 13},
    {"VAT_ADJUSTMENT", 166, 252, 0, 110, 3},
    {"VAT_RETURN_RECEIPT", 167, 198, 199, 176, 16},
    {"VAT_REV_CHARGE_HEADER", 168, 253, 0, 279, 7},
    {"VAT_REV_CHARGE_RETURN", 169, 254, 0, 136, 14},
    {"VAT_REV_CHARGE_DETAIL", 170, 255, 0, 67, 7},
    {"CALENDAR_EVENT", 172, 211, 212, 504, 28},
    {"CALENDAR_EVENT_LABEL", 173, 215, 216, 60, 7},
    {"CALENDAR_EVENT_LOCATION", 174, 218, 219, 82, 5},
    {"CALENDAR_RECURRENCE_PATTERN", 175, 213, 214, 89, 25},
    {"CONTACT_HISTORY", 176, 117, 119, 938, 34},
    {"LETTER_TYPE", 177, 222, 223, 61, 6},
    {"COMMUNICATION_ADDRESS", 178, 224, 225, 35, 7},
    {"EC_VAT_DESCRIPTION", 179, 228, 232, 82, 5},
    {"CONTACT_HISTORY_CONTACT_MAJOR_TYPE", 180, 237, 238, 53, 6},
    {"CONTACT_HISTORY_CONTACT_TYPE", 181, 233, 234, 54, 7},
    {"CONTACT_HISTORY_CONTACT_OUTCOME", 182, 235, 236, 61, 6},
    {"DELETED_RECORDS", 183, 230, 231, 285, 7},
    {"PAYMENT_METHOD", 184, 226, 227, 154, 7},
    {"REMITTANCE", 91, 244, 0, 729, 36},
};

// Order is part of the check, since entries are paired by index: a table inserted in the middle of
// the catalog needs its row at the same place in kExpectedTables, or every later pair fails.
TEST(CatalogTables, MatchTheTableListInOrder) {
  const auto tables = CatalogTables();
  // Fatal, because the loop indexes both lists with one counter and would run past the shorter
  // one.
  ASSERT_EQ(tables.size(), std::size(kExpectedTables));
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const ExpectedTable& want = kExpectedTables[i];
    const CatalogTable& got = tables[i];
    // Adds the table name to each failure below, as the compared numbers alone would not tell
    // which table is wrong.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.tableNumber, want.number);
    EXPECT_EQ(got.dataFile, want.dataFile);
    EXPECT_EQ(got.indexFile, want.indexFile);
    EXPECT_EQ(got.recordLength, want.recordLength);
    EXPECT_EQ(got.hidden, 0);
    EXPECT_EQ(ColumnCount(got), want.columns);
  }
}

TEST(CatalogTables, RemittanceIsLastAndOutsideTheMainList) {
  EXPECT_EQ(MainTableList().size(), 100u);
  EXPECT_EQ(RemittanceTable().name, "REMITTANCE");
  // Comparing addresses shows that the last entry is the same object RemittanceTable returns, not
  // an equal copy.
  EXPECT_EQ(&CatalogTables().back(), &RemittanceTable());
  for (const auto& table : MainTableList()) EXPECT_NE(table.name, "REMITTANCE");
}

// Record length of the file that holds a table's records: the registry's for company files,
// the table's own for report work files.
std::uint32_t FileRecordLength(const CatalogTable& table) {
  // A data file without a registry entry is a report work file, so the table's own length applies.
  // For PAYMENT_METHOD the registry wins and the result is 60, not the 154 of its record buffer.
  const FileRegistryEntry* entry = FindRegistryEntry(table.dataFile);
  return entry ? entry->recordLength : table.recordLength;
}

TEST(CatalogColumns, StoredColumnsLieInsideTheirRecord) {
  for (const auto& table : CatalogTables()) {
    for (const auto& column : ColumnsOf(table)) {
      // Computed columns have no bytes of their own in the record, and the position of
      // RECORD_DELETED is checked exactly by the next test.
      if (column.IsComputed() || column.name == "RECORD_DELETED") continue;
      // The end may equal the record length: a column that finishes with the last byte of a
      // 669-byte AUDIT_HEADER record ends at 669 and passes.
      EXPECT_LE(column.offset + column.length, table.recordLength)
          << table.name << "." << column.name;
    }
  }
}

TEST(CatalogColumns, RecordDeletedIsTheLastByteOfTheRecord) {
  for (const auto& table : CatalogTables()) {
    const CatalogColumn* flag = FindColumn(table, "RECORD_DELETED");
    // The flag is optional, so tables without it are passed over.
    if (flag == nullptr) continue;
    EXPECT_EQ(flag->sqlType, kSqlSmallInt) << table.name;
    // Offsets count from zero, so a 669-byte record has its flag at 668. The file's length is used
    // here because the flag belongs to the record on disk, not to a larger buffer.
    EXPECT_EQ(flag->offset, FileRecordLength(table) - 1) << table.name;
    // Compares with the end of the whole array, including columns owned by other tables. A column
    // added to a shared array must therefore go before the flag.
    EXPECT_EQ(&table.columns.back(), flag) << table.name << ": not the last column";
  }
}

TEST(CatalogTables, RecordLengthsAgreeWithTheRegistry) {
  for (const auto& table : CatalogTables()) {
    const FileRegistryEntry* entry = FindRegistryEntry(table.dataFile);
    // Work files are known by slot instead of by registry entry. The slot must name this table in
    // return, and the registry checks further down are skipped for it.
    if (entry == nullptr) {
      const WorkFileSlot* slot = FindWorkFileSlot(table.dataFile);
      ASSERT_NE(slot, nullptr) << table.name;
      EXPECT_EQ(slot->tableNumber, table.tableNumber) << table.name;
      continue;
    }
    // PAYMENT_METHOD alone keeps a record buffer larger than its file's records.
    if (table.tableNumber == 184) {
      // Both lengths are pinned so that the exception cannot drift: a change to either one has to
      // be made here on purpose.
      EXPECT_EQ(entry->recordLength, 60u);
      EXPECT_EQ(table.recordLength, 154u);
    } else {
      EXPECT_EQ(entry->recordLength, table.recordLength) << table.name;
    }
    // Index file 0 means the table has none. CURRENCY is keyed by record number, so its 32769 is a
    // marker and not a file to look up.
    if (table.indexFile != 0 && !table.IsRecordNumberKeyed()) {
      EXPECT_NE(FindRegistryEntry(table.indexFile), nullptr) << table.name;
    }
  }
}

TEST(CatalogColumns, DefinitionsAreWellFormed) {
  // The complete set of SQL types a column may have; a column of a new type fails until the type
  // is added here.
  static const std::set<std::int16_t> kTypes = {kSqlTinyInt,  kSqlBinary,   kSqlLongVarChar,
                                                kSqlChar,     kSqlInteger,  kSqlSmallInt,
                                                kSqlDouble,   kSqlDate,     kSqlTime,
                                                kSqlTimestamp, kSqlVarChar};
  // Collects columns by address, because tables that share an array return the same definition
  // more than once. Without this the computed total at the end would count such a column for every
  // table that shows it.
  std::set<const CatalogColumn*> distinct;
  for (const auto& table : CatalogTables()) {
    // Started afresh for each table: a name such as ACCOUNT_REF may recur in other tables but must
    // be unique among the columns one table shows.
    std::set<std::string_view> names;
    for (const auto& column : ColumnsOf(table)) {
      SCOPED_TRACE(std::string(table.name) + "." + std::string(column.name));
      distinct.insert(&column);
      // insert reports false in second when the name is already present. Two definitions of one
      // name in a shared array are fine as long as ColumnsOf returns just one of them for the
      // table.
      EXPECT_TRUE(names.insert(column.name).second) << "duplicate column name";
      EXPECT_EQ(kTypes.count(column.sqlType), 1u);
      EXPECT_GT(column.length, 0);
      EXPECT_FALSE(column.description.empty());
      // A description must stay on one line and hold no tab.
      EXPECT_EQ(column.description.find_first_of("\t\r\n"), std::string_view::npos);
      // Zero means the column is no key, and kRecordNumberKey marks access by record number; any
      // other value has to be the number of a registered index file.
      if (column.keyIndex != 0 && column.keyIndex != kRecordNumberKey) {
        EXPECT_NE(FindRegistryEntry(column.keyIndex), nullptr) << "key names no index file";
      }
      // Owner 0 leaves a column open to all tables of its array. A column with an owner may appear
      // under that table alone, so this fails if ColumnsOf lets a foreign column through.
      if (column.ownerTable != 0) {
        EXPECT_EQ(column.ownerTable, table.tableNumber);
      }
    }
  }
  std::size_t computed = 0;
  for (const CatalogColumn* column : distinct) computed += column->IsComputed() ? 1 : 0;
  // Pins the number of distinct computed definitions, so adding or removing one means changing
  // this figure too.
  EXPECT_EQ(computed, 379u);
}

TEST(CatalogColumns, QuotedDescriptions) {
  struct Case {
    const char* table;
    const char* column;
    const char* description;
  };
  // Descriptions are compared character for character, including case, spacing and brackets.
  const Case cases[] = {
      {"COMPANY", "C_ADDRESS_1", "Compact Company Address Line1"},
      {"AUDIT_HEADER", "AGED_30", "Gross in 1st period (eg 30-59 days)"},
      {"STOCK", "QTY_MAKEUP", "Makeup from quantity in stock (ignore quantity on order)"},
  };
  for (const Case& c : cases) {
    // Both lookups return null for an unknown name, so each result is asserted before it is used.
    const CatalogTable* table = FindCatalogTable(c.table);
    ASSERT_NE(table, nullptr) << c.table;
    const CatalogColumn* column = FindColumn(*table, c.column);
    ASSERT_NE(column, nullptr) << c.column;
    EXPECT_EQ(column->description, c.description);
  }
}

TEST(CatalogColumns, SharedArraysRestrictColumnsToTheirOwners) {
  const CatalogTable* split = FindCatalogTable("AUDIT_SPLIT");
  const CatalogTable* journal = FindCatalogTable("AUDIT_JOURNAL");
  const CatalogTable* vat = FindCatalogTable("AUDIT_VAT");
  ASSERT_TRUE(split && journal && vat);
  // Equal data pointers prove that the three audit tables read one array; the different counts
  // that follow come from the owner of each column.
  EXPECT_EQ(split->columns.data(), journal->columns.data());
  EXPECT_EQ(split->columns.data(), vat->columns.data());
  EXPECT_EQ(ColumnCount(*split), 64u);
  EXPECT_EQ(ColumnCount(*journal), 34u);
  EXPECT_EQ(ColumnCount(*vat), 41u);
  // Walks the raw array instead of ColumnsOf, so it also meets columns the journal must not show.
  // For each column owned by the split, a lookup through the journal may find nothing or another
  // definition of that name, but never the split's own.
  for (const auto& column : split->columns) {
    if (column.ownerTable != table_number::kAuditSplit) continue;
    const CatalogColumn* same = FindColumn(*journal, column.name);
    EXPECT_TRUE(same == nullptr || same->ownerTable != table_number::kAuditSplit) << column.name;
  }
  // NOMINAL_CODE has one definition per table; the journal's is computed.
  EXPECT_EQ(FindColumn(*split, "NOMINAL_CODE")->code, 0);
  // Code 0 on the split's definition marks a stored column, while the journal's carries
  // computation code 31.
  EXPECT_EQ(FindColumn(*journal, "NOMINAL_CODE")->code, 31);

  const CatalogTable* sales = FindCatalogTable("SALES_LEDGER");
  const CatalogTable* purchase = FindCatalogTable("PURCHASE_LEDGER");
  ASSERT_TRUE(sales && purchase);
  EXPECT_NE(FindColumn(*sales, "STATUS_TEXT"), nullptr);
  EXPECT_NE(FindColumn(*purchase, "STATUS_TEXT"), nullptr);
  EXPECT_NE(FindColumn(*sales, "DISCOUNT_TYPE"), nullptr);
  // DISCOUNT_TYPE belongs to the sales ledger only, whereas STATUS_TEXT is found in both ledgers.
  EXPECT_EQ(FindColumn(*purchase, "DISCOUNT_TYPE"), nullptr);
  // Each ledger has its own key for ACCOUNT_REF, matching the index files 13 and 14 in the table
  // list, so the lookup must respect the table and not just the name.
  EXPECT_EQ(FindColumn(*sales, "ACCOUNT_REF")->keyIndex, 13);
  EXPECT_EQ(FindColumn(*purchase, "ACCOUNT_REF")->keyIndex, 14);
}

TEST(CatalogLookup, NamesMatchWithoutCaseAndWithTheSeparator) {
  const CatalogTable* sales = FindCatalogTable("SALES_LEDGER");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(FindCatalogTable("sales_ledger"), sales);
  // The second argument is the character that stands for "_" in the name searched for; here a
  // blank does.
  EXPECT_EQ(FindCatalogTable("Sales Ledger", ' '), sales);
  EXPECT_EQ(FindCatalogTable("SALES LEDGER"), nullptr);  // a space is no "_" by default
  // A name that is merely the beginning of a table name does not match.
  EXPECT_EQ(FindCatalogTable("SALES_LEDGE"), nullptr);
  EXPECT_EQ(FindCatalogTable(""), nullptr);
  EXPECT_EQ(FindCatalogTableByNumber(11), sales);
  EXPECT_EQ(FindCatalogTableByNumber(999), nullptr);
  const CatalogColumn* ref = FindColumn(*sales, "account-ref", '-');
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->name, "ACCOUNT_REF");

  const CatalogTable* currency = FindCatalogTable("CURRENCY");
  ASSERT_NE(currency, nullptr);
  // CURRENCY has no index file to search. Its first column, NUMBER, carries the record number key
  // instead.
  EXPECT_TRUE(currency->IsRecordNumberKeyed());
  EXPECT_EQ(ColumnsOf(*currency).begin()->name, "NUMBER");
  EXPECT_EQ(ColumnsOf(*currency).begin()->keyIndex, kRecordNumberKey);
}

TEST(CatalogValues, ColumnSizeAndResolvedScale) {
  const CatalogTable* company = FindCatalogTable("COMPANY");
  const CatalogTable* item = FindCatalogTable("SOP_ITEM");
  const CatalogTable* stock = FindCatalogTable("STOCK");
  ASSERT_TRUE(company && item && stock);
  const CatalogColumn* name = FindColumn(*company, "NAME");  // VARCHAR 61
  ASSERT_NE(name, nullptr);
  // The length of 61 includes the terminator, which the reported size leaves out.
  EXPECT_EQ(ColumnSize(*name), 60u);
  const CatalogColumn* unitPrice = FindColumn(*item, "UNIT_PRICE");
  ASSERT_NE(unitPrice, nullptr);
  EXPECT_EQ(unitPrice->scale, kScaleUnitPrice);
  // The scale in the definition is a marker replaced by a company setting. Passing 3 for unit
  // prices and 4 for quantities shows which one was taken: UNIT_PRICE gives 3 and QTY_MAKEUP gives
  // 4, while AGED_30 stays at 2 with either.
  EXPECT_EQ(ResolvedScale(*unitPrice, 3, 4), 3);
  const CatalogColumn* makeup = FindColumn(*stock, "QTY_MAKEUP");
  EXPECT_EQ(ResolvedScale(*makeup, 3, 4), 4);
  const CatalogColumn* aged = FindColumn(*FindCatalogTable("AUDIT_HEADER"), "AGED_30");
  EXPECT_EQ(ResolvedScale(*aged, 3, 4), 2);
  EXPECT_EQ(ColumnSize(*aged), 8u);

  std::size_t charColumns = 0;
  for (const auto& table : CatalogTables()) {
    for (const auto& column : ColumnsOf(table)) {
      if (column.sqlType != kSqlChar) continue;
      ++charColumns;
      EXPECT_EQ(column.length, 1);
      // A one-byte CHAR has no room beside the terminator, so its size is 0 and callers must not
      // expect at least 1.
      EXPECT_EQ(ColumnSize(column), 0u);
    }
  }
  // Keeps the loop from passing without having checked a single CHAR column.
  EXPECT_GE(charColumns, 1u);
  // The company record offsets of the two decimal-place settings are those of its columns.
  EXPECT_EQ(FindColumn(*company, "UNIT_DECIMAL_PLACE")->offset, kCompanyUnitDecimalOffset);
  EXPECT_EQ(FindColumn(*company, "QTY_DECIMAL_PLACE")->offset, kCompanyQtyDecimalOffset);
}

TEST(TableList, LoadCatalogAppendsTheMainListThenRemittance) {
  TableList list;
  EXPECT_TRUE(LoadCatalog(list));
  // The 100 tables of the main list and REMITTANCE after them.
  ASSERT_EQ(list.size(), 101u);
  EXPECT_EQ(list.front().name, "COMPANY");
  EXPECT_EQ(list.back().name, "REMITTANCE");
  // The list entry points to the same column array as the catalog, so loading does not copy column
  // definitions.
  EXPECT_EQ(list[2].columns.data(), CatalogTables()[2].columns.data());

  TableList two;
  ASSERT_TRUE(AppendTableList(two, CatalogTables().subspan(0, 1)));
  // Position 5 of the catalog is AUDIT_HEADER, which must follow the entry already in the list
  // instead of replacing it.
  ASSERT_TRUE(AppendTableList(two, CatalogTables().subspan(5, 1)));
  // Appending nothing succeeds and leaves the two entries as they are.
  ASSERT_TRUE(AppendTableList(two, {}));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].name, "AUDIT_HEADER");
}

}  // namespace
}  // namespace corvant
