// Queries from text to rows through the engine: plain selections, WHERE with its NULL rules,
// aggregates with and without grouping, ORDER BY and row limits.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

// Runs SQL text against three hand-written customers and compares the fetched rows, as text, with
// the expected ones. The records go in as C003, A001, B002, an order that matches neither
// reference, name nor balance, so a result in file order can be told from a sorted one. Records
// must be appended before Open, and a test that adds more calls Open again. Most checks go through
// Run; those that need the count of records read prepare and execute the statement themselves.
class ExecuteTest : public ExecTest {
 protected:
  void Customer(const char* ref, const char* name, double balance) {
    company.Append("SALES_LEDGER").Text("ACCOUNT_REF", ref).Text("NAME", name).Number("BALANCE", balance);
  }
  void SetUp() override {
    Customer("C003", "Gamma Ltd", 30.0);
    Customer("A001", "alpha stores", 100.0);
    Customer("B002", "Beta plc", 0.0);
    Open();
  }
};

TEST_F(ExecuteTest, SelectsEveryRecordInFileOrder) {
  EXPECT_EQ(Run("SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER"),
            (Rows{{"C003", "Gamma Ltd"}, {"A001", "alpha stores"}, {"B002", "Beta plc"}}));
}

TEST_F(ExecuteTest, OverviewQueryFiltersAndSortsWithoutRegardToCase) {
  // B002 with balance 0 fails the filter. Compared byte by byte, "Gamma Ltd" would sort before
  // "alpha stores", since capitals come before small letters in ASCII.
  EXPECT_EQ(Run("SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME"),
            (Rows{{"A001", "alpha stores", "100"}, {"C003", "Gamma Ltd", "30"}}));
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY BALANCE DESC"), (Rows{{"A001"}, {"C003"}, {"B002"}}));
}

TEST_F(ExecuteTest, TopAndRowLimitCutTheResult) {
  EXPECT_EQ(Run("SELECT TOP 2 ACCOUNT_REF FROM SALES_LEDGER"), (Rows{{"C003"}, {"A001"}}));
  // The sort must come before the cut: cutting first would keep C003 and A001 and lose B002.
  EXPECT_EQ(Run("SELECT TOP 2 ACCOUNT_REF FROM SALES_LEDGER ORDER BY ACCOUNT_REF"), (Rows{{"A001"}, {"B002"}}));
  // Without ORDER BY the scan stops once it has the rows; with it every record is read.
  Query& top = Prepare("SELECT TOP 1 ACCOUNT_REF FROM SALES_LEDGER");
  ExecuteStatement(*top.ex);
  EXPECT_EQ(top.ex->tables[0].recordsRead, 1u);
  Query& sorted = Prepare("SELECT TOP 1 ACCOUNT_REF FROM SALES_LEDGER ORDER BY NAME");
  ExecuteStatement(*sorted.ex);
  // The first row by name, A001, is the second record in the file, so stopping after one record
  // would give C003.
  EXPECT_EQ(sorted.ex->tables[0].recordsRead, 3u);
  EXPECT_EQ(sorted.Fetch(), (Rows{{"A001"}}));
  StatementOptions options;
  options.maxRows = 1;
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY ACCOUNT_REF DESC", options), (Rows{{"C003"}}));
}

TEST_F(ExecuteTest, AggregatesWithoutGroupingGiveOneRow) {
  // The average is 130 / 3. MIN ignores case as the sort does; by bytes it would be "Beta plc".
  EXPECT_EQ(Run("SELECT COUNT(*), SUM(BALANCE), MIN(NAME), MAX(BALANCE), AVG(BALANCE) FROM SALES_LEDGER"),
            (Rows{{"3", "130", "alpha stores", "100", "43.33333333"}}));
  // Over no selected records: COUNT 0, SUM 0, the others NULL.
  EXPECT_EQ(Run("SELECT COUNT(*), SUM(BALANCE), MIN(NAME), AVG(BALANCE) FROM SALES_LEDGER WHERE BALANCE > 1000"),
            (Rows{{"0", "0", "NULL", "NULL"}}));
}

TEST_F(ExecuteTest, GroupedQueryOverNothingHasNoRows) {
  // With GROUP BY, no records means no groups and so no row, unlike the single row of an ungrouped
  // aggregate.
  EXPECT_EQ(Run("SELECT NAME, COUNT(*) FROM SALES_LEDGER WHERE BALANCE > 1000 GROUP BY NAME"), Rows{});
}

TEST_F(ExecuteTest, GroupsAndHaving) {
  // Groups come out in ascending key order, 0, 30, 100, although the file holds 30, 100, 0.
  EXPECT_EQ(Run("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE"),
            (Rows{{"0", "1"}, {"30", "1"}, {"100", "1"}}));
  EXPECT_EQ(Run("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE HAVING COUNT(*) > 0 AND BALANCE > 10"),
            (Rows{{"30", "1"}, {"100", "1"}}));
}

TEST_F(ExecuteTest, OrderingOfGroupsAndByExpressions) {
  EXPECT_EQ(Run("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE ORDER BY BALANCE DESC"),
            (Rows{{"100", "1"}, {"30", "1"}, {"0", "1"}}));
  // The sum is used in HAVING without being selected; the group sums are 30, 100 and 0, and one
  // passes.
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER GROUP BY ACCOUNT_REF HAVING SUM(BALANCE) > 50"), (Rows{{"A001"}}));
  // The sort expression is not in the select list. Its values are -900 for A001, -970 for C003 and
  // -1000 for B002.
  EXPECT_EQ(Run("SELECT ACCOUNT_REF, BALANCE * 2 FROM SALES_LEDGER ORDER BY BALANCE - 1000 DESC"),
            (Rows{{"A001", "200"}, {"C003", "60"}, {"B002", "0"}}));
}

TEST_F(ExecuteTest, DoubleToleranceAndArithmetic) {
  // 0.1, 0.2 and 30.3 have no exact binary form, so the match must not hang on the last bit of the
  // sum.
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE BALANCE + 0.1 + 0.2 = 30.3"), (Rows{{"C003"}}));
  // A DOUBLE divided by 0 gives 0.
  EXPECT_EQ(Run("SELECT BALANCE / 0 FROM SALES_LEDGER WHERE ACCOUNT_REF = 'A001'"), (Rows{{"0"}}));
}

TEST_F(ExecuteTest, TextComparisonsIgnoreCaseAndLikeMatches) {
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = 'ALPHA STORES'"), (Rows{{"A001"}}));
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME LIKE '%ta%'"), (Rows{{"B002"}}));
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME NOT LIKE '_a%'"), (Rows{{"A001"}, {"B002"}}));
  // Rows follow the file, not the list: C003 is stored before B002.
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF IN ('B002', 'C003')"), (Rows{{"C003"}, {"B002"}}));
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF NOT IN ('B002', 'C003')"), (Rows{{"A001"}}));
}

// A stored password can be neither read nor probed: it is an empty text everywhere.
TEST_F(ExecuteTest, StoredPasswordsCannotBeProbed) {
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "P004").Text("REPORT_PASSWORD", "secret");
  Open();
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE REPORT_PASSWORD = 'secret'"), Rows{});
  EXPECT_EQ(Run("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE REPORT_PASSWORD LIKE 's%'"), Rows{});
  // The result is an empty text and not NULL, which would be shown as "NULL".
  EXPECT_EQ(Run("SELECT MAX(REPORT_PASSWORD) FROM SALES_LEDGER"), (Rows{{""}}));
}

TEST_F(ExecuteTest, CountOverAnEmptyTableIsOneRowOfZero) {
  EXPECT_EQ(Run("SELECT COUNT(*) FROM PURCHASE_LEDGER"), (Rows{{"0"}}));
  EXPECT_EQ(Run("SELECT NAME FROM PURCHASE_LEDGER"), Rows{});
}

}  // namespace
}  // namespace corvant::exec_test
