// COUNT(*) of a table with nothing to test counts its rows without a pass over the records,
// and gives what the pass gives: the records in use of the audit files, the rows of tables
// whose records stand for several, the progress block; a progress callback still sees
// every record.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class CountTest : public ExecTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 7; ++i) company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A" + std::to_string(i));
    for (int i = 0; i < 9; ++i) company.Append("AUDIT_SPLIT").Number("TRAN_NUMBER", i + 1);
    company.Control().Put<std::uint32_t>(80, 6);  // splits in use: the last three are not
    for (int i = 0; i < 4; ++i) company.Append("INVOICE_ITEM");
    Open();
  }
};

TEST_F(CountTest, TheCountIsWhatAPassOverTheRecordsGives) {
  for (const char* table : {"SALES_LEDGER", "AUDIT_SPLIT", "INVOICE_ITEM", "PERIOD", "PURCHASE_LEDGER"}) {
    // A condition that holds for every record makes the scan read them all.
    ScanOutcome pass = RunCounted(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 1 = 1");
    const ScanOutcome counted = RunCounted(std::string("SELECT COUNT(*), COUNT(*) FROM ") + table);
    pass.rows = {{pass.rows[0][0], pass.rows[0][0]}};
    EXPECT_EQ(counted, pass) << table;
  }
  EXPECT_EQ(Run("SELECT COUNT(*) FROM AUDIT_SPLIT"), (Rows{{"6"}}));
  EXPECT_EQ(Run("SELECT COUNT(*) FROM SALES_LEDGER HAVING COUNT(*) > 7"), Rows{});
}

TEST_F(CountTest, AProgressCallbackStillSeesEveryRecord) {
  Query& q = Prepare("SELECT COUNT(*) FROM SALES_LEDGER");
  int calls = 0;
  q.ex->signals.callback = [&] { ++calls; };
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"7"}}));
  EXPECT_GE(calls, 7);
}

}  // namespace
}  // namespace corvant::exec_test
