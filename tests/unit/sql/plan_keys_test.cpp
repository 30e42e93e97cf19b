// Key conditions, IN lists, composite price keys and the scan limit.
#include <gtest/gtest.h>

#include "plan_fixture.h"
#include "sql/plan_trace.h"

namespace corvant::test {
namespace {

struct SlotCase {
  const char* where;
  const char* slot0;
  const char* slot1;
};

TEST(PlanKeys, StockCodeConditionsFillTheSlotsInPassOrder) {
  PlanContext p;
  const SlotCase cases[] = {
      {"STOCK_CODE = 'A1'", "(STOCK.STOCK_CODE = 'A1')", "-"},
      {"STOCK_CODE >= 'A' AND STOCK_CODE <= 'B'", "(STOCK.STOCK_CODE >= 'A')", "(STOCK.STOCK_CODE <= 'B')"},
      {"STOCK_CODE <= 'B'", "(STOCK.STOCK_CODE <= 'B')", "-"},
      // The parser already puts the column first.
      {"'A' <= STOCK_CODE", "(STOCK.STOCK_CODE >= 'A')", "-"},
      // The equality takes both slots in the first pass; the range is left to the rows.
      {"STOCK_CODE = 'A1' AND STOCK_CODE >= 'A'", "(STOCK.STOCK_CODE = 'A1')", "-"},
      {"STOCK_CODE >= 'A' AND STOCK_CODE = 'A1'", "(STOCK.STOCK_CODE = 'A1')", "-"},
      {"STOCK_CODE LIKE 'A%' AND STOCK_CODE < 'B'", "(STOCK.STOCK_CODE LIKE 'A%')", "-"},
      {"STOCK_CODE = ?", "(STOCK.STOCK_CODE = ?0)", "-"},
      // Under an OR no condition positions the scan.
      {"STOCK_CODE = 'A' OR STOCK_CODE = 'B'", "-", "-"},
      {"STOCK_CODE <> 'A'", "-", "-"},
  };
  for (const SlotCase& c : cases) {
    const std::string text = std::string("SELECT DESCRIPTION FROM STOCK WHERE ") + c.where;
    const PreparedStatement s = p.Prepare(text);
    // Positioned or not, the table is read through its own index (5).
    EXPECT_EQ(s.tables[0].scanIndex, 5) << c.where;
    EXPECT_EQ(Slot(s, 0, 0), c.slot0) << c.where;
    EXPECT_EQ(Slot(s, 0, 1), c.slot1) << c.where;
    EXPECT_EQ(s.tables[0].joinPartner, std::string(c.slot0) == "-" ? kNoIndex : 0xFFFE) << c.where;
  }
  EXPECT_EQ(PlanTraceText(p.Prepare("SELECT DESCRIPTION FROM STOCK WHERE STOCK_CODE = 'A1'")),
            "\r\nTable 0000 STOCK, cond index 0005  ");
}

TEST(PlanKeys, JoinEqualityTakesTheSlotsFromBoundsOnItsKey) {
  PlanContext p;
  // The bound against a literal reaches the slots first (pass 3); the equality with the
  // earlier table's column (pass 4) must still position the scan, alone, or the scan starts
  // at the bound and ends at the first entry that is not the header's customer.
  const SlotCase cases[] = {
      {"H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF >= 'D'", "(S.ACCOUNT_REF = H.SALES_PURCHASE_REF)", "-"},
      {"S.ACCOUNT_REF > 'CAS003' AND H.SALES_PURCHASE_REF = S.ACCOUNT_REF", "(S.ACCOUNT_REF = H.SALES_PURCHASE_REF)",
       "-"},
      {"H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF <= 'D'", "(S.ACCOUNT_REF = H.SALES_PURCHASE_REF)", "-"},
      {"H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND 'B' <= S.ACCOUNT_REF AND S.ACCOUNT_REF < 'F'",
       "(S.ACCOUNT_REF = H.SALES_PURCHASE_REF)", "-"},
      // An equality with a literal keeps the slots; the join equality is tested row by row.
      {"H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF = 'D'", "(S.ACCOUNT_REF = 'D')", "-"},
      // Bounds against the earlier table's columns come after the equality (pass 6).
      {"H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF >= H.DETAILS", "(S.ACCOUNT_REF = H.SALES_PURCHASE_REF)",
       "-"},
      // Without an equality the bounds keep their slots.
      {"S.ACCOUNT_REF >= H.SALES_PURCHASE_REF AND S.ACCOUNT_REF < 'F'", "(S.ACCOUNT_REF >= H.SALES_PURCHASE_REF)",
       "(S.ACCOUNT_REF < 'F')"},
  };
  for (const SlotCase& c : cases) {
    const PreparedStatement s =
        p.Prepare(std::string("SELECT H.INV_REF FROM AUDIT_HEADER H, SALES_LEDGER S WHERE ") + c.where);
    ASSERT_EQ(TableName(s, 1), "SALES_LEDGER") << c.where;
    EXPECT_EQ(s.tables[1].scanIndex, 13) << c.where;
    EXPECT_EQ(Slot(s, 1, 0), c.slot0) << c.where;
    EXPECT_EQ(Slot(s, 1, 1), c.slot1) << c.where;
  }
  // The same when the planner brings the bank before the headers it is joined to.
  const PreparedStatement bank = p.Prepare(
      "SELECT H.HEADER_NUMBER FROM BANK B, AUDIT_HEADER H WHERE H.BANK_CODE = B.ACCOUNT_REF AND B.ACCOUNT_REF >= '1200'");
  ASSERT_EQ(TableName(bank, 1), "BANK");
  EXPECT_EQ(Slot(bank, 1, 0), "(B.ACCOUNT_REF = H.BANK_CODE)");
  EXPECT_EQ(Slot(bank, 1, 1), "-");
}

TEST(PlanKeys, CompositePriceKeys) {
  PlanContext p;
  PreparedStatement s = p.Prepare("SELECT STORED_PRICE FROM PRICE WHERE TYPE = 'S' AND PRICING_REF = 'R' AND STOCK_CODE = 'X'");
  EXPECT_EQ(s.tables[0].scanIndex, 59);
  EXPECT_EQ(Slot(s, 0, 0), "(PRICE.TYPE = 'S')");
  EXPECT_EQ(Slot(s, 0, 1), "-");
  EXPECT_EQ(Slot(s, 0, 2), "(PRICE.PRICING_REF = 'R')");
  EXPECT_EQ(Slot(s, 0, 3), "(PRICE.STOCK_CODE = 'X')");

  s = p.Prepare("SELECT TYPE FROM PRICE_LIST WHERE 'R' = PRICING_REF AND TYPE = 'S'");
  EXPECT_EQ(s.tables[0].scanIndex, 57);
  EXPECT_EQ(Slot(s, 0, 2), "(PRICE_LIST.PRICING_REF = 'R')");
  EXPECT_EQ(Slot(s, 0, 3), "-");

  s = p.Prepare("SELECT STORED_PRICE FROM PRICE WHERE TYPE = 'S' AND STOCK_CODE = 'X'");
  EXPECT_EQ(Slot(s, 0, 2), "-");
  EXPECT_EQ(Slot(s, 0, 3), "-");
}

TEST(PlanKeys, KeyIndexesOfOtherFilesAreNoKeys) {
  PlanContext p;
  // The history split's transaction number names the live split index 108; the update
  // ledger's stock code names data file 1. Neither positions the scan.
  PreparedStatement s = p.Prepare("SELECT DETAILS FROM AUDIT_HISTORY_SPLIT WHERE TRAN_NUMBER = 5");
  EXPECT_EQ(Slot(s, 0, 0), "-");
  EXPECT_EQ(s.tables[0].scanIndex, 133);  // its own index, read whole
  s = p.Prepare("SELECT STOCK_CODE FROM UPDATE_LEDGER WHERE STOCK_CODE = 'A'");
  EXPECT_EQ(Slot(s, 0, 0), "-");
  EXPECT_EQ(s.tables[0].scanIndex, 0);  // no index: record order
  // The live split table uses its own index 108.
  s = p.Prepare("SELECT DETAILS FROM AUDIT_SPLIT WHERE TRAN_NUMBER = 5");
  EXPECT_EQ(s.tables[0].scanIndex, 108);
  EXPECT_EQ(Slot(s, 0, 0), "(AUDIT_SPLIT.TRAN_NUMBER = '5')");
}

TEST(PlanKeys, InListsDriveOnlyTheirColumnsOwnUniqueIndex) {
  PlanContext p;
  PreparedStatement s = p.Prepare("SELECT DESCRIPTION FROM STOCK WHERE STOCK_CODE IN ('A', 'B')");
  EXPECT_EQ(s.tables[0].scanIndex, 5);
  EXPECT_NE(s.tables[0].inList, kNoIndex);
  EXPECT_EQ(PlanTraceText(s), "\r\nTable 0000 STOCK, IN list   ");
  // Under an OR, NOT IN, or items that are columns: no IN list.
  for (const char* where : {"STOCK_CODE IN ('A', 'B') OR STOCK_CODE = 'C'", "STOCK_CODE NOT IN ('A', 'B')",
                            "STOCK_CODE IN ('A', DESCRIPTION)"}) {
    s = p.Prepare(std::string("SELECT DESCRIPTION FROM STOCK WHERE ") + where);
    EXPECT_EQ(s.tables[0].inList, kNoIndex) << where;
  }
  // On an index with duplicate keys one look-up per item would lose records: the equality
  // still positions the scan, the list is tested row by row.
  s = p.Prepare("SELECT COST_CODE_ID FROM PROJECT_TRAN WHERE PROJECT_ID IN (1, 2)");
  EXPECT_EQ(s.tables[0].inList, kNoIndex);
  s = p.Prepare("SELECT COST_CODE_ID FROM PROJECT_TRAN WHERE PROJECT_ID = 1");
  EXPECT_EQ(s.tables[0].scanIndex, 112);
  EXPECT_EQ(Slot(s, 0, 0), "(PROJECT_TRAN.PROJECT_ID = '1')");
  // A table read through another key keeps its scan; the list is tested row by row.
  s = p.Prepare("SELECT DETAILS FROM AUDIT_SPLIT WHERE TRAN_NUMBER = 5 AND HEADER_NUMBER IN (1, 2)");
  EXPECT_EQ(s.tables[0].scanIndex, 108);
  EXPECT_EQ(s.tables[0].inList, kNoIndex);
}

struct LimitCase {
  const char* text;
  std::uint32_t scanLimit;
  std::uint16_t firstScanIndex;
};

TEST(PlanKeys, TopStopsTheScanOnlyWhereTheOrderAllows) {
  PlanContext p;
  const LimitCase cases[] = {
      {"SELECT TOP 10 INVOICE_NUMBER FROM INVOICE ORDER BY INVOICE_NUMBER", 10, 2},
      {"SELECT TOP 10 INVOICE_NUMBER FROM INVOICE ORDER BY INVOICE_NUMBER DESC", 0, 2},
      // A text key is in upper case, the sort folds to lower case: "A_" sorts before "AB"
      // but is indexed after it, so the scan reads every record in key order.
      {"SELECT TOP 10 STOCK_CODE FROM STOCK ORDER BY STOCK_CODE", 0, 5},
      {"SELECT TOP 10 STOCK_CODE FROM STOCK ORDER BY STOCK_CODE DESC", 0, 5},
      {"SELECT TOP 10 STOCK_CODE FROM STOCK ORDER BY DESCRIPTION", 0, 5},
      // Without ORDER BY the first ten in key order.
      {"SELECT TOP 10 STOCK_CODE FROM STOCK", 10, 5},
      {"SELECT TOP 10 COUNT(*) FROM STOCK", 0, 5},
      {"SELECT TOP 10 STOCK_CODE FROM STOCK GROUP BY STOCK_CODE", 0, 5},
      // A table without an index is read in record order.
      {"SELECT TOP 10 STOCK_CODE FROM UPDATE_LEDGER", 10, 0},
      // A unique first key orders the rows completely.
      {"SELECT TOP 10 INVOICE_NUMBER FROM INVOICE ORDER BY INVOICE_NUMBER, NAME", 10, 2},
      // An IN list gives its items in list order, not in key order.
      {"SELECT TOP 1 INVOICE_NUMBER FROM INVOICE WHERE INVOICE_NUMBER IN (3, 1) ORDER BY INVOICE_NUMBER", 0, 2},
      // With a second table the first key repeats across rows, so a later key decides.
      {"SELECT TOP 3 I.NAME FROM INVOICE I, INVOICE_ITEM T WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER "
       "ORDER BY I.INVOICE_NUMBER, T.ITEM_NUMBER", 0, 2},
      {"SELECT TOP 3 I.NAME FROM INVOICE I, INVOICE_ITEM T WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER "
       "ORDER BY I.INVOICE_NUMBER", 3, 2},
  };
  for (const LimitCase& c : cases) {
    ASSERT_EQ(p.ErrorOf(c.text), DiagCode::None) << c.text;
    const PreparedStatement s = p.Prepare(c.text);
    EXPECT_EQ(s.scanLimit, c.scanLimit) << c.text;
    EXPECT_EQ(s.tables[0].scanIndex, c.firstScanIndex) << c.text;
  }
  EXPECT_EQ(PlanContext(false).Prepare("SELECT TOP 10 INVOICE_NUMBER FROM INVOICE ORDER BY INVOICE_NUMBER").scanLimit,
            0u);
}

TEST(PlanKeys, OnlyConditionsRequiredOfATablesRecordsPositionIt) {
  PlanContext p;
  // An ON condition on the preserved table decides the match only: the ledger is read whole.
  PreparedStatement s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON L.ACCOUNT_REF = 'A1' AND "
      "H.SALES_PURCHASE_REF = L.ACCOUNT_REF");
  EXPECT_EQ(Slot(s, 0, 0), "-");
  EXPECT_EQ(s.tables[0].scanIndex, 13);
  // In WHERE the same condition is required of every row and positions the ledger.
  s = p.Prepare("SELECT L.NAME FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON H.SALES_PURCHASE_REF = L.ACCOUNT_REF "
                "WHERE L.ACCOUNT_REF = 'A1'");
  EXPECT_EQ(Slot(s, 0, 0), "(L.ACCOUNT_REF = 'A1')");
  // A key of a table read after an optional one is not taken from the optional table's
  // record, which is missing in its NULL row.
  s = p.Prepare("SELECT L.NAME FROM (SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON H.SALES_PURCHASE_REF = L.ACCOUNT_REF), "
                "STOCK K WHERE K.STOCK_CODE >= H.DETAILS");
  ASSERT_EQ(TableName(s, 2), "STOCK");
  EXPECT_EQ(s.tables[2].conditionSet, 0);
  EXPECT_EQ(Slot(s, 2, 0), "-");
  // Joined to it by an equality, the table is null-extended with the optional table, and the
  // key is taken from it.
  s = p.Prepare("SELECT L.NAME FROM (SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON H.SALES_PURCHASE_REF = L.ACCOUNT_REF), "
                "STOCK K WHERE K.STOCK_CODE = H.DETAILS");
  EXPECT_EQ(s.tables[2].conditionSet, s.tables[1].conditionSet);
  EXPECT_EQ(Slot(s, 2, 0), "(K.STOCK_CODE = H.DETAILS)");
}

TEST(PlanKeys, JoinColumnsOfEarlierTablesGiveKeys) {
  PlanContext p;
  // The stock code of each transaction positions the stock index (pass 4); the link from
  // STOCK to STOCK_TRAN does not apply in this direction of the key.
  const PreparedStatement s =
      p.Prepare("SELECT S.DESCRIPTION FROM STOCK_TRAN T, STOCK S WHERE S.STOCK_CODE = T.STOCK_CODE AND T.QUANTITY > 1");
  ASSERT_EQ(TableName(s, 0), "STOCK");
  EXPECT_EQ(s.tables[1].linkKind, 0);
  EXPECT_EQ(s.tables[1].joinPartner, 0);
}

}  // namespace
}  // namespace corvant::test
