// Catalog function tests: a statement on a connection that has the catalog's table list and
// a company record of its own (unit prices with 3 decimals, quantities with 4), and a reader
// that fetches a whole result as text.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalog/file_table_setup.h"
#include "connect/connection.h"
#include "driver/catalog_functions.h"
#include "unit/driver/retrieval_fixture.h"

namespace corvant::testing {

using TextRow = std::vector<std::optional<std::string>>;

inline constexpr std::uint16_t kUnitDecimals = 3;
inline constexpr std::uint16_t kQuantityDecimals = 4;

class CatalogFunctionsTest : public RetrievalTest {
 protected:
  static std::filesystem::path CompanyDir() {
    return std::filesystem::temp_directory_path() / ("corv_catalog_functions_" + std::to_string(getpid()));
  }
  // The catalog functions read no file of the company but its company record.
  static void WriteCompany(std::uint16_t unitDecimals, std::uint16_t quantityDecimals) {
    std::filesystem::create_directories(CompanyDir());
    std::string record(kCompanyRecordSize, '\0');
    record[0] = 0x11;
    record[kCompanyUnitDecimalOffset] = static_cast<char>(unitDecimals);
    record[kCompanyQtyDecimalOffset] = static_cast<char>(quantityDecimals);
    std::ofstream(CompanyDir() / "SETUP.DTA", std::ios::binary | std::ios::trunc) << record;
  }
  static void SetUpTestSuite() { WriteCompany(kUnitDecimals, kQuantityDecimals); }
  static void TearDownTestSuite() { std::filesystem::remove_all(CompanyDir()); }

  void SetUp() override {
    RetrievalTest::SetUp();
    Connection& c = dbc().connection;
    ASSERT_TRUE(LoadCatalog(c.tables));
    ASSERT_TRUE(BuildFileTable(c.files, CompanyDir().string() + "/"));
    c.dataPath = CompanyDir().string() + "/";
    c.rights.fill(0xFF);  // the manager: every table may be read
  }

  // Every row of the result, each visible column read with SQLGetData as text (nullopt for
  // NULL), fetched the way the Driver Manager fetches: SQLExtendedFetch, one row at a time.
  std::vector<TextRow> FetchAll() {
    SQLSMALLINT columns = 0;
    EXPECT_EQ(NumResultCols(stmt(), &columns), SQL_SUCCESS);
    std::vector<TextRow> rows;
    SQLUSMALLINT status = 0;
    while (ExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, &status) == SQL_SUCCESS) {
      TextRow row;
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        char text[256];
        SQLLEN length = 0;
        EXPECT_EQ(GetData(stmt(), c, SQL_C_CHAR, text, sizeof text, &length), SQL_SUCCESS);
        row.push_back(length == SQL_NULL_DATA ? std::nullopt : std::optional<std::string>(text));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // One column of every row.
  static std::vector<std::optional<std::string>> Column(const std::vector<TextRow>& rows, std::size_t c) {
    std::vector<std::optional<std::string>> values;
    for (const TextRow& r : rows) values.push_back(r[c]);
    return values;
  }

  static SQLCHAR* Text(const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); }
};

}  // namespace corvant::testing
