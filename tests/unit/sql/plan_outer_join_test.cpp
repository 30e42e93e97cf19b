// Outer joins, condition sets and table filters as preparation leaves them.
#include <gtest/gtest.h>

#include "plan_fixture.h"
#include "sql/plan_trace.h"

namespace corvant::test {
namespace {

// Prepares short SELECT statements through PlanContext and checks the finished PreparedStatement:
// table order, join types and partners, the condition sets that WHERE and ON are split into, and
// the filter each table gets. Conditions are compared as text through RenderValue, where TRUE
// stands in the place of a part that belongs to another set. Indexes into tables are positions
// after planning, which can differ from the FROM list, so several tests check TableName before
// relying on them. Set 0 has no optional table in it, and a nested set names its enclosing one as
// parent.
std::string SetCondition(const PreparedStatement& s, std::size_t set) {
  return RenderValue(s, s.conditionSets.at(set).condition);
}

TEST(PlanOuterJoins, TheThreeSpellingsGiveTheSamePlan) {
  PlanContext p;
  // All three spellings keep every L row and make H optional: the star stands on the preserved
  // side, the (+) on the optional side.
  for (const char* where : {"L.ACCOUNT_REF *= H.ACCOUNT_REF", "H.ACCOUNT_REF =* L.ACCOUNT_REF",
                            "L.ACCOUNT_REF = H.ACCOUNT_REF (+)"}) {
    // FROM names H first, so finding SALES_LEDGER at position 0 shows that planning moved the
    // preserved table ahead of the optional one.
    const PreparedStatement s =
        p.Prepare(std::string("SELECT L.NAME FROM AUDIT_HEADER H, SALES_LEDGER L WHERE ") + where);
    // ASSERT ends the test here because the checks below go by position and would describe the
    // wrong table if the order differed.
    ASSERT_EQ(TableName(s, 0), "SALES_LEDGER") << where;
    EXPECT_EQ(TableName(s, 1), "AUDIT_HEADER") << where;
    EXPECT_EQ(s.tables[1].joinType, JoinType::Left) << where;
    EXPECT_EQ(s.tables[1].joinPartner, 0) << where;
    EXPECT_EQ(s.tables[1].linkKind, 5) << where;
    EXPECT_EQ(s.tables[0].conditionSet, 0) << where;
    EXPECT_EQ(s.tables[1].conditionSet, 1) << where;
    EXPECT_EQ(s.conditionSets[1].parent, 0) << where;
    EXPECT_EQ(s.tables[0].firstInSet, 1) << where;
    EXPECT_EQ(s.tables[1].firstInSet, 1) << where;
    // The join direction now lives in tables[1].joinType, so the comparison itself is left as a
    // plain equality.
    EXPECT_EQ(s.expressions[0].op, Op::Equal) << where;
    EXPECT_EQ(SetCondition(s, 0), "TRUE") << where;
    // Comparing indexes instead of text shows that set 1 refers to the root expression of the
    // WHERE clause itself.
    EXPECT_EQ(s.conditionSets[1].condition.index, s.where.index) << where;
  }
}

TEST(PlanOuterJoins, AnalysisErrors) {
  PlanContext p;
  // The last two rows mark the limit: H may be the optional side for both L and P, but a third
  // join from N is refused.
  const struct {
    const char* where;
    DiagCode code;
  } cases[] = {
      {"L.ACCOUNT_REF *= H.ACCOUNT_REF AND H.ACCOUNT_REF *= L.ACCOUNT_REF", DiagCode::SyntaxCircularOuterJoins},
      {"L.ACCOUNT_REF *= 'A'", DiagCode::SyntaxOuterJoinMustNotIncludeFixedData},
      {"L.ACCOUNT_REF *= L.NAME", DiagCode::SyntaxTablesInOuterJoinMustBeDifferent},
      {"L.ACCOUNT_REF *= H.ACCOUNT_REF AND P.ACCOUNT_REF *= H.ACCOUNT_REF AND N.ACCOUNT_REF *= H.ACCOUNT_REF",
       DiagCode::SyntaxOnlyOneOuterJoinAllowedOnEachTable},
      {"L.ACCOUNT_REF *= H.ACCOUNT_REF AND P.ACCOUNT_REF *= H.ACCOUNT_REF", DiagCode::None},
  };
  for (const auto& c : cases) {
    const std::string text =
        std::string("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H, PURCHASE_LEDGER P, NOMINAL_LEDGER N WHERE ") +
        c.where;
    EXPECT_EQ(p.ErrorOf(text), c.code) << c.where;
  }
  const PreparedStatement s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H, PURCHASE_LEDGER P "
      "WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF AND P.ACCOUNT_REF *= H.ACCOUNT_REF");
  // H stood second in FROM and must come after both of its partners, which puts it at position 2.
  ASSERT_EQ(TableName(s, 2), "AUDIT_HEADER");
  EXPECT_EQ(s.tables[2].secondJoinType, JoinType::Left);
  EXPECT_EQ(TableName(s, s.tables[2].secondPartner), "PURCHASE_LEDGER");
  // The searched text ends at the first partner number, so whatever follows it on the trace line
  // is not checked.
  EXPECT_NE(PlanTraceText(s).find("\r\nTable 0002 AUDIT_HEADER, outer join, outer join table 0001"), std::string::npos)
      << PlanTraceText(s);
  EXPECT_EQ(p.ErrorOf("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF AND "
                      "H.ACCOUNT_REF *= L.ACCOUNT_REF"),
            DiagCode::SyntaxCircularOuterJoins);
}

TEST(PlanOuterJoins, AndChainSplitsIntoSetsAndTracesEachLogicalNode) {
  PlanContext p;
  // Tracing is switched on before Prepare so that prepareTrace holds the line searched for below.
  p.TracePrepare();
  const PreparedStatement s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.BALANCE > 100 AND L.ACCOUNT_REF *= H.ACCOUNT_REF");
  EXPECT_EQ(SetCondition(s, 0), "(L.BALANCE > '100')");
  // The balance test went to set 0, so TRUE fills its place and the AND node keeps two operands.
  EXPECT_EQ(SetCondition(s, 1), "(TRUE AND (L.ACCOUNT_REF = H.ACCOUNT_REF))");
  // Expressions 0 and 1 are the two comparisons and 2 is the AND over them, which lands in the set
  // of its join operand.
  EXPECT_EQ(s.expressions[2].conditionSet, 1);
  const std::string line = "\r\nExpr 2: Set[0]=0, Set[1]=1, Pos[0]=0, Pos[1]=1";
  // This compares whole entries, so the leading line break and the spacing are part of what is
  // expected.
  EXPECT_NE(std::find(p.prepareTrace.begin(), p.prepareTrace.end(), line), p.prepareTrace.end());
  // The balance test filters the ledger's records; the join condition waits in set 1.
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "(L.BALANCE > '100')");
}

TEST(PlanOuterJoins, OrSpanningSetsStaysWholeAndJoinedTablesFollowTheirPartner) {
  PlanContext p;
  PreparedStatement s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF AND "
      "(L.BALANCE > 100 OR H.DETAILS = 'X')");
  // The balance test names only L, yet it cannot move to set 0: a ledger with balance 50 may still
  // qualify through H.DETAILS = 'X'.
  EXPECT_EQ(SetCondition(s, 0), "TRUE");
  EXPECT_EQ(s.conditionSets[1].condition.index, s.where.index);
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "TRUE");

  s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H, AUDIT_SPLIT S WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF AND "
      "H.HEADER_NUMBER = S.HEADER_NUMBER");
  EXPECT_EQ(TableName(s, 2), "AUDIT_SPLIT");
  // S is reached only through the optional H, so it joins H's set instead of opening one;
  // firstInSet is therefore 0.
  EXPECT_EQ(s.tables[2].conditionSet, 1);
  EXPECT_EQ(s.tables[2].firstInSet, 0);
  EXPECT_EQ(s.tables[2].linkKind, 7);
}

TEST(PlanOuterJoins, OnConditionsStayInTheirOwnSets) {
  PlanContext p;
  // Without WHERE the ON condition is its set's condition.
  PreparedStatement s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON L.ACCOUNT_REF = H.ACCOUNT_REF");
  EXPECT_EQ(s.tables[1].conditionSet, 1);
  EXPECT_EQ(s.conditionSets[1].parent, 0);
  EXPECT_EQ(SetCondition(s, 1), "(L.ACCOUNT_REF = H.ACCOUNT_REF)");
  EXPECT_EQ(s.tables[1].firstInSet, 1);

  // With WHERE the table keeps its ON set, so the ON condition is waived with its NULL row;
  // a WHERE part on the preserved table only is required of every row.
  s = p.Prepare(
      "SELECT L.NAME FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON L.ACCOUNT_REF = H.ACCOUNT_REF AND L.BALANCE > 5 "
      "WHERE L.BALANCE < 100 AND H.DETAILS <> 'X'");
  // The WHERE part on the optional table waits in a set nested in the ON set.
  ASSERT_EQ(s.conditionSets.size(), 3u);
  EXPECT_EQ(s.tables[1].conditionSet, 1);
  EXPECT_EQ(SetCondition(s, 0), "(L.BALANCE < '100')");
  // A ledger with balance 3 passes set 0 but fails this ON part, so it finds no match and keeps
  // its row with H as NULL.
  EXPECT_EQ(SetCondition(s, 1), "((L.ACCOUNT_REF = H.ACCOUNT_REF) AND (L.BALANCE > '5'))");
  EXPECT_EQ(s.conditionSets[2].parent, 1);
  EXPECT_EQ(s.conditionSets[2].condition.index, s.where.index);
  EXPECT_EQ(SetCondition(s, 2), "(TRUE AND (H.DETAILS <> 'X'))");
  // The ON part on the preserved table is no filter of it: it only decides the match.
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "(L.BALANCE < '100')");

  // *= inside an ON condition is analysed and rewritten also without WHERE.
  s = p.Prepare("SELECT L.NAME FROM SALES_LEDGER L JOIN AUDIT_HEADER H ON L.ACCOUNT_REF *= H.ACCOUNT_REF");
  // The statement says plain JOIN; the *= alone turns it into a left join.
  EXPECT_EQ(s.tables[1].joinType, JoinType::Left);
  EXPECT_EQ(s.expressions[0].op, Op::Equal);
}

TEST(PlanOuterJoins, RightJoinBecomesALeftJoinOfTheExchangedTables) {
  PlanContext p;
  for (const char* join : {"RIGHT JOIN", "RIGHT OUTER JOIN"}) {
    const PreparedStatement s = p.Prepare(std::string("SELECT H.DETAILS, L.NAME FROM SALES_LEDGER L ") + join +
                                          " AUDIT_HEADER H ON L.ACCOUNT_REF = H.ACCOUNT_REF WHERE H.NET_AMOUNT > 0");
    // After the exchange the preserved H comes first, and the remaining checks are those of an
    // ordinary left join with L optional.
    ASSERT_EQ(TableName(s, 0), "AUDIT_HEADER") << join;
    EXPECT_EQ(TableName(s, 1), "SALES_LEDGER") << join;
    EXPECT_EQ(s.tables[0].joinType, JoinType::None);
    EXPECT_EQ(s.tables[1].joinType, JoinType::Left);
    EXPECT_EQ(s.tables[1].joinPartner, 0);
    EXPECT_EQ(s.tables[1].conditionSet, 1);
    EXPECT_EQ(s.tables[1].firstInSet, 1);
  }
  // A join group on the left cannot be null-extended as one table.
  EXPECT_EQ(p.ErrorOf("SELECT I.NAME FROM INVOICE I JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF "
                      "RIGHT JOIN STOCK S ON S.STOCK_CODE = H.DETAILS"),
            DiagCode::SyntaxInvalidOuterJoinSpecification);
}

TEST(PlanOuterJoins, PushDownFollowsTheFilterTableSwitch) {
  const char* text =
      "SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.BALANCE > 100 AND L.ACCOUNT_REF = H.ACCOUNT_REF "
      "AND L.BALANCE + 1 > 100 AND L.BALANCE + H.NET_AMOUNT > 100";
  PlanContext on;
  PreparedStatement s = on.Prepare(text);
  // The two tests on L alone are combined here, while the join condition waits for table 1, where
  // both records are known. The sum over both tables appears in neither filter.
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "((L.BALANCE > '100') AND ((L.BALANCE + '1') > '100'))");
  EXPECT_EQ(RenderValue(s, s.tables[1].filter), "(L.ACCOUNT_REF = H.ACCOUNT_REF)");
  // With these arguments nothing is pushed down, so the same text leaves both filters at TRUE.
  PlanContext off(true, false);
  s = off.Prepare(text);
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "TRUE");
  EXPECT_EQ(RenderValue(s, s.tables[1].filter), "TRUE");
  // The optional table's conditions filter it; none of them filters the preserved table.
  s = on.Prepare("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF "
                 "AND H.NET_AMOUNT > 1 AND L.BALANCE > H.NET_AMOUNT");
  EXPECT_EQ(RenderValue(s, s.tables[0].filter), "TRUE");
  EXPECT_EQ(RenderValue(s, s.tables[1].filter),
            "(((L.ACCOUNT_REF = H.ACCOUNT_REF) AND (H.NET_AMOUNT > '1')) AND (L.BALANCE > H.NET_AMOUNT))");
}

}  // namespace
}  // namespace corvant::test
