// A one-table scan that tests its condition on the records' bytes first gives what the scan
// of ScanSourceTable gives: the same rows, in the same order, with the same counts, for
// NULLs by the stored rules, texts with trailing blanks, LIKE and a literal on either side.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class RecordFilterTest : public ExecTest {
 protected:
  void SetUp() override {
    const char* names[] = {"alpha  ", "Beta", "ALPHA", "gamma", "", "alphabet"};
    for (int i = 0; i < 60; ++i) {
      HandRecord r = company.Append("SALES_LEDGER");
      r.Text("ACCOUNT_REF", "A" + std::to_string(100 + i))
          .Text("NAME", names[i % 6])
          .Number("BALANCE", (i % 7) * 12.5 - 20)
          .Number("DEPT_NUMBER", i % 4)
          .Number("DISCOUNT_TYPE", i % 3);
      if (i % 9 == 4) r.Fill(1669, 8, 0xFF);  // DISCOUNT_RATE all 0xFF: NULL
      if (i % 10 == 3) r.Fill(9, 61, 0xFF);   // NAME all 0xFF: NULL
    }
    Open();
  }
};

TEST_F(RecordFilterTest, GivesWhatTheScanOfEveryRecordGives) {
  for (const char* sql : {
           "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER WHERE NAME = 'alpha'",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE 'BETA' = NAME AND BALANCE > 0",
           "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER WHERE NAME <> 'alpha'",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME LIKE 'al%' AND DEPT_NUMBER <= 2",
           "SELECT ACCOUNT_REF, DISCOUNT_RATE FROM SALES_LEDGER WHERE DISCOUNT_RATE = 0",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE DISCOUNT_RATE <> 0 AND DISCOUNT_TYPE >= 1",
           "SELECT COUNT(*), SUM(BALANCE), MIN(NAME), MAX(BALANCE) FROM SALES_LEDGER WHERE BALANCE >= 5",
           "SELECT NAME, COUNT(*), SUM(BALANCE) FROM SALES_LEDGER WHERE BALANCE < 30 GROUP BY NAME",
           "SELECT TOP 5 ACCOUNT_REF, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY BALANCE DESC",
           "SELECT TOP 4 ACCOUNT_REF FROM SALES_LEDGER WHERE DEPT_NUMBER = 1",
           // The first key of the kept rows decides most records: texts ignoring case and
           // trailing blanks, NULLs, ties broken by the next key and by scan order.
           "SELECT TOP 10 ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER ORDER BY NAME, BALANCE DESC",
           "SELECT TOP 6 ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY NAME DESC",
           "SELECT TOP 9 ACCOUNT_REF, DISCOUNT_RATE FROM SALES_LEDGER ORDER BY DISCOUNT_RATE",
           "SELECT TOP 3 ACCOUNT_REF FROM SALES_LEDGER WHERE BALANCE < 40 ORDER BY BALANCE DESC",
           "SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER",
       }) {
    const ScanOutcome direct = RunCounted(sql);
    const ScanOutcome scanned = RunCounted(sql, true);
    EXPECT_EQ(direct, scanned) << sql;
    EXPECT_FALSE(direct.rows.empty()) << sql;
  }
}

// In a join a record that fails a conjunct on its own table alone is counted and left: the
// rows are those of the scan that evaluates every record.
TEST_F(RecordFilterTest, AJoinLeavesTheRecordsThatFailTheirOwnConditions) {
  for (int i = 0; i < 40; ++i) {
    company.Append("AUDIT_HEADER")
        .Text("SALES_PURCHASE_REF", "A" + std::to_string(100 + i % 12))
        .Text("INV_REF", i % 3 == 0 ? "I1  " : "X9")
        .Number("AMOUNT_PAID", i);
  }
  Open();
  for (const char* sql : {
           "SELECT L.ACCOUNT_REF, H.INV_REF, H.AMOUNT_PAID FROM SALES_LEDGER L, AUDIT_HEADER H "
           "WHERE L.ACCOUNT_REF = H.SALES_PURCHASE_REF AND H.INV_REF = 'i1' AND L.BALANCE > 10",
           "SELECT L.ACCOUNT_REF, H.INV_REF FROM SALES_LEDGER L, AUDIT_HEADER H "
           "WHERE H.AMOUNT_PAID >= 20 AND L.ACCOUNT_REF = H.SALES_PURCHASE_REF AND L.NAME LIKE 'al%'",
           "SELECT COUNT(*), SUM(H.AMOUNT_PAID) FROM SALES_LEDGER L, AUDIT_HEADER H "
           "WHERE L.ACCOUNT_REF = H.SALES_PURCHASE_REF AND (H.INV_REF = 'X9' OR L.BALANCE < 0)",
       }) {
    const ScanOutcome direct = RunCounted(sql);
    EXPECT_EQ(direct, RunCounted(sql, true)) << sql;
    EXPECT_FALSE(direct.rows.empty()) << sql;
  }
}

}  // namespace
}  // namespace corvant::exec_test
