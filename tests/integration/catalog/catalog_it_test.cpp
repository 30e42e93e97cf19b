// The catalog functions through the unixODBC Driver Manager, as an ODBC 3 application sees
// them: every table in catalog order, patterns, the list requests the driver cannot answer,
// columns with their lengths and precisions, the separator as a space, the listing of every
// column, and the type rows for the ODBC 3 type codes.
#include "catalog/catalog.h"
#include "integration/retrieval/odbc_session.h"

namespace corvant::testing {
namespace {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The suite adds nothing of its own: the connected `stmt_` handle and the fetch helpers come from
// DemoSession.
class CatalogIt : public DemoSession {};

// Here c counts from 0 while ColumnName counts from 1, so index 2 is the third result column. A
// row that is too short makes at() throw, which fails the test instead of reading past the row.
std::vector<std::optional<std::string>> ColumnOf(const Rows& rows, std::size_t c) {
  std::vector<std::optional<std::string>> values;
  for (const auto& r : rows) values.push_back(r.at(c));
  return values;
}

// The expected names are read from CatalogTables(), so the test follows the catalog when tables
// are added and still pins the order.
TEST_F(CatalogIt, AllTablesInCatalogOrderWithOdbc2ColumnNames) {
  ASSERT_EQ(SQLTables(stmt_, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(ColumnName(1), "TABLE_QUALIFIER");
  EXPECT_EQ(ColumnName(2), "TABLE_OWNER");
  EXPECT_EQ(ColumnName(5), "REMARKS");
  const Rows rows = FetchAllText();
  std::vector<std::optional<std::string>> expected;
  for (const CatalogTable& t : CatalogTables()) expected.emplace_back(std::string(t.name));
  EXPECT_EQ(ColumnOf(rows, 2), expected);
  for (const auto& r : rows) {
    EXPECT_EQ(r[3], "TABLE");
    // The remarks must be NULL, which differs from an empty string.
    EXPECT_EQ(r[4], std::nullopt);
  }
}

// A pattern must cover the whole name. "SALES%" finds three tables, the lower-case name finds its
// table whatever the case, and "SALES_LEDGE", one letter short, finds none.
TEST_F(CatalogIt, TablePatterns) {
  ASSERT_EQ(SQLTables(stmt_, nullptr, 0, nullptr, 0, Text("SALES%"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(ColumnOf(FetchAllText(), 2),
            (std::vector<std::optional<std::string>>{"SALES_LEDGER", "SALES_ORDER", "SALES_DEL_ADDR"}));
  // The handle still has the previous result open. It must be closed before the next catalog call,
  // which would otherwise fail with an invalid cursor state.
  SQLFreeStmt(stmt_, SQL_CLOSE);
  ASSERT_EQ(SQLTables(stmt_, nullptr, 0, nullptr, 0, Text("sales_ledger"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(FetchAllText().size(), 1u);
  SQLFreeStmt(stmt_, SQL_CLOSE);
  ASSERT_EQ(SQLTables(stmt_, nullptr, 0, nullptr, 0, Text("SALES_LEDGE"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(FetchAllText().size(), 0u);
}

// "%" with an empty owner and table name is ODBC's special request for the list of qualifiers.
// Null arguments, as used above, ask for tables instead.
TEST_F(CatalogIt, QualifierListIsNotAvailable) {
  EXPECT_EQ(SQLTables(stmt_, Text("%"), SQL_NTS, Text(""), SQL_NTS, Text(""), SQL_NTS, nullptr, 0), SQL_ERROR);
  const auto diagnostics = StmtDiagnostics();
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_EQ(diagnostics[0], "HYC00 Driver not capable") << ::testing::PrintToString(diagnostics);
}

TEST_F(CatalogIt, ColumnsOfSalesLedger) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(ColumnName(7), "PRECISION");
  EXPECT_EQ(ColumnName(8), "LENGTH");
  const Rows rows = FetchAllText();
  std::vector<std::optional<std::string>> expected;
  for (const CatalogColumn& c : ColumnsOf(*FindCatalogTable("SALES_LEDGER"))) expected.emplace_back(std::string(c.name));
  EXPECT_EQ(ColumnOf(rows, 3), expected);
  for (const auto& r : rows) {
    // Index 10 is NULLABLE, and "0" is SQL_NO_NULLS.
    EXPECT_EQ(r[10], "0") << *r[3];
    if (r[3] == "ACCOUNT_REF") {
      EXPECT_EQ(r[5], "VARCHAR");
      EXPECT_EQ(r[6], "8");   // characters
      EXPECT_EQ(r[7], "24");  // the bytes of their UTF-8, as SQL_COLUMN_LENGTH counts
    }
    // This column is listed without a type name and with precision 0, so its row must be present
    // even though its type is NULL.
    if (r[3] == "RECORD_CREATE_DATE") {
      EXPECT_EQ(r[5], std::nullopt);
      EXPECT_EQ(r[6], "0");
    }
  }
}

// One running index walks the rows in step with the nested catalog loops. The bound is asserted
// before each access, and the comparison after the loops catches surplus rows.
TEST_F(CatalogIt, EveryColumnOfEveryTableInOrder) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS);
  const Rows rows = FetchAllText();
  std::size_t i = 0;
  for (const CatalogTable& t : CatalogTables()) {
    for (const CatalogColumn& c : ColumnsOf(t)) {
      ASSERT_LT(i, rows.size());
      ASSERT_EQ(rows[i][2], std::string(t.name)) << i;
      ASSERT_EQ(rows[i][3], std::string(c.name)) << i;
      ++i;
    }
  }
  EXPECT_EQ(i, rows.size());
}

TEST_F(CatalogIt, ItemTextsAreLong) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("INVOICE_ITEM"), SQL_NTS, Text("TEXT"), SQL_NTS),
            SQL_SUCCESS);
  const Rows rows = FetchAllText();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][7], "32767");
}

TEST_F(CatalogIt, TypeInfo) {
  ASSERT_EQ(SQLGetTypeInfo(stmt_, SQL_ALL_TYPES), SQL_SUCCESS);
  EXPECT_EQ(FetchAllText().size(), 13u);
  struct Case {
    SQLSMALLINT type;
    std::size_t rows;
  };
  // A type the driver does not offer is no error: the call succeeds with an empty result, as for
  // SQL_WVARCHAR.
  for (const Case& c : {Case{SQL_VARCHAR, 1}, Case{SQL_TYPE_DATE, 1}, Case{SQL_TYPE_TIME, 1},
                        Case{SQL_TYPE_TIMESTAMP, 0}, Case{SQL_WVARCHAR, 0}, Case{SQL_VARBINARY, 0}}) {
    // The first pass closes the SQL_ALL_TYPES result, later passes the one before them.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    ASSERT_EQ(SQLGetTypeInfo(stmt_, c.type), SQL_SUCCESS) << c.type;
    const Rows rows = FetchAllText();
    EXPECT_EQ(rows.size(), c.rows) << c.type;
    if (c.type == SQL_VARCHAR && !rows.empty()) {
      EXPECT_EQ(rows[0][3], "\"");
      // Index 8 is SEARCHABLE; 3 means the type can be used in any WHERE comparison, LIKE
      // included.
      EXPECT_EQ(rows[0][8], "3");
    }
  }
}

// An empty answer still describes its columns, so an application can count and bind them before
// the first fetch reports no data.
TEST_F(CatalogIt, StatisticsAndSpecialColumnsAreEmpty) {
  ASSERT_EQ(SQLStatistics(stmt_, nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK),
            SQL_SUCCESS);
  SQLSMALLINT columns = 0;
  SQLNumResultCols(stmt_, &columns);
  EXPECT_EQ(columns, 13);
  EXPECT_EQ(SQLFetch(stmt_), SQL_NO_DATA);
  SQLFreeStmt(stmt_, SQL_CLOSE);
  ASSERT_EQ(SQLSpecialColumns(stmt_, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, SQL_SCOPE_SESSION,
                              SQL_NULLABLE),
            SQL_SUCCESS);
  SQLNumResultCols(stmt_, &columns);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(SQLFetch(stmt_), SQL_NO_DATA);
}

class CatalogItWithSpaces : public DemoSession {
 protected:
  // Choosing another data source is the one difference from the other suite.
  const char* Dsn() const override { return "DemoSpace"; }
};

// Names are given and returned with spaces, so both the matching and the output have to apply the
// separator.
TEST_F(CatalogItWithSpaces, SeparatorIsASpace) {
  ASSERT_EQ(SQLColumns(stmt_, nullptr, 0, nullptr, 0, Text("SALES LEDGER"), SQL_NTS, Text("ACCOUNT REF"), SQL_NTS),
            SQL_SUCCESS);
  const Rows rows = FetchAllText();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][2], "SALES LEDGER");
  EXPECT_EQ(rows[0][3], "ACCOUNT REF");
}

}  // namespace
}  // namespace corvant::testing
