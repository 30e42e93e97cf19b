// SELECT statements end to end through the unixODBC Driver Manager, as an ODBC 2
// application, over a small company built for them: aggregates over no rows, TOP, sort
// order, NULL operands, the stored values that read as NULL, code-page texts, the item
// file's control record, rowsets and fetch types of static and forward-only cursors,
// bookmarks of a sorted result, keyset-driven and dynamic cursors (also over every table of
// the demo company), a long text in pieces, cut values, SQLCancel outside an execution.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "company_writer/company_builder.h"
#include "company_writer/demo_company.h"
#include "integration/query/query_session.h"

namespace corvant::testing {
namespace {

// Five customers in record order. C003's telephone, credit limit, department and fund are
// stored as all 0xFF bytes; B002 has no opening date; D004 and E005 have the discount type
// bytes 200 and 100.
const std::array<const char*, 5> kCustomerNames = {"Alpha Stores", "beta traders", "Gamma Supplies Ltd", "Delta & Sons",
                                                   "epsilon Ltd"};

std::string LongDetails() {
  std::string text;
  for (int i = 0; text.size() < 1000; ++i) text += "line " + std::to_string(i) + "; ";
  text.resize(999);
  return text + ".";  // trailing blanks would be trimmed
}

void FillColumn(Record& record, std::string_view table, std::string_view column, std::uint8_t byte) {
  const CatalogColumn* c = FindColumn(*FindCatalogTable(table), column);
  ASSERT_NE(c, nullptr) << column;
  record.Fill(c->offset, c->length, byte);
}

class QueryWorld {
 public:
  static QueryWorld& Get() {
    static QueryWorld world;
    return world;
  }
  const std::filesystem::path& company() const { return company_; }
  const OdbcEnvironment& odbc() const { return *odbc_; }

 private:
  QueryWorld() {
    std::filesystem::create_directories(dir_ / "config");
    setenv("CORVANT_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    odbc_ = std::make_unique<OdbcEnvironment>(dir_ / "odbc", CORVANT_DRIVER_PATH, std::vector<OdbcDataSource>{});

    CompanyBuilder company;
    company.Company().SetValue("NAME", std::string("Query Test Ltd"));
    company.SetFinancialYear(2024, 1);
    company.AddNominal("4000", "Sales");
    const double balances[] = {120.5, 0, 75.25, 300, -40};
    const std::int64_t discountTypes[] = {0, 0, 0, 200, 100};  // TINYINT bytes
    const char* refs[] = {"A001", "B002", "C003", "D004", "E005"};
    for (int i = 0; i < 5; ++i) {
      Record& customer = company.AddCustomer(refs[i], kCustomerNames[i]);
      customer.SetValue("BALANCE", balances[i]);
      customer.SetValue("DISCOUNT_TYPE", discountTypes[i]);
      customer.SetValue("TELEPHONE", std::string("0161 000 00") + std::to_string(i));
      if (i != 1) customer.SetValue("DATE_ACCOUNT_OPENED", CalendarDate{2024, 1, 15 + i});
    }
    Record& gamma = *company.FindAccount(8, "C003");
    FillColumn(gamma, "SALES_LEDGER", "TELEPHONE", 0xFF);
    FillColumn(gamma, "SALES_LEDGER", "CREDIT_LIMIT", 0xFF);
    FillColumn(gamma, "SALES_LEDGER", "DEPT_NUMBER", 0xFF);
    FillColumn(gamma, "SALES_LEDGER", "DEFAULT_FUND_ID", 0xFF);

    company.AddStock("WIDGET", "Widget").SetValue("WEB_DETAILS", LongDetails());
    company.FindStock("WIDGET")->SetValue("LOCATION", std::string("Shelf a"));
    // The application stores Windows-1252 text: "Café Noël € 10" as 14 bytes.
    Record& cafe = company.AddStock("CAFE", "");
    const CatalogColumn* description = FindColumn(*FindCatalogTable("STOCK"), "DESCRIPTION");
    cafe.PutText(description->offset, description->length, "Caf\xE9 No\xEBl \x80 10");
    cafe.SetValue("LOCATION", std::string("SHELF A"));  // the same group as "Shelf a"

    // An invoice of two lines; the item file's control record is record 1, before them.
    Record& invoice = company.AddDocument(DocumentKind::Invoice, 1);
    company.AddItem(DocumentKind::Invoice, invoice).SetValue("NOMINAL_CODE", std::string("4000"));
    company.AddItem(DocumentKind::Invoice, invoice).SetValue("NOMINAL_CODE", std::string("4010"));

    // One sales invoice of two lines, posted after the balances above are set: posting
    // changes the customer's balance, so E005's is set again.
    company.Post(MakeTransaction(TranType::SI, {2024, 3, 1}, "E005", "INV1", "Goods",
                                 {MakeSplit("4000", 100, 20, 1, "Bolts"), MakeSplit("4000", 50, 10, 1, "Nuts")}));
    company.FindAccount(8, "E005")->SetValue("BALANCE", -40.0);

    company.Write(company_, {.force = true});
  }
  ~QueryWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_ = std::filesystem::path(CORVANT_IT_DIR) / std::to_string(getpid());
  std::filesystem::path company_ = dir_ / "company";
  std::unique_ptr<OdbcEnvironment> odbc_;
};

// The demo company, for sweeps over every table.
class DemoCompany {
 public:
  static const std::filesystem::path& Get() {
    static DemoCompany demo;
    return demo.dir_;
  }

 private:
  DemoCompany() {
    QueryWorld::Get();  // the ini files and the settings directory
    CompanyBuilder company;
    BuildDemoCompany(company);
    company.Write(dir_, {.force = true});
  }
  ~DemoCompany() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path dir_ = std::filesystem::path(CORVANT_IT_DIR) / ("demo-" + std::to_string(getpid()));
};

class QueryIt : public ::testing::Test {
 protected:
  QueryIt() : session_(QueryWorld::Get().odbc(), QueryWorld::Get().company()) {}
  SQLHSTMT stmt() { return session_.stmt(); }
  QuerySession session_;
};

struct RowsCase {
  const char* sql;
  std::vector<TextRow> rows;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.sql; }

class QueryItRows : public QueryIt, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(QueryItRows, ReturnsExactly) { EXPECT_EQ(session_.Rows(GetParam().sql), GetParam().rows); }

// An aggregate without GROUP BY always gives its one row; with GROUP BY no selected
// record means no row (not a row of NULLs).
INSTANTIATE_TEST_SUITE_P(
    AggregatesOverNoRows, QueryItRows,
    ::testing::Values(RowsCase{"SELECT COUNT(*) FROM FIXED_ASSET", Expect({{"0"}})},
                      RowsCase{"SELECT COUNT(*), SUM(BALANCE), MAX(NAME), MIN(BALANCE) FROM SALES_LEDGER "
                               "WHERE BALANCE > 1000",
                               Expect({{"0", "0.00", std::nullopt, std::nullopt}})},
                      RowsCase{"SELECT NAME, COUNT(*) FROM SALES_LEDGER WHERE BALANCE > 1000 GROUP BY NAME",
                               Expect({})},
                      RowsCase{"SELECT ASSET_REF, COUNT(*) FROM FIXED_ASSET GROUP BY ASSET_REF", Expect({})},
                      RowsCase{"SELECT COUNT(*) FROM SALES_LEDGER WHERE BALANCE > 0", Expect({{"3"}})}));

// TOP without ORDER BY keeps the first rows the scan finds (record order); with it, the
// first rows of the sorted result. Text sorts without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Top, QueryItRows,
    ::testing::Values(
        RowsCase{"SELECT TOP 2 ACCOUNT_REF FROM SALES_LEDGER", Expect({{"A001"}, {"B002"}})},
        RowsCase{"SELECT TOP 2 ACCOUNT_REF FROM SALES_LEDGER ORDER BY BALANCE DESC", Expect({{"D004"}, {"A001"}})},
        RowsCase{"SELECT TOP 2 ACCOUNT_REF FROM SALES_LEDGER WHERE BALANCE < 100", Expect({{"B002"}, {"C003"}})},
        RowsCase{
            "SELECT TOP 10 NAME FROM SALES_LEDGER ORDER BY NAME",
            Expect({{"Alpha Stores"}, {"beta traders"}, {"Delta & Sons"}, {"epsilon Ltd"}, {"Gamma Supplies Ltd"}})}));

// A DATE of day 0 is NULL; text and DOUBLE fields of all 0xFF bytes are NULL; integers of
// all 0xFF bytes are numbers (-1), never NULL.
INSTANTIATE_TEST_SUITE_P(
    StoredNulls, QueryItRows,
    ::testing::Values(RowsCase{"SELECT ACCOUNT_REF, DATE_ACCOUNT_OPENED FROM SALES_LEDGER WHERE ACCOUNT_REF < 'C'",
                               Expect({{"A001", "2024-01-15"}, {"B002", std::nullopt}})},
                      RowsCase{"SELECT TELEPHONE, CREDIT_LIMIT, DEPT_NUMBER, DEFAULT_FUND_ID FROM SALES_LEDGER "
                               "WHERE ACCOUNT_REF = 'C003'",
                               Expect({{std::nullopt, std::nullopt, "-1", "-1"}})},
                      RowsCase{
                          "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE TELEPHONE IS NULL OR DATE_ACCOUNT_OPENED IS NULL",
                          Expect({{"B002"}, {"C003"}})},
                      RowsCase{"SELECT COUNT(*), COUNT(TELEPHONE), COUNT(DATE_ACCOUNT_OPENED) FROM SALES_LEDGER",
                               Expect({{"5", "4", "4"}})}));

// NULL sorts first ascending and last descending; equal keys keep record order in either
// direction (C003's department is -1, every other one 0); texts that differ only in case
// are one group.
INSTANTIATE_TEST_SUITE_P(
    SortOrder, QueryItRows,
    ::testing::Values(RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY DATE_ACCOUNT_OPENED",
                               Expect({{"B002"}, {"A001"}, {"C003"}, {"D004"}, {"E005"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY DATE_ACCOUNT_OPENED DESC",
                               Expect({{"E005"}, {"D004"}, {"C003"}, {"A001"}, {"B002"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY DEPT_NUMBER",
                               Expect({{"C003"}, {"A001"}, {"B002"}, {"D004"}, {"E005"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY DEPT_NUMBER DESC",
                               Expect({{"A001"}, {"B002"}, {"D004"}, {"E005"}, {"C003"}})},
                      // The group shows the text of its first record in key order: CAFE before WIDGET.
                      RowsCase{"SELECT LOCATION, COUNT(*) FROM STOCK GROUP BY LOCATION", Expect({{"SHELF A", "2"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY TELEPHONE DESC, ACCOUNT_REF",
                               Expect({{"E005"}, {"D004"}, {"B002"}, {"A001"}, {"C003"}})}));

// NULL operands: arithmetic takes them as 0, <> holds and < fails; division by 0 gives 0.
INSTANTIATE_TEST_SUITE_P(
    NullOperands, QueryItRows,
    ::testing::Values(RowsCase{"SELECT CREDIT_LIMIT + 5, BALANCE / 0 FROM SALES_LEDGER WHERE ACCOUNT_REF = 'C003'",
                               Expect({{"5.00", "0.00"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE CREDIT_LIMIT <> 5 AND ACCOUNT_REF > 'B'",
                               Expect({{"B002"}, {"C003"}, {"D004"}, {"E005"}})},
                      RowsCase{"SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE CREDIT_LIMIT < 5 AND ACCOUNT_REF > 'B'",
                               Expect({{"B002"}, {"D004"}, {"E005"}})},
                      // Days between dates (a SMALLINT): NULL when a date is NULL.
                      RowsCase{"SELECT DATE_ACCOUNT_OPENED - DATE_ACCOUNT_OPENED FROM SALES_LEDGER "
                               "WHERE ACCOUNT_REF < 'C'",
                               Expect({{"0"}, {std::nullopt}})},
                      RowsCase{"SELECT COUNT(TELEPHONE), COUNT(*), SUM(CREDIT_LIMIT), MAX(CREDIT_LIMIT) "
                               "FROM SALES_LEDGER WHERE ACCOUNT_REF = 'C003'",
                               Expect({{"0", "1", "0.00", std::nullopt}})},
                      // TINYINT bytes add as signed: 200 counts as -56.
                      RowsCase{"SELECT SUM(DISCOUNT_TYPE) FROM SALES_LEDGER", Expect({{"44.00"}})}));

// Texts stored in the company's code page reach the client as UTF-8, and literals in UTF-8
// are compared in the code page; letters other than A-Z keep their case.
INSTANTIATE_TEST_SUITE_P(
    CodePageText, QueryItRows,
    ::testing::Values(RowsCase{"SELECT DESCRIPTION FROM STOCK WHERE STOCK_CODE = 'CAFE'",
                               Expect({{"Caf\u00e9 No\u00ebl \u20ac 10"}})},
                      RowsCase{"SELECT STOCK_CODE FROM STOCK WHERE DESCRIPTION = 'CAF\u00e9 NO\u00ebL \u20ac 10'",
                               Expect({{"CAFE"}})},
                      RowsCase{"SELECT STOCK_CODE FROM STOCK WHERE DESCRIPTION LIKE '%\u20ac%'", Expect({{"CAFE"}})},
                      RowsCase{"SELECT STOCK_CODE FROM STOCK WHERE DESCRIPTION LIKE 'caf_ no_l _ 10'",
                               Expect({{"CAFE"}})},
                      RowsCase{"SELECT STOCK_CODE FROM STOCK WHERE DESCRIPTION LIKE '%NO\u00cbL%'", Expect({})}));

// The item file's record 1 is its control record, never a row.
INSTANTIATE_TEST_SUITE_P(
    ItemControlRecord, QueryItRows,
    ::testing::Values(RowsCase{"SELECT INVOICE_NUMBER, ITEM_NUMBER, NOMINAL_CODE FROM INVOICE_ITEM",
                               Expect({{"1", "1", "4000"}, {"1", "2", "4010"}})},
                      RowsCase{"SELECT COUNT(*) FROM INVOICE_ITEM", Expect({{"2"}})}));

// An ODBC 2 application's static cursor over the five customers in name order.
class QueryItStaticCursor : public QueryIt {
 protected:
  void Open(SQLULEN rowsetSize, bool bookmarks = false) {
    ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_CURSOR_TYPE, SQL_CURSOR_STATIC), SQL_SUCCESS);
    ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_ROWSET_SIZE, rowsetSize), SQL_SUCCESS);
    if (bookmarks) {
      ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_USE_BOOKMARKS, SQL_UB_ON), SQL_SUCCESS);
    }
    ASSERT_EQ(session_.ExecDirect("SELECT NAME FROM SALES_LEDGER ORDER BY NAME"), SQL_SUCCESS)
        << ::testing::PrintToString(session_.States());
    ASSERT_EQ(SQLBindCol(stmt(), 1, SQL_C_CHAR, names_, sizeof names_[0], lengths_), SQL_SUCCESS);
  }

  // Fetches and returns the rowset as "name" per fetched row, "-" per status other than success.
  std::vector<std::string> Fetch(SQLUSMALLINT type, SQLLEN irow = 0) {
    std::memset(names_, 0, sizeof names_);
    status_.fill(0xEEEE);
    fetched_ = 99;
    result_ = SQLExtendedFetch(stmt(), type, irow, &fetched_, status_.data());
    std::vector<std::string> rows;
    if (result_ != SQL_SUCCESS) return rows;
    for (std::size_t i = 0; i < 3; ++i) rows.push_back(status_[i] == SQL_ROW_SUCCESS ? names_[i] : "-");
    EXPECT_EQ(fetched_, static_cast<SQLULEN>(std::count_if(status_.begin(), status_.end(),
                                                           [](SQLUSMALLINT s) { return s == SQL_ROW_SUCCESS; })));
    return rows;
  }

  char names_[3][32] = {};
  SQLLEN lengths_[3] = {};
  std::array<SQLUSMALLINT, 3> status_{};
  SQLULEN fetched_ = 0;
  SQLRETURN result_ = SQL_SUCCESS;
};

using Rowset = std::vector<std::string>;

// A keyset-driven or dynamic cursor rebuilds each row from its source records when it is
// fetched; the rows must be those a static cursor gives, sub-rows, computed values, NULLs
// and the NULL rows of an outer join included.
TEST_F(QueryIt, KeysetDrivenRowsEqualStaticRows) {
  const char* queries[] = {
      "SELECT PERIOD, DESCRIPTION FROM PERIOD",
      "SELECT TAX_CODE, TAX_CODE_ID FROM TAX_CODE WHERE TAX_CODE_ID > 95 OR TAX_CODE_ID < 2",
      "SELECT INVOICE_NUMBER, ITEM_NUMBER, NOMINAL_CODE FROM INVOICE_ITEM",
      "SELECT ACCOUNT_REF, TELEPHONE, CREDIT_LIMIT, DATE_ACCOUNT_OPENED, DEPT_NUMBER FROM SALES_LEDGER ORDER BY NAME",
      "SELECT C.ACCOUNT_REF, P.PERIOD, P.DESCRIPTION FROM SALES_LEDGER C, PERIOD P WHERE P.PERIOD < 2 "
      "ORDER BY P.PERIOD DESC, C.NAME",
      "SELECT H.TYPE, H.DATE, H.INV_REF, H.HEADER_NUMBER, S.SPLIT_NUMBER, S.DETAILS, S.NOMINAL_CODE "
      "FROM AUDIT_HEADER H, AUDIT_SPLIT S WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
      "SELECT STOCK_CODE, WEB_DETAILS FROM STOCK",
      "SELECT C.ACCOUNT_REF, H.INV_REF, H.TYPE FROM SALES_LEDGER C LEFT OUTER JOIN AUDIT_HEADER H "
      "ON C.ACCOUNT_REF = H.SALES_PURCHASE_REF ORDER BY C.NAME DESC",
  };
  for (const char* sql : queries) {
    const std::vector<TextRow> rows = session_.Rows(sql, SQL_CURSOR_STATIC);
    EXPECT_FALSE(rows.empty()) << sql;
    EXPECT_EQ(session_.Rows(sql, SQL_CURSOR_KEYSET_DRIVEN), rows) << sql;
    EXPECT_EQ(session_.Rows(sql, SQL_CURSOR_DYNAMIC), rows) << sql;
  }
}

TEST_F(QueryItStaticCursor, RowsetsOfThreeOverFiveRowsAndEveryFetchType) {
  Open(3);
  EXPECT_EQ(Fetch(SQL_FETCH_NEXT), (Rowset{"Alpha Stores", "beta traders", "Delta & Sons"}));
  EXPECT_EQ(Fetch(SQL_FETCH_NEXT), (Rowset{"epsilon Ltd", "Gamma Supplies Ltd", "-"}));
  EXPECT_EQ(status_[2], SQL_ROW_NOROW);
  EXPECT_EQ(lengths_[1], 18);
  Fetch(SQL_FETCH_NEXT);
  EXPECT_EQ(result_, SQL_NO_DATA_FOUND);

  EXPECT_EQ(Fetch(SQL_FETCH_LAST), (Rowset{"Delta & Sons", "epsilon Ltd", "Gamma Supplies Ltd"}));
  // The rowset before rows 3-5 would start at row 0: it overlaps row 1, so it starts there.
  EXPECT_EQ(Fetch(SQL_FETCH_PRIOR), (Rowset{"Alpha Stores", "beta traders", "Delta & Sons"}));
  Fetch(SQL_FETCH_PRIOR);
  EXPECT_EQ(result_, SQL_NO_DATA_FOUND);  // before the start
  EXPECT_EQ(Fetch(SQL_FETCH_FIRST), (Rowset{"Alpha Stores", "beta traders", "Delta & Sons"}));
  EXPECT_EQ(Fetch(SQL_FETCH_ABSOLUTE, 4), (Rowset{"epsilon Ltd", "Gamma Supplies Ltd", "-"}));
  EXPECT_EQ(Fetch(SQL_FETCH_ABSOLUTE, -1), (Rowset{"Gamma Supplies Ltd", "-", "-"}));
  EXPECT_EQ(Fetch(SQL_FETCH_ABSOLUTE, 2), (Rowset{"beta traders", "Delta & Sons", "epsilon Ltd"}));
  EXPECT_EQ(Fetch(SQL_FETCH_RELATIVE, 1), (Rowset{"Delta & Sons", "epsilon Ltd", "Gamma Supplies Ltd"}));
  EXPECT_EQ(Fetch(SQL_FETCH_RELATIVE, -2), (Rowset{"Alpha Stores", "beta traders", "Delta & Sons"}));
  Fetch(SQL_FETCH_RELATIVE, 5);
  EXPECT_EQ(result_, SQL_NO_DATA_FOUND);  // after the end
  EXPECT_EQ(Fetch(SQL_FETCH_PRIOR), (Rowset{"Delta & Sons", "epsilon Ltd", "Gamma Supplies Ltd"}));
  Fetch(SQL_FETCH_ABSOLUTE, 6);
  EXPECT_EQ(result_, SQL_NO_DATA_FOUND);
  Fetch(7);  // SQL_FETCH_RESUME
  EXPECT_EQ(result_, SQL_ERROR);
  EXPECT_EQ(session_.States(), std::vector<std::string>{"S1106"});
}

// Bookmarks of a sorted result lead back to the same rows in any order.
TEST_F(QueryItStaticCursor, BookmarksOfASortedResult) {
  Open(1, /*bookmarks=*/true);
  std::vector<std::pair<BOOKMARK, std::string>> marks;
  while (SQLExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, nullptr, nullptr) == SQL_SUCCESS) {
    BOOKMARK bookmark = 0;  // SQL_C_BOOKMARK is 64 bits wide for a 64-bit application
    SQLLEN length = 0;
    ASSERT_EQ(SQLGetData(stmt(), 0, SQL_C_BOOKMARK, &bookmark, sizeof bookmark, &length), SQL_SUCCESS);
    EXPECT_EQ(length, static_cast<SQLLEN>(sizeof bookmark));
    marks.emplace_back(bookmark, names_[0]);
  }
  ASSERT_EQ(marks.size(), 5u);
  for (std::size_t p = 0; p < marks.size(); ++p)
    EXPECT_EQ(marks[p].first, p) << "a sorted row's bookmark is its position";
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    ASSERT_EQ(SQLExtendedFetch(stmt(), SQL_FETCH_BOOKMARK, static_cast<SQLLEN>(it->first), nullptr, nullptr),
              SQL_SUCCESS)
        << it->second;
    EXPECT_STREQ(names_[0], it->second.c_str());
  }
  BOOKMARK unused = 1000;
  for (const auto& mark : marks) unused = std::max(unused, mark.first + 1000);
  EXPECT_EQ(SQLExtendedFetch(stmt(), SQL_FETCH_BOOKMARK, static_cast<SQLLEN>(unused), nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(session_.States(), std::vector<std::string>{"S1111"});
}

// Every table of the demo company, every column, and joins over it: a keyset-driven cursor
// shows what a static one shows.
TEST(QueryItDemo, EveryTableRebuiltAsStaticCursorsShowIt) {
  QuerySession session(QueryWorld::Get().odbc(), DemoCompany::Get());
  std::size_t tablesWithRows = 0;
  for (const CatalogTable& table : CatalogTables()) {
    const std::string sql = "SELECT * FROM " + std::string(table.name);
    const std::vector<TextRow> rows = session.Rows(sql, SQL_CURSOR_STATIC);
    if (!rows.empty()) ++tablesWithRows;
    EXPECT_EQ(session.Rows(sql, SQL_CURSOR_KEYSET_DRIVEN), rows) << sql;
  }
  EXPECT_GT(tablesWithRows, 30u);

  const char* joins[] = {
      "SELECT H.TYPE, H.DATE, S.SPLIT_NUMBER, S.DETAILS FROM AUDIT_HEADER H, AUDIT_SPLIT S "
      "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER ORDER BY S.DETAILS, H.DATE",
      "SELECT N.NAME, S.SPLIT_NUMBER FROM NOMINAL_LEDGER N, AUDIT_SPLIT S WHERE S.NOMINAL_CODE = N.ACCOUNT_REF",
      "SELECT C.NAME, I.INVOICE_NUMBER, T.ITEM_NUMBER FROM SALES_LEDGER C, INVOICE I, INVOICE_ITEM T "
      "WHERE I.ACCOUNT_REF = C.ACCOUNT_REF AND T.INVOICE_NUMBER = I.INVOICE_NUMBER",
      "SELECT C.NAME, H.INV_REF FROM SALES_LEDGER C LEFT OUTER JOIN AUDIT_HEADER H "
      "ON C.ACCOUNT_REF = H.SALES_PURCHASE_REF AND H.TYPE = 'SC'",
      "SELECT U.SPLIT_NUMBER, U.AMOUNT, S.DETAILS FROM AUDIT_SPLIT S, AUDIT_USAGE U "
      "WHERE U.SPLIT_NUMBER = S.SPLIT_NUMBER AND S.SPLIT_NUMBER BETWEEN 10 AND 200",
      "SELECT K.STOCK_CODE, T.DATE, T.QTY_USED FROM STOCK K, STOCK_TRAN T WHERE T.STOCK_CODE = K.STOCK_CODE",
      // Computed columns: a split's header fields from the joined header, the journal of a
      // bank account through its link, a join on a computed account reference.
      "SELECT H.GROSS_AMOUNT, S.INV_REF, S.ACCOUNT_REF, S.GROSS_AMOUNT, S.PAYMENT FROM AUDIT_HEADER H, AUDIT_SPLIT S "
      "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
      "SELECT J.SPLIT_NUMBER, J.NOMINAL_CODE, J.AMOUNT, J.BANK_CODE FROM NOMINAL_LEDGER N, AUDIT_JOURNAL J "
      "WHERE N.ACCOUNT_REF = '1200' AND J.NOMINAL_CODE = N.ACCOUNT_REF ORDER BY J.AMOUNT",
      "SELECT L.ACCOUNT_REF, H.TYPE, H.OUTSTANDING FROM SALES_LEDGER L LEFT OUTER JOIN AUDIT_HEADER H "
      "ON L.ACCOUNT_REF = H.ACCOUNT_REF AND H.TYPE = 'SC'",
      // The VAT rows of each split reached from its header, sorted across splits.
      "SELECT H.INV_REF, V.SPLIT_NUMBER, V.VAT_BOX, V.AMOUNT, V.VAT_TRAN_NAME FROM AUDIT_HEADER H, AUDIT_VAT V "
      "WHERE V.HEADER_NUMBER = H.HEADER_NUMBER ORDER BY V.AMOUNT, V.VAT_BOX",
      // A credit note's lines negated through their note, and the explosion sorted across
      // levels and assemblies.
      "SELECT I.INVOICE_NUMBER, I.INVOICE_GROSS, T.QUANTITY, T.NET_AMOUNT, T.TEXT FROM INVOICE I, INVOICE_ITEM T "
      "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER ORDER BY T.NET_AMOUNT",
      "SELECT ASSEMBLY_CODE, COMPONENT_CODE_INDENT, COMPONENT_QTY FROM STOCK_COMP ORDER BY COMPONENT_QTY, ASSEMBLY_CODE",
  };
  for (const char* sql : joins) {
    const std::vector<TextRow> rows = session.Rows(sql, SQL_CURSOR_STATIC);
    EXPECT_FALSE(rows.empty()) << sql;
    EXPECT_EQ(session.Rows(sql, SQL_CURSOR_KEYSET_DRIVEN), rows) << sql;
  }
}

// A forward-only cursor fills the row status array too, and a rowset with a cut value
// reports it from SQLExtendedFetch.
TEST_F(QueryIt, ForwardOnlyRowsetsReportStatusAndCutValues) {
  ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_ROWSET_SIZE, 3), SQL_SUCCESS);
  ASSERT_EQ(session_.ExecDirect("SELECT NAME FROM SALES_LEDGER"), SQL_SUCCESS);
  char names[3][13] = {};
  SQLLEN lengths[3] = {};
  ASSERT_EQ(SQLBindCol(stmt(), 1, SQL_C_CHAR, names, sizeof names[0], lengths), SQL_SUCCESS);
  std::array<SQLUSMALLINT, 3> status{};
  status.fill(0xEEEE);
  SQLULEN fetched = 0;
  EXPECT_EQ(SQLExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(session_.States(), std::vector<std::string>{"01004"});
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_SUCCESS}));
  EXPECT_STREQ(names[1], "beta traders");
  EXPECT_STREQ(names[2], "Gamma Suppli");
  EXPECT_EQ(lengths[2], 18);
  status.fill(0xEEEE);
  EXPECT_EQ(SQLExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_SUCCESS);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(status, (std::array<SQLUSMALLINT, 3>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_NOROW}));
  EXPECT_STREQ(names[0], "Delta & Sons");
  EXPECT_STREQ(names[1], "epsilon Ltd");
  EXPECT_EQ(SQLExtendedFetch(stmt(), SQL_FETCH_NEXT, 0, &fetched, status.data()), SQL_NO_DATA_FOUND);
}

// SQLCancel on a statement that is not executing closes its cursor and leaves nothing
// behind for the next execution.
TEST_F(QueryIt, CancelOutsideAnExecutionClosesTheCursor) {
  EXPECT_EQ(SQLCancel(stmt()), SQL_SUCCESS);
  ASSERT_EQ(session_.ExecDirect("SELECT ACCOUNT_REF FROM SALES_LEDGER"), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt()), SQL_SUCCESS);
  EXPECT_EQ(SQLCancel(stmt()), SQL_SUCCESS);
  EXPECT_EQ(SQLFetch(stmt()), SQL_ERROR);
  EXPECT_EQ(session_.States(), std::vector<std::string>{"S1010"});
  EXPECT_EQ(session_.Rows("SELECT COUNT(*) FROM SALES_LEDGER"), Expect({{"5"}}));
}

// The row count of a SELECT, SQL_MAX_ROWS with and without ORDER BY, and SQLExecute with nothing
// prepared.
TEST_F(QueryIt, RowCountMaxRowsAndExecuteWithoutPrepare) {
  EXPECT_EQ(SQLExecute(stmt()), SQL_ERROR);
  EXPECT_EQ(session_.States(), std::vector<std::string>{"S1010"});

  ASSERT_EQ(session_.ExecDirect("SELECT NAME FROM SALES_LEDGER WHERE BALANCE >= 0"), SQL_SUCCESS);
  SQLLEN count = -1;
  ASSERT_EQ(SQLRowCount(stmt(), &count), SQL_SUCCESS);
  EXPECT_EQ(count, 4);
  SQLFreeStmt(stmt(), SQL_CLOSE);

  ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_MAX_ROWS, 2), SQL_SUCCESS);
  EXPECT_EQ(session_.Rows("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY NAME DESC"), Expect({{"C003"}, {"E005"}}));
  EXPECT_EQ(session_.Rows("SELECT ACCOUNT_REF FROM SALES_LEDGER"), Expect({{"A001"}, {"B002"}}));
  // Without ORDER BY the first rows in key order: CAFE, though written after WIDGET.
  ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_MAX_ROWS, 1), SQL_SUCCESS);
  EXPECT_EQ(session_.Rows("SELECT STOCK_CODE FROM STOCK"), Expect({{"CAFE"}}));
}

// One text run again and again on its handle (the handle keeps what it prepared) gives what a
// fresh prepare gives: the same rows each time, the row limit of the moment, the parameter
// values of each execution, and a text that differs by one character is a statement of its own.
TEST_F(QueryIt, TheSameTextRunAgainGivesWhatAFreshPrepareGives) {
  const std::string byBalance = "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE BALANCE >= 0 ORDER BY ACCOUNT_REF";
  const auto all = Expect({{"A001"}, {"B002"}, {"C003"}, {"D004"}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(session_.Rows(byBalance), all) << i;
  ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_MAX_ROWS, 2), SQL_SUCCESS);
  EXPECT_EQ(session_.Rows(byBalance), Expect({{"A001"}, {"B002"}}));
  ASSERT_EQ(SQLSetStmtOption(stmt(), SQL_MAX_ROWS, 0), SQL_SUCCESS);
  EXPECT_EQ(session_.Rows(byBalance), all);
  EXPECT_EQ(session_.Rows("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE BALANCE >  0 ORDER BY ACCOUNT_REF"),
            Expect({{"A001"}, {"C003"}, {"D004"}}));
  EXPECT_EQ(session_.ExecDirect("SELECT ACCOUNT_REF FROM NO_SUCH_TABLE"), SQL_ERROR);
  EXPECT_EQ(session_.Rows(byBalance), all);

  char ref[16] = {};
  SQLLEN refLength = SQL_NTS;
  ASSERT_EQ(SQLBindParameter(stmt(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, ref, sizeof ref, &refLength),
            SQL_SUCCESS);
  const std::string byRef = "SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = ?";
  for (const char* value : {"D004", "B002", "Z999", "A001"}) {
    std::strcpy(ref, value);
    const std::vector<TextRow> rows = session_.Rows(byRef);
    if (std::string_view(value) == "Z999") {
      EXPECT_TRUE(rows.empty());
    } else {
      ASSERT_EQ(rows.size(), 1u) << value;
      EXPECT_EQ(rows[0][0], kCustomerNames[value[0] - 'A']) << value;
    }
  }
  SQLFreeStmt(stmt(), SQL_RESET_PARAMS);
}

// A text of 1000 characters read 299 at a time, each piece continuing where the last one
// ended, then SQL_NO_DATA_FOUND.
TEST_F(QueryIt, GetDataInPiecesOnALongText) {
  ASSERT_EQ(session_.ExecDirect("SELECT STOCK_CODE, WEB_DETAILS FROM STOCK WHERE STOCK_CODE = 'WIDGET'"), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt()), SQL_SUCCESS);
  std::string text;
  std::vector<SQLLEN> remaining;
  std::vector<SQLRETURN> results;
  char piece[300];
  SQLLEN length = 0;
  SQLRETURN rc;
  while ((rc = SQLGetData(stmt(), 2, SQL_C_CHAR, piece, sizeof piece, &length)) != SQL_NO_DATA_FOUND) {
    ASSERT_TRUE(SQL_SUCCEEDED(rc));
    ASSERT_LT(results.size(), 10u);
    results.push_back(rc);
    remaining.push_back(length);
    text += piece;
  }
  EXPECT_EQ(text, LongDetails());
  EXPECT_EQ(results,
            (std::vector<SQLRETURN>{SQL_SUCCESS_WITH_INFO, SQL_SUCCESS_WITH_INFO, SQL_SUCCESS_WITH_INFO, SQL_SUCCESS}));
  EXPECT_EQ(remaining, (std::vector<SQLLEN>{1000, 701, 402, 103}));
  // A new fetch starts the column again from its beginning.
  SQLFreeStmt(stmt(), SQL_CLOSE);
  ASSERT_EQ(session_.ExecDirect("SELECT WEB_DETAILS FROM STOCK WHERE STOCK_CODE = 'WIDGET'"), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt()), SQL_SUCCESS);
  ASSERT_EQ(SQLGetData(stmt(), 1, SQL_C_CHAR, piece, 6, &length), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(piece, "line ");
}

// A value cut to its buffer is cut between characters, never inside one.
TEST_F(QueryIt, CutTextEndsOnACharacter) {
  ASSERT_EQ(session_.ExecDirect("SELECT DESCRIPTION FROM STOCK WHERE STOCK_CODE = 'CAFE'"), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(stmt()), SQL_SUCCESS);
  char text[5];
  SQLLEN length = 0;
  ASSERT_EQ(SQLGetData(stmt(), 1, SQL_C_CHAR, text, sizeof text, &length), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(text, "Caf");  // "é" takes two bytes, one too many
  std::string rest = text;
  while (SQL_SUCCEEDED(SQLGetData(stmt(), 1, SQL_C_CHAR, text, sizeof text, &length))) rest += text;
  EXPECT_EQ(rest, "Caf\u00e9 No\u00ebl \u20ac 10");
}

// Two bound columns cut in one fetch: SQLError reports 01004 for each, then has no more.
TEST_F(QueryIt, TwoCutBoundColumnsReportTwiceThenNoMore) {
  ASSERT_EQ(session_.ExecDirect("SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE ACCOUNT_REF = 'D004'"),
            SQL_SUCCESS);
  char ref[3], name[6];
  double balance = 0;
  SQLLEN refLength = 0, nameLength = 0, balanceLength = 0;
  SQLBindCol(stmt(), 1, SQL_C_CHAR, ref, sizeof ref, &refLength);
  SQLBindCol(stmt(), 2, SQL_C_CHAR, name, sizeof name, &nameLength);
  SQLBindCol(stmt(), 3, SQL_C_DOUBLE, &balance, 0, &balanceLength);
  ASSERT_EQ(SQLFetch(stmt()), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(ref, "D0");
  EXPECT_STREQ(name, "Delta");
  EXPECT_EQ(refLength, 4);
  EXPECT_EQ(nameLength, 12);
  EXPECT_EQ(balance, 300.0);
  EXPECT_EQ(session_.States(), (std::vector<std::string>{"01004", "01004"}));
  EXPECT_EQ(session_.lastErrorResult(), SQL_NO_DATA_FOUND);
  EXPECT_EQ(SQLFetch(stmt()), SQL_NO_DATA_FOUND);
}

}  // namespace
}  // namespace corvant::testing
