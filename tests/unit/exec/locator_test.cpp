// Cursors that keep record locators (keyset-driven and dynamic): each row is rebuilt from its
// source records when it is fetched, with the same preparation as a scanned record, so it
// shows what a static cursor shows, and what the records hold now.
#include <fstream>

#include "exec/execute_runtime.h"
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class LocatorTest : public ExecTest {
 protected:
  void SetUp() override {
    company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "B2").Text("NAME", "Beta  ").Number("BALANCE", 2);
    company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1").Text("NAME", "Alpha").Number("BALANCE", 1);
    company.Append("INVOICE_ITEM").Put<char>(0, 'M').Put<double>(223, 5.0);  // a message line
    company.Append("INVOICE_ITEM").Put<char>(0, 'X').Put<double>(223, 7.0);
    Open();
  }
  static StatementOptions Keyset() {
    StatementOptions o;
    o.cursorType = kCursorKeysetDriven;
    return o;
  }
};

TEST_F(LocatorTest, RebuiltRowsMatchStaticRows) {
  for (const char* sql : {"SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER",
                          "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY ACCOUNT_REF DESC",
                          "SELECT * FROM INVOICE_ITEM"}) {
    Query& keyset = Prepare(sql, Keyset());
    ASSERT_TRUE(keyset.stmt.locatorRows) << sql;
    ExecuteStatement(*keyset.ex);
    EXPECT_EQ(keyset.Fetch(), Run(sql)) << sql;
  }
}

TEST_F(LocatorTest, RebuiltRowsShowTheRecordsAsTheyAreNow) {
  Query& keyset = Prepare("SELECT NAME FROM SALES_LEDGER", Keyset());
  ExecuteStatement(*keyset.ex);
  {
    std::fstream f(CompanyDir() / "SALES.DTA", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(9);  // NAME of record 1
    f.write("Bravo", 6);
  }
  EXPECT_EQ(keyset.Fetch(), (Rows{{"Bravo"}, {"Alpha"}}));
}

TEST(StatementRuntime, ExecuteWithoutAPreparedStatementIsASequenceError) {
  ProgressCounters counters{};
  CancelState cancel;
  StatementRuntime runtime(ResultFiles{}, counters, cancel);
  try {
    runtime.Execute(ExecuteEnvironment{});
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.code(), DiagCode::FunctionSequenceError);
  }
  EXPECT_EQ(runtime.Result(), nullptr);
}

}  // namespace
}  // namespace corvant::exec_test
