// GROUP BY through the hash table of groups gives what sorting every row gives: the same
// groups in the same order, each showing its first row's values and aggregating its rows in
// scan order, also when the table fills up part-way and the rest of the rows are sorted.
#include "exec_fixture.h"

#include "exec/grouping.h"

namespace corvant::exec_test {
namespace {

class GroupingTest : public ExecTest {
 protected:
  void SetUp() override {
    // Region texts that differ in case or trailing blanks only are one group; the first
    // spelling the scan meets is the one the group shows. Amounts are chosen so that their
    // sum depends on the order they are added in.
    const char* regions[] = {"north", "NORTH", "South", "south", "", "East", "north ", "West", "SOUTH", "east"};
    const double amounts[] = {0.1, 1e16, 0.2, -1e16, 0.3, 7.25, 1e-3, 3.0};
    for (int i = 0; i < 240; ++i) {
      HandRecord r = company.Append("SALES_LEDGER");
      r.Text("ACCOUNT_REF", "A" + std::to_string(1000 + i))
          .Text("NAME", i % 7 == 0 ? "Zed" : (i % 3 == 0 ? "alpha" : "ALPHA"))
          .Number("BALANCE", amounts[i % 8] * (i % 5 + 1))
          .Number("DEPT_NUMBER", i % 13)
          .Number("DISCOUNT_TYPE", i % 4);
      if (i % 11 == 5) {
        r.Fill(927, 31, 0xFF);  // ANALYSIS_1 all 0xFF: NULL
      } else {
        r.Text("ANALYSIS_1", regions[(i * 7) % 10]);
      }
    }
    Open();
  }

  // The rows of a query with the table of groups large enough, with bounds under which it
  // fills up after 16 or 32 groups (the rest of the rows are written and sorted), and with
  // no room for it at all (every row sorted).
  void ExpectSameEveryWay(const std::string& sql) {
    memoryBound = kDefaultResultMemoryBytes;
    Query& hashed = Prepare(sql);
    ExecuteStatement(*hashed.ex);
    const Rows rows = hashed.Fetch();
    ASSERT_FALSE(rows.empty()) << sql;
    for (std::size_t bound : {std::size_t{3000}, std::size_t{6000}, std::size_t{0}}) {
      memoryBound = bound;
      EXPECT_EQ(Run(sql), rows) << sql << " with a memory bound of " << bound;
    }
  }
};

TEST_F(GroupingTest, TheTableGivesTheGroupsSortingGives) {
  for (const char* sql : {
           "SELECT ANALYSIS_1, COUNT(*), SUM(BALANCE), MIN(NAME), MAX(NAME), AVG(BALANCE) FROM SALES_LEDGER "
           "GROUP BY ANALYSIS_1",
           "SELECT ANALYSIS_1, NAME, DEPT_NUMBER, COUNT(*), SUM(BALANCE) FROM SALES_LEDGER GROUP BY ANALYSIS_1, NAME, "
           "DEPT_NUMBER",
           "SELECT DEPT_NUMBER, DISCOUNT_TYPE, MIN(ACCOUNT_REF), SUM(BALANCE) FROM SALES_LEDGER "
           "GROUP BY DEPT_NUMBER, DISCOUNT_TYPE HAVING COUNT(*) > 1 ORDER BY 4 DESC",
           "SELECT ACCOUNT_REF, SUM(BALANCE) FROM SALES_LEDGER GROUP BY ACCOUNT_REF",
       }) {
    ExpectSameEveryWay(sql);
  }
}

TEST_F(GroupingTest, AGroupShowsItsFirstRowAndAddsInScanOrder) {
  const Rows rows = Run("SELECT ANALYSIS_1, COUNT(*) FROM SALES_LEDGER GROUP BY ANALYSIS_1");
  // NULL first, the empty text next; then the regions, each spelled as the scan first met it.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][0], "NULL");
  EXPECT_EQ(rows[1][0], "");
  EXPECT_EQ(rows[2][0], "east");
  EXPECT_EQ(rows[3][0], "north");
  EXPECT_EQ(rows[4][0], "SOUTH");
  EXPECT_EQ(rows[5][0], "West");
}

TEST_F(GroupingTest, KeysComparedWithAToleranceAreSortedNotHashed) {
  // Doubles within 5e-9 are one group, which no hash can tell: these queries sort.
  Query& q = Prepare("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE");
  StartGrouping(*q.ex);
  EXPECT_EQ(q.ex->groups, nullptr);
  ExpectSameEveryWay("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE");
}

// A group shows its first row's values whole, whatever the width of the column: texts that
// fill their column or stop short of it (the rest of the value's room cleared), numbers.
class GroupValuesTest : public ExecTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i);
      company.Append("SALES_LEDGER")
          .Text("ACCOUNT_REF", i % 2 == 0 ? "ABCDEFG" + n : "AB" + n)
          .Text("COUNTRY_CODE", i % 3 == 0 ? "G" + n : n)
          .Text("BANK_SORT_CODE", "10-20-3" + n + (i % 2 == 0 ? "-9" : ""))
          .Number("DEFAULT_FUND_ID", 70000 + i)
          .Number("DEPT_NUMBER", 300 + i)
          .Number("BALANCE", 0.5 + i);
    }
    Open();
  }
};

TEST_F(GroupValuesTest, AGroupShowsItsValuesWhole) {
  const Rows rows = Run(
      "SELECT ACCOUNT_REF, COUNTRY_CODE, BANK_SORT_CODE, DEFAULT_FUND_ID, DEPT_NUMBER, BALANCE, COUNT(*) "
      "FROM SALES_LEDGER GROUP BY ACCOUNT_REF, COUNTRY_CODE, BANK_SORT_CODE, DEFAULT_FUND_ID, DEPT_NUMBER, BALANCE");
  EXPECT_EQ(rows, (Rows{{"AB1", "1", "10-20-31", "70001", "301", "1.5", "1"},
                        {"AB3", "G3", "10-20-33", "70003", "303", "3.5", "1"},
                        {"AB5", "5", "10-20-35", "70005", "305", "5.5", "1"},
                        {"ABCDEFG0", "G0", "10-20-30-9", "70000", "300", "0.5", "1"},
                        {"ABCDEFG2", "2", "10-20-32-9", "70002", "302", "2.5", "1"},
                        {"ABCDEFG4", "4", "10-20-34-9", "70004", "304", "4.5", "1"}}));
}

}  // namespace
}  // namespace corvant::exec_test
