// Links between tables and the join order the planner chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan_fixture.h"
#include "sql/plan_trace.h"

namespace corvant::test {
namespace {

struct JoinCase {
  const char* text;
  const char* first;      // catalog table at position 0 after planning
  const char* second;     // at position 1
  std::uint16_t linkKind;  // of the table at position 1
};

TEST(PlanJoins, LinkTableRowsGiveKindsAndOrder) {
  PlanContext p;
  const JoinCase cases[] = {
      // The reverse search finds INVOICE -> INVOICE_ITEM: the item table moves behind.
      {"SELECT T.ITEM_NUMBER FROM INVOICE_ITEM T, INVOICE I WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER", "INVOICE",
       "INVOICE_ITEM", 3},
      // The header is read from the split through its header number; no swap.
      {"SELECT S.DETAILS FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE S.HEADER_NUMBER = H.HEADER_NUMBER", "AUDIT_SPLIT",
       "AUDIT_HEADER", 112},
      // Written the other way round, the splits are read from the header.
      {"SELECT S.DETAILS FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE H.HEADER_NUMBER = S.HEADER_NUMBER", "AUDIT_HEADER",
       "AUDIT_SPLIT", 7},
      // Both halves make kind 21; either alone is dropped.
      {"SELECT Y.CATEGORY FROM CAT_TITLE T, CATEGORY Y WHERE T.CHART = Y.CHART AND T.CATEGORY = Y.CATEGORY",
       "CAT_TITLE", "CATEGORY", 21},
      {"SELECT Y.CATEGORY FROM CAT_TITLE T, CATEGORY Y WHERE T.CHART = Y.CHART", "CAT_TITLE", "CATEGORY", kNoIndex},
      {"SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF = H.ACCOUNT_REF", "SALES_LEDGER",
       "AUDIT_HEADER", 5},
      // Under an OR an equality is no link.
      {"SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF = H.ACCOUNT_REF OR L.BALANCE > 1",
       "SALES_LEDGER", "AUDIT_HEADER", kNoIndex},
  };
  for (const JoinCase& c : cases) {
    const PreparedStatement s = p.Prepare(c.text);
    EXPECT_EQ(TableName(s, 0), c.first) << c.text;
    EXPECT_EQ(TableName(s, 1), c.second) << c.text;
    EXPECT_EQ(s.tables[1].linkKind, c.linkKind) << c.text;
    if (c.linkKind != kNoIndex) {
      EXPECT_EQ(s.tables[1].joinPartner, 0) << c.text;
    }
  }
}

TEST(PlanJoins, SwapKeepsColumnsWithTheirTablesAndTracesTheFinalOrder) {
  PlanContext p;
  const PreparedStatement s =
      p.Prepare("SELECT T.ITEM_NUMBER, I.INVOICE_NUMBER FROM INVOICE_ITEM T, INVOICE I "
                "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER");
  EXPECT_EQ(s.tables[0].name, "I");
  EXPECT_EQ(s.tables[1].name, "T");
  EXPECT_EQ(s.tables[1].scanIndex, 0);  // the item file has no index
  for (const FieldEntry& f : s.fields) {
    const auto columns = s.tables[f.table].table->columns;
    EXPECT_TRUE(f.column >= columns.data() && f.column < columns.data() + columns.size()) << f.column->name;
  }
  EXPECT_EQ(PlanTraceText(s), "\r\nTable 0000 INVOICE\r\nTable 0001 INVOICE_ITEM, join table 0000");
}

// A swap that brings a parent forward must not leave a table linked earlier in front of its
// own partner: the scan reads a partner's record before its child's.
TEST(PlanJoins, EveryLinkedTableFollowsItsPartnerWhateverTheWrittenOrder) {
  PlanContext p;
  const PreparedStatement s =
      p.Prepare("SELECT S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H, NOMINAL_LEDGER N "
                "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER AND S.NOMINAL_CODE = N.ACCOUNT_REF");
  EXPECT_EQ(PlanTraceText(s),
            "\r\nTable 0000 NOMINAL_LEDGER\r\nTable 0001 AUDIT_SPLIT, join table 0000"
            "\r\nTable 0002 AUDIT_HEADER, join table 0001");
  struct Chain {
    std::vector<std::string> tables;
    std::vector<std::string> conditions;
  };
  const Chain chains[] = {
      {{"AUDIT_SPLIT S", "AUDIT_HEADER H", "NOMINAL_LEDGER N"},
       {"S.HEADER_NUMBER = H.HEADER_NUMBER", "S.NOMINAL_CODE = N.ACCOUNT_REF"}},
      {{"AUDIT_USAGE U", "AUDIT_SPLIT S", "NOMINAL_LEDGER N"},
       {"U.SPLIT_NUMBER = S.SPLIT_NUMBER", "S.NOMINAL_CODE = N.ACCOUNT_REF"}},
      {{"AUDIT_SPLIT S", "AUDIT_HEADER H", "SALES_LEDGER L"},
       {"S.HEADER_NUMBER = H.HEADER_NUMBER", "H.ACCOUNT_REF = L.ACCOUNT_REF"}},
  };
  for (Chain c : chains) {
    std::sort(c.tables.begin(), c.tables.end());
    do {
      for (int flip = 0; flip < 2; ++flip) {
        const std::string text = "SELECT COUNT(*) FROM " + c.tables[0] + ", " + c.tables[1] + ", " + c.tables[2] +
                                 " WHERE " + c.conditions[flip] + " AND " + c.conditions[1 - flip];
        const PreparedStatement planned = p.Prepare(text);
        int links = 0;
        for (std::size_t t = 0; t < planned.tables.size(); ++t) {
          if (planned.tables[t].linkKind == kNoIndex) continue;
          ++links;
          EXPECT_LT(planned.tables[t].joinPartner, t) << text << PlanTraceText(planned);
        }
        EXPECT_GE(links, 1) << text;
      }
    } while (std::next_permutation(c.tables.begin(), c.tables.end()));
  }
}

TEST(PlanJoins, OuterJoinedPairsAreNeverSwapped) {
  PlanContext p;
  // AUDIT_SPLIT is the optional table: the split -> header row would read the header from
  // the split and put the split first, so the equality is left to row evaluation.
  const PreparedStatement s = p.Prepare(
      "SELECT H.DETAILS FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE S.HEADER_NUMBER =* H.HEADER_NUMBER");
  EXPECT_EQ(TableName(s, 0), "AUDIT_HEADER");
  EXPECT_EQ(TableName(s, 1), "AUDIT_SPLIT");
  EXPECT_EQ(s.tables[1].joinType, JoinType::Left);
  EXPECT_EQ(s.tables[0].linkKind, kNoIndex);
  EXPECT_EQ(s.tables[1].linkKind, kNoIndex);
  EXPECT_EQ(PlanTraceText(s), "\r\nTable 0000 AUDIT_HEADER\r\nTable 0001 AUDIT_SPLIT, outer join");
}

TEST(PlanJoins, UseIndexOffLeavesEveryTableToItsOwnScan) {
  PlanContext p(false);
  const PreparedStatement s =
      p.Prepare("SELECT TOP 5 T.ITEM_NUMBER FROM INVOICE_ITEM T, INVOICE I WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER");
  EXPECT_EQ(TableName(s, 0), "INVOICE_ITEM");
  for (const TableEntry& t : s.tables) {
    EXPECT_EQ(t.linkKind, kNoIndex);
    EXPECT_EQ(t.scanIndex, kNoIndex);
    EXPECT_EQ(t.inList, kNoIndex);
    EXPECT_EQ(t.keyConditions[0], kNoIndex);
  }
  EXPECT_EQ(s.scanLimit, 0u);
}

}  // namespace
}  // namespace corvant::test
