// A row limit over a sorted result keeps its best rows while the scan runs: the rows are the
// first ones of the whole sort, equal keys in scan order, and the sort's progress still
// counts every row selected.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class TopRowsTest : public ExecTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 200; ++i) {
      company.Append("SALES_LEDGER")
          .Text("ACCOUNT_REF", "A" + std::to_string(1000 + i))
          .Text("NAME", i % 3 == 0 ? "same" : (i % 3 == 1 ? "SAME" : "other"))
          .Number("BALANCE", (i * 37) % 11)  // many ties
          .Number("DEPT_NUMBER", i % 5);
    }
    Open();
  }
};

TEST_F(TopRowsTest, TheRowsAreTheFirstOfTheWholeSort) {
  for (const char* order : {"BALANCE DESC", "BALANCE, DEPT_NUMBER DESC", "NAME", "NAME DESC, BALANCE"}) {
    const std::string sql = std::string("SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER ORDER BY ") + order;
    const Rows all = Run(sql);
    ASSERT_EQ(all.size(), 200u);
    for (std::uint32_t n : {1u, 7u, 60u, 200u, 500u}) {
      StatementOptions options;
      options.maxRows = n;
      const Rows expected(all.begin(), all.begin() + std::min<std::size_t>(n, all.size()));
      EXPECT_EQ(Run("SELECT TOP " + std::to_string(n) + " ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER ORDER BY " +
                    order),
                expected)
          << order << ", TOP " << n;
      EXPECT_EQ(Run(sql, options), expected) << order << ", SQL_MAX_ROWS " << n;
    }
  }
}

TEST_F(TopRowsTest, TheSortStillStandsForEveryRowSelected) {
  Query& q = Prepare("SELECT TOP 3 ACCOUNT_REF FROM SALES_LEDGER WHERE DEPT_NUMBER > 0 ORDER BY BALANCE");
  ExecuteStatement(*q.ex);
  EXPECT_EQ(ResultRowCount(*q.ex), 3u);
  EXPECT_EQ(q.ex->recordsSelected, 160u);
  EXPECT_EQ(counters[progress::kOrderRows].load(), 160u);
  EXPECT_EQ(counters[progress::kOrderSteps].load(), 0xFFFFFFFFu);
}

TEST_F(TopRowsTest, WithoutRoomForTheRowsEveryRowIsSorted) {
  const Rows expected = Run("SELECT TOP 50 ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY NAME DESC");
  memoryBound = 0;
  EXPECT_EQ(Run("SELECT TOP 50 ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY NAME DESC"), expected);
}

}  // namespace
}  // namespace corvant::exec_test
