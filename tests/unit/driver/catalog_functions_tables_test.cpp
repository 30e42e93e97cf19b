// SQLTables: every table in catalog order, name patterns, the list requests the driver cannot
// answer, and the table type list.
#include <algorithm>

#include "connect/logon.h"
#include "driver/call_frame.h"
#include "unit/driver/catalog_functions_fixture.h"

namespace corvant::testing {
namespace {

// Lists tables through Tables, reads the rows with FetchAll and checks names, order, filters and
// error states. The expected names come from the connection's own table list, in its order and
// without tables whose hidden flag is set. Rights and separator belong to the connection and must
// be changed before the call whose result they should affect. Several tests call Tables repeatedly
// on one statement without closing it, relying on each new result to replace the previous one.
std::vector<std::optional<std::string>> CatalogNames(const Connection& c) {
  std::vector<std::optional<std::string>> names;
  for (const CatalogTable& t : c.tables) {
    if (t.hidden == 0) names.emplace_back(std::string(t.name));
  }
  return names;
}

TEST_F(CatalogFunctionsTest, AllTablesInCatalogOrder) {
  ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS);
  const auto rows = FetchAll();
  // The fixed count catches a lost or added table that the next check would miss, since its
  // expected names come from the same list as the rows.
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(Column(rows, 2), CatalogNames(dbc().connection));
  EXPECT_EQ(*rows.front()[2], "COMPANY");
  EXPECT_EQ(*rows.back()[2], "REMITTANCE");
  for (const TextRow& row : rows) {
    EXPECT_EQ(row[0], std::nullopt);
    EXPECT_EQ(row[1], std::nullopt);
    EXPECT_EQ(row[3], "TABLE");
    EXPECT_EQ(row[4], std::nullopt);
  }

  char name[32];
  // No ODBC nullability code is 9, so reading SQL_NO_NULLS (0) afterwards proves that the call
  // wrote it.
  SQLSMALLINT length = 0, type = 0, scale = 0, nullable = 9;
  SQLULEN size = 0;
  ASSERT_EQ(DescribeCol(stmt(), 3, Text(name), sizeof name, &length, &type, &size, &scale, &nullable), SQL_SUCCESS);
  EXPECT_STREQ(name, "TABLE_NAME");
  EXPECT_EQ(type, SQL_VARCHAR);
  EXPECT_EQ(size, 64u);
  EXPECT_EQ(nullable, SQL_NO_NULLS);
}

TEST_F(CatalogFunctionsTest, TableNamePatterns) {
  // The count is checked for each case, the names only when some are given. An empty list
  // therefore stands for no match with count 0 and for the full listing with count 101.
  struct Case {
    const char* pattern;
    SQLSMALLINT length;
    std::vector<std::optional<std::string>> names;  // empty: every table
    std::size_t count;
  };
  const std::vector<std::optional<std::string>> sales{"SALES_LEDGER", "SALES_ORDER", "SALES_DEL_ADDR"};
  // Case is ignored, and a trailing "%" matches any ending: "sales%" finds three tables. Without
  // it the whole name must match, so "SALES_LEDGE" finds nothing. A null-terminated empty pattern
  // matches everything, just as length 0 does.
  const Case cases[] = {
      {"SALES%", SQL_NTS, sales, 3},
      {"sales%", SQL_NTS, sales, 3},
      {"SALES%XYZ", 6, sales, 3},  // only the first six characters are the pattern
      {"sales_ledger", SQL_NTS, {"SALES_LEDGER"}, 1},
      {"SALES_LEDGE", SQL_NTS, {}, 0},
      {"SALES%LEDGER", SQL_NTS, {}, 0},  // "%" inside a pattern is an ordinary character
      {"SALES_LEDGER", 0, {}, 101},       // length 0 matches every name
      {"%", SQL_NTS, {}, 101},
      {"", SQL_NTS, {}, 101},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, Text(c.pattern), c.length, nullptr, 0), SQL_SUCCESS) << c.pattern;
    const auto rows = FetchAll();
    EXPECT_EQ(rows.size(), c.count) << c.pattern;
    if (!c.names.empty()) {
      EXPECT_EQ(Column(rows, 2), c.names) << c.pattern;
    }
  }
  // The length -7 is neither a count nor SQL_NTS (-3), so the call must fail with S1090 instead of
  // reading the pattern.
  const auto badLength = [&](StmtRecord& s) { return Tables(s, nullptr, 0, nullptr, 0, Text("SALES%"), -7, nullptr, 0); };
  EXPECT_EQ(StmtCall(&stmt(), {"SQLTables", TraceCategory::Catalog}, badLength), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1090"});
}

TEST_F(CatalogFunctionsTest, QualifierAndOwnerListsAreNotAvailable) {
  // "%" as qualifier with empty owner and table asks for the list of qualifiers, which ends in
  // S1C00, driver not capable.
  EXPECT_EQ(Tables(stmt(), Text("%"), SQL_NTS, Text(""), SQL_NTS, Text(""), SQL_NTS, nullptr, 0), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1C00"});
  EXPECT_EQ(Tables(stmt(), nullptr, 0, Text("%"), SQL_NTS, nullptr, 0, nullptr, 0), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1C00"});
  // A qualifier given with a table pattern is not the list request.
  ASSERT_EQ(Tables(stmt(), Text("%"), SQL_NTS, nullptr, 0, Text("STOCK"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  // The qualifier "%" is accepted here and does not narrow the result.
  EXPECT_EQ(FetchAll().size(), 1u);
}

TEST_F(CatalogFunctionsTest, TableTypes) {
  struct Case {
    const char* types;
    std::size_t count;
  };
  // Quotes around a type are optional, case does not matter, and one matching entry in the list is
  // enough. "%" and an empty string set no limit, while a list without TABLE succeeds with no
  // rows.
  const Case cases[] = {{"TABLE", 1}, {"'VIEW','TABLE'", 1}, {"table", 1}, {"'VIEW'", 0},
                        {"SYSTEM TABLE", 0}, {"%", 1}, {"", 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, Text(c.types), SQL_NTS), SQL_SUCCESS);
    EXPECT_EQ(FetchAll().size(), c.count) << c.types;
  }
}

TEST_F(CatalogFunctionsTest, ListOfTableTypes) {
  // The three names must be empty strings, not null pointers, for "%" to ask for the list of
  // types; only the type column of its single row is filled.
  ASSERT_EQ(Tables(stmt(), Text(""), SQL_NTS, Text(""), SQL_NTS, Text(""), SQL_NTS, Text("%"), SQL_NTS), SQL_SUCCESS);
  const auto rows = FetchAll();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TextRow{std::nullopt, std::nullopt, std::nullopt, "TABLE", std::nullopt}));
}

TEST_F(CatalogFunctionsTest, OnlyTablesTheUserMayRead) {
  const int guard = TableRightsByte(table_number::kSalesLedger);
  // A negative index would become a huge one in the cast below.
  ASSERT_GE(guard, 0);
  // Only the read bit of this byte is cleared; the fixture has set all other rights.
  dbc().connection.rights[static_cast<std::size_t>(guard)] &= static_cast<std::uint8_t>(~kTableRightBit);
  ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, Text("SALES%"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  const auto names = Column(FetchAll(), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), std::optional<std::string>("SALES_LEDGER")), 0);
  // Other SALES tables must remain, or the missing name could simply come from an empty listing.
  EXPECT_FALSE(names.empty());
  ASSERT_EQ(Columns(stmt(), nullptr, 0, nullptr, 0, Text("SALES_LEDGER"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  // Columns of a table the user may not read give an empty result, not an error.
  EXPECT_TRUE(FetchAll().empty());
}

TEST_F(CatalogFunctionsTest, SeparatorCharacterInNamesAndPatterns) {
  dbc().connection.separator = ' ';
  ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, Text("SALES LEDGER"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  const auto rows = FetchAll();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][2], "SALES LEDGER");
}

TEST_F(CatalogFunctionsTest, ANewCatalogResultReplacesTheLast) {
  ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), SQL_SUCCESS);
  // One fetch leaves the first result open in the middle; the next Tables call must still start at
  // its own first row.
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  ASSERT_EQ(Tables(stmt(), nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, nullptr, 0), SQL_SUCCESS);
  EXPECT_EQ(FetchAll().size(), 1u);
  // Closing the cursor ends a catalog result altogether.
  ASSERT_EQ(FreeStmt(stmt(), SQL_CLOSE), SQL_SUCCESS);
  SQLSMALLINT columns = 9;
  NumResultCols(stmt(), &columns);
  EXPECT_EQ(columns, 0);
  // After the close a fetch is an error, unlike a fetch from an empty result, which reports no
  // data.
  EXPECT_EQ(Fetch(stmt()), SQL_ERROR);
}

}  // namespace
}  // namespace corvant::testing
