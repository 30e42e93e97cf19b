// SQLGetTypeInfo, with the ODBC 3 type codes the Driver Manager passes on, and the empty
// results of SQLStatistics and SQLSpecialColumns.
#include "unit/driver/catalog_functions_fixture.h"

namespace corvant::testing {
namespace {

// Requests type lists and the two empty catalog results, then checks rows, column counts and
// column names through the fixture's statement. Each request replaces the result of the one before
// it, so the loops never close the cursor. A type the driver does not have still succeeds and
// gives an empty result.
TEST_F(CatalogFunctionsTest, AllTypes) {
  ASSERT_EQ(GetTypeInfo(stmt(), SQL_ALL_TYPES), SQL_SUCCESS);
  const auto rows = FetchAll();
  EXPECT_EQ(Column(rows, 0),
            (std::vector<std::optional<std::string>>{"CHAR", "VARCHAR", "LONG VARCHAR", "DECIMAL", "NUMERIC",
                                                     "TINYINT", "SMALLINT", "INTEGER", "REAL", "FLOAT", "DOUBLE",
                                                     "DATE", "TIME"}));
  // These precisions follow the order of the names above. Character types, DECIMAL and NUMERIC
  // give 0, while DATE and TIME give their text lengths: yyyy-mm-dd is 10 characters, hh:mm:ss is
  // 8.
  EXPECT_EQ(Column(rows, 2), (std::vector<std::optional<std::string>>{"0", "0", "0", "0", "0", "3", "5", "10", "7",
                                                                      "15", "15", "10", "8"}));
  // Row 3 is DECIMAL and row 7 below is INTEGER, so both checks depend on the order tested first.
  EXPECT_EQ(rows[3][5], "precision, scale");
  EXPECT_EQ(rows[7], (TextRow{"INTEGER", "4", "10", std::nullopt, std::nullopt, std::nullopt, "1", "0", "2", "0",
                              "0", "0", std::nullopt}));
}

TEST_F(CatalogFunctionsTest, OneType) {
  struct Case {
    SQLSMALLINT type;
    std::optional<std::string> name;
  };
  // Codes 91 and 92 must find DATE and TIME although the driver's own list is in ODBC 2 style.
  const Case cases[] = {{SQL_VARCHAR, "VARCHAR"}, {SQL_TIMESTAMP, std::nullopt}, {91, "DATE"}, {92, "TIME"},
                        {93, std::nullopt},       {-9, std::nullopt},          {-3, std::nullopt}};
  for (const Case& c : cases) {
    ASSERT_EQ(GetTypeInfo(stmt(), c.type), SQL_SUCCESS) << c.type;
    const auto rows = FetchAll();
    ASSERT_EQ(rows.size(), c.name ? 1u : 0u) << c.type;
    if (c.name) {
      EXPECT_EQ(rows[0][0], c.name);
    }
  }
  ASSERT_EQ(GetTypeInfo(stmt(), SQL_VARCHAR), SQL_SUCCESS);
  const TextRow varchar = FetchAll().at(0);
  EXPECT_EQ(varchar[3], "\"");
  EXPECT_EQ(varchar[4], "\"");
  // Searchable is 3, usable with any comparison including LIKE; INTEGER above has 2, all except
  // LIKE.
  EXPECT_EQ(varchar[8], "3");
  EXPECT_EQ(varchar[7], "1");
}

TEST_F(CatalogFunctionsTest, StatisticsAndSpecialColumnsHaveColumnsAndNoRows) {
  struct Case {
    bool statistics;
    SQLSMALLINT columns;
    const char* last;
  };
  for (const Case& c : {Case{true, 13, "FILTER_CONDITION"}, Case{false, 7, "SCALE"}}) {
    if (c.statistics) {
      ASSERT_EQ(Statistics(stmt(), nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK),
                SQL_SUCCESS);
    } else {
      ASSERT_EQ(SpecialColumns(stmt(), SQL_BEST_ROWID, nullptr, 0, nullptr, 0, Text("STOCK"), SQL_NTS, SQL_SCOPE_SESSION,
                               SQL_NULLABLE),
                SQL_SUCCESS);
    }
    SQLSMALLINT count = 0;
    NumResultCols(stmt(), &count);
    EXPECT_EQ(count, c.columns);
    char name[32];
    SQLSMALLINT length = 0;
    DescribeCol(stmt(), static_cast<SQLUSMALLINT>(count), Text(name), sizeof name, &length, nullptr, nullptr, nullptr,
                nullptr);
    // Describing the column at the reported count shows that the names end exactly there.
    EXPECT_STREQ(name, c.last);
    // No data, rather than an error, proves that an open result exists.
    EXPECT_EQ(Fetch(stmt()), SQL_NO_DATA_FOUND);
  }
}

}  // namespace
}  // namespace corvant::testing
