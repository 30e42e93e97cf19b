// SQLColumns: the columns of each table in catalog order with their types, lengths,
// precisions and scales, the company's decimal places, name patterns and the separator,
// and a listing of every table large enough to leave memory.
#include "driver/catalog_functions_result.h"
#include "unit/driver/catalog_functions_fixture.h"

namespace corvant::testing {
namespace {

// Calls Columns on the fixture's statement, fetches the whole result as text with FetchAll and
// compares it with the column lists that ColumnsOf gives for the same catalog tables. The
// enumerators are zero-based places in a TextRow, so kTable is 2 and kRemarks is 11, while GetData
// numbers columns from 1. The company record and the connection's separator are inputs too, so a
// test that needs other values sets them before it calls Columns.
enum Col { kTable = 2, kColumn, kDataType, kTypeName, kPrecision, kLength, kScale, kRadix, kNullable, kRemarks };

class CatalogColumnsTest : public CatalogFunctionsTest {
 protected:
  // Without a column name the pattern is a null pointer with length 0, which lists all columns of
  // the table. A failed call is recorded but does not stop the test, so the fetch still runs.
  std::vector<TextRow> ColumnsOfTable(const char* table, const char* column = nullptr) {
    EXPECT_EQ(Columns(stmt(), nullptr, 0, nullptr, 0, Text(table), SQL_NTS, column ? Text(column) : nullptr,
                      column ? SQL_NTS : 0),
              SQL_SUCCESS);
    return FetchAll();
  }
  // The table name must exist in the catalog, because the lookup result is dereferenced unchecked.
  // Names are wrapped in optional so that the list compares directly with what Column returns.
  static std::vector<std::optional<std::string>> CatalogColumns(const char* table) {
    std::vector<std::optional<std::string>> names;
    for (const CatalogColumn& c : ColumnsOf(*FindCatalogTable(table))) names.emplace_back(std::string(c.name));
    return names;
  }
  static TextRow Find(const std::vector<TextRow>& rows, const std::string& column) {
    for (const TextRow& r : rows) {
      if (r[kColumn] == column) return r;
    }
    ADD_FAILURE() << column << " not listed";
    // Twelve NULL cells let the caller index up to kRemarks (11) after the failure has been
    // recorded.
    return TextRow(12);
  }
};

TEST_F(CatalogColumnsTest, ColumnsOfATableInCatalogOrder) {
  const auto rows = ColumnsOfTable("SALES_LEDGER");
  EXPECT_EQ(Column(rows, kColumn), CatalogColumns("SALES_LEDGER"));
  for (const TextRow& r : rows) {
    EXPECT_EQ(r[kTable], "SALES_LEDGER");
    EXPECT_EQ(r[kNullable], "0");
    EXPECT_EQ(r[kRadix], "10");
    EXPECT_EQ(r[0], std::nullopt);
  }
  const TextRow ref = Find(rows, "ACCOUNT_REF");
  EXPECT_EQ(ref, (TextRow{std::nullopt, std::nullopt, "SALES_LEDGER", "ACCOUNT_REF", "12", "VARCHAR", "8", "24", "0",
                          "10", "0", "Account reference"}));
  const TextRow created = Find(rows, "RECORD_CREATE_DATE");
  EXPECT_EQ(created[kDataType], "11");
  EXPECT_EQ(created[kTypeName], std::nullopt);
  EXPECT_EQ(created[kPrecision], "0");
}

TEST_F(CatalogColumnsTest, LongTextLengths) {
  const TextRow item = Find(ColumnsOfTable("INVOICE_ITEM", "TEXT"), "TEXT");
  EXPECT_EQ(item[kTypeName], "LONG VARCHAR");
  EXPECT_EQ(item[kLength], "32767");
  EXPECT_EQ(item[kPrecision], "32767");
  const TextRow memo = Find(ColumnsOfTable("VAT_RETURN_RECEIPT", "NARRATIVE"), "NARRATIVE");
  // A length of 16 here shows that 32767 is not given to all text columns alike.
  EXPECT_EQ(memo[kLength], "16");
}

TEST_F(CatalogColumnsTest, CompanyDecimalPlacesAsTheyAreNow) {
  auto rows = ColumnsOfTable("STOCK");
  EXPECT_EQ(Find(rows, "SALES_PRICE")[kScale], std::to_string(kUnitDecimals));
  EXPECT_EQ(Find(rows, "QTY_IN_STOCK")[kScale], std::to_string(kQuantityDecimals));
  // The application changes its settings while the connection stays open.
  WriteCompany(5, 1);
  rows = ColumnsOfTable("STOCK");
  // The scales move from 3 and 4 to 5 and 1 without a new connection, so Columns must take them
  // from the company record at each call.
  EXPECT_EQ(Find(rows, "SALES_PRICE")[kScale], "5");
  EXPECT_EQ(Find(rows, "QTY_IN_STOCK")[kScale], "1");
  // The record is written once for the whole suite, so the old decimals must go back for the tests
  // that follow.
  WriteCompany(kUnitDecimals, kQuantityDecimals);
}

TEST_F(CatalogColumnsTest, SharedColumnListsShowOnlyTheTablesOwnColumns) {
  for (const char* table : {"AUDIT_SPLIT", "AUDIT_JOURNAL"}) {
    EXPECT_EQ(Column(ColumnsOfTable(table), kColumn), CatalogColumns(table)) << table;
  }
  // Different column counts prove that the loop did not compare one common list twice.
  EXPECT_NE(CatalogColumns("AUDIT_SPLIT").size(), CatalogColumns("AUDIT_JOURNAL").size());
}

TEST_F(CatalogColumnsTest, ColumnPatternsAndTheSeparator) {
  const auto accountColumns = ColumnsOfTable("SALES_LEDGER", "ACCOUNT%");
  // An empty result would let the loop below pass without checking a name.
  ASSERT_FALSE(accountColumns.empty());
  for (const TextRow& r : accountColumns) EXPECT_EQ(r[kColumn]->rfind("ACCOUNT", 0), 0u);

  dbc().connection.separator = ' ';
  const auto rows = ColumnsOfTable("SALES LEDGER", "ACCOUNT REF");
  // The separator takes the place of the underscore in both patterns and in the returned names.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][kColumn], "ACCOUNT REF");
  EXPECT_EQ(rows[0][kTable], "SALES LEDGER");
}

TEST_F(CatalogColumnsTest, EveryColumnOfEveryTableLeavesMemoryAndComesBackInOrder) {
  std::vector<std::pair<std::string, std::string>> expected;
  for (const CatalogTable& t : dbc().connection.tables) {
    for (const CatalogColumn& c : ColumnsOf(t)) expected.emplace_back(t.name, c.name);
  }
  ASSERT_EQ(Columns(stmt(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS);
  const auto* result = dynamic_cast<const CatalogResultSet*>(stmt().result.get());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->Spilled());
  EXPECT_GT(stmt().files.work[0].file.Size(), kCatalogRowBlockBytes);

  SQLLEN count = 0;
  RowCount(stmt(), &count);
  EXPECT_EQ(static_cast<std::size_t>(count), expected.size());
  const auto rows = FetchAll();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i][kTable], expected[i].first) << i;
    ASSERT_EQ(rows[i][kColumn], expected[i].second) << i;
  }
  // Scrolling back reads the spilled rows again.
  ASSERT_EQ(ExtendedFetch(stmt(), SQL_FETCH_ABSOLUTE, 2, nullptr, nullptr), SQL_SUCCESS);
  char name[80];
  SQLLEN length = 0;
  GetData(stmt(), kColumn + 1, SQL_C_CHAR, name, sizeof name, &length);
  EXPECT_EQ(std::string(name), expected[1].second);
}

}  // namespace
}  // namespace corvant::testing
