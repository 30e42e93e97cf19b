// A one-table scan that tests its condition on the records' bytes first gives what the scan
// of ScanSourceTable gives: the same rows, in the same order, with the same counts, for
// NULLs by the stored rules, texts with trailing blanks, LIKE and a literal on either side.
#include <fstream>
#include <tuple>

#include "exec/cancel.h"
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
          .Number("DISCOUNT_TYPE", i % 3)
          .Number("DATE_ACCOUNT_OPENED", i % 5 == 0 ? 0 : 19000 + 10 * i);  // day 0: NULL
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
           // Numbers and dates compared on the record's bytes: NULL dates, the literal on the
           // left, a date range.
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE DATE_ACCOUNT_OPENED >= {d '2022-01-01'}",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE DATE_ACCOUNT_OPENED <> {d '2022-01-31'}",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE DATE_ACCOUNT_OPENED < {d '2022-06-01'} AND 0 >= BALANCE",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE 2 <= DEPT_NUMBER AND DISCOUNT_TYPE < 2",
           "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE DATE_ACCOUNT_OPENED BETWEEN {d '2022-01-01'} AND {d '2022-03-01'}",
           // Aggregates taken from the records' bytes: NULLs counted out, sums of each width,
           // extremes of doubles and dates, a literal beside them, no record selected.
           "SELECT COUNT(DISCOUNT_RATE), SUM(DISCOUNT_RATE), AVG(BALANCE), MIN(DISCOUNT_RATE), "
           "MAX(DATE_ACCOUNT_OPENED) FROM SALES_LEDGER WHERE BALANCE > 0",
           "SELECT SUM(DEPT_NUMBER), SUM(DISCOUNT_TYPE), 5, COUNT(*), AVG(DEPT_NUMBER) FROM SALES_LEDGER "
           "WHERE DATE_ACCOUNT_OPENED >= {d '2022-01-01'}",
           "SELECT MIN(DATE_ACCOUNT_OPENED), COUNT(DATE_ACCOUNT_OPENED), MAX(DISCOUNT_RATE) FROM SALES_LEDGER",
           "SELECT SUM(BALANCE), MAX(BALANCE), COUNT(*) FROM SALES_LEDGER WHERE BALANCE > 1000",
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

// Each split reaches its one header: a split whose header fails the conditions on the header
// alone is counted and left with it, before anything is made of the split; so is a split that
// names no header, or one past the file or the headers in use. Header texts differ in case,
// trailing blanks, a NUL inside, NULL (all 0xFF), a longer text; splits of one header follow
// one another or not.
TEST_F(RecordFilterTest, ASplitWhoseHeaderFailsItsOwnConditionsIsLeftWithIt) {
  const char* refs[] = {"C01", "c01", "C01  ", "C011", "C0", "S01", "C02", "C01"};
  for (int h = 0; h < 8; ++h) {
    HandRecord r = company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", refs[h]).Number("AMOUNT_PAID", h);
    if (h == 4) r.Fill(2, 1, 0);     // "C0" cut by a NUL after its first byte: "C"
    if (h == 5) r.Fill(1, 9, 0xFF);  // NULL
  }
  const std::uint32_t headers[] = {1, 1, 2, 3, 3, 4, 5, 6, 0, 7, 1, 8, 8, 99, 2, 4, 6, 1};
  for (std::size_t i = 0; i < std::size(headers); ++i) {
    company.Append("AUDIT_SPLIT").Put<std::uint32_t>(175, headers[i]).Number("AMOUNT_PAID", 10.0 * i);
  }
  Open();
  auto back = [](PreparedStatement& s) {
    s.tables[1].linkKind = 112;
    s.tables[1].joinPartner = 0;
  };
  const std::string join = "SELECT S.SPLIT_NUMBER, S.AMOUNT_PAID, H.HEADER_NUMBER, H.SALES_PURCHASE_REF "
                           "FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE ";
  EXPECT_EQ(Run(join + "H.SALES_PURCHASE_REF = 'c01'", {}, back).size(), 10u);  // headers 1, 2, 3 and 8
  // With the headers in use ending before header 8, too.
  for (const std::uint32_t headersInUse : {0u, 7u}) {
    std::fstream control(CompanyDir() / "ACCOUNT.DTA", std::ios::binary | std::ios::in | std::ios::out);
    control.seekp(72);
    control.write(reinterpret_cast<const char*>(&headersInUse), 4);
    control.close();
    for (const std::string where : {
             "H.SALES_PURCHASE_REF = 'c01'", "H.SALES_PURCHASE_REF = 'C01 '", "H.SALES_PURCHASE_REF = 'C'",
             "H.SALES_PURCHASE_REF = 'C011' AND S.AMOUNT_PAID > 5", "'S01' = H.SALES_PURCHASE_REF",
             "H.SALES_PURCHASE_REF = 'C01XXXXXXXXXXXXXXXXXXXXXX'", "H.SALES_PURCHASE_REF = ''",
             "H.SALES_PURCHASE_REF <> 'C01'", "H.AMOUNT_PAID >= 6", "H.SALES_PURCHASE_REF = 'C01' AND H.AMOUNT_PAID < 7"}) {
      const std::string sql = join + where;
      // With a progress callback every split is read into the scan and its header tested there.
      auto run = [&](bool perRecord) {
        Query& q = Prepare(sql, {}, back);
        if (perRecord) q.ex->signals.callback = [] {};
        ExecuteStatement(*q.ex);
        return std::tuple(q.Fetch(), q.ex->tables[0].recordsRead, q.ex->tables[1].recordsRead,
                          counters[progress::kFirstTableRead].load());
      };
      EXPECT_EQ(run(false), run(true)) << sql << ", headers in use " << headersInUse;
    }
  }
}

// A cancel asked for while records are being left is answered at the first of them, as the
// scan that reads each record answers it: the record counted as read, not yet as progress.
TEST_F(RecordFilterTest, ACancelIsAnsweredWhileRecordsAreLeft) {
  for (int h = 0; h < 3; ++h) company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "S01");
  for (std::uint32_t i = 0; i < 30; ++i) company.Append("AUDIT_SPLIT").Put<std::uint32_t>(175, 1 + i / 10);
  Open();
  const std::string join = "SELECT S.SPLIT_NUMBER, H.HEADER_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE ";
  // Left on the header's verdict, and on the split's own condition.
  for (const std::string where : {"H.SALES_PURCHASE_REF = 'C01'", "S.AMOUNT_PAID > 5 AND H.SALES_PURCHASE_REF = 'S01'"}) {
    auto run = [&](bool perRecord) {
      Query& q = Prepare(join + where, {}, [](PreparedStatement& s) {
        s.tables[1].linkKind = 112;
        s.tables[1].joinPartner = 0;
      });
      if (perRecord) q.ex->signals.callback = [] {};
      cancel.status.store(kCancelPending);
      DiagCode code = DiagCode::None;
      try {
        ExecuteStatement(*q.ex);
      } catch (const DriverError& e) {
        code = e.code();
      }
      cancel.status.store(kCancelNone);
      return std::tuple(code, q.ex->tables[0].recordsRead, counters[progress::kFirstTableRead].load());
    };
    const auto left = run(false);
    EXPECT_EQ(std::get<0>(left), DiagCode::SQLCancelWasCalledForThisStatement) << where;
    EXPECT_EQ(left, run(true)) << where;
  }
}

}  // namespace
}  // namespace corvant::exec_test
