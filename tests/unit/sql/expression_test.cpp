// Expressions and conditions: precedence, operand ordering and mirroring, the BETWEEN, IN
// and IS NULL forms, outer-join markers, type rules and date expressions.
#include <gtest/gtest.h>

#include <cstring>

#include "sql/like_pattern.h"
#include "sql_fixture.h"

namespace corvant {
namespace {

using test::TestContext;

// Prepares SQL text and compares what binding left in the statement: the condition tree as text,
// the types, scales and lengths of results, the inline bytes of literals and the error codes.
// Where supplies two tables under the aliases L and I, so the rendered tree also shows which table
// an unqualified column was resolved to. RenderValue starts at stmt.where and brackets each
// operation, which makes the grouping visible. LikeMatches is called directly, without a
// statement. The tests share no state.
std::string Where(const TestContext& t, const std::string& condition) {
  const PreparedStatement stmt = t.Prepare("SELECT NAME FROM SALES_LEDGER L, INVOICE I WHERE " + condition);
  return RenderValue(stmt, stmt.where);
}

// Grouping from the left matters for subtraction: with BALANCE 10, QTY 3 and PRICE 2, (10 - 3) - 2
// is 5, while 10 - (3 - 2) would be 9.
TEST(Conditions, CombineByPrecedenceAndGroupFromTheLeft) {
  TestContext t;
  struct Case {
    const char* condition;
    // Literals appear in quotes, numbers included, and parameters as ?0, ?1 in the order written.
    // A plain column also goes ahead of an operation, so BALANCE + QTY > L.FLAGS turns round and >
    // becomes <. In 10 - QTY the operands stay put, because subtraction cannot be swapped.
    const char* tree;
  } cases[] = {
      {"QTY + PRICE * BALANCE - FLAGS = 10", "((I.QTY + ((I.PRICE * L.BALANCE) - L.FLAGS)) = '10')"},
      {"BALANCE = QTY + PRICE + FLAGS", "(L.BALANCE = ((I.QTY + I.PRICE) + L.FLAGS))"},
      {"BALANCE - QTY - PRICE > 0", "(((L.BALANCE - I.QTY) - I.PRICE) > '0')"},
      // AND binds more tightly than OR, whichever comes first.
      {"FLAGS = 1 OR ACCOUNT_TYPE = 2 AND BALANCE = 3",
       "((L.FLAGS = '1') OR ((L.ACCOUNT_TYPE = '2') AND (L.BALANCE = '3')))"},
      {"FLAGS = 1 AND ACCOUNT_TYPE = 2 OR BALANCE = 3",
       "(((L.FLAGS = '1') AND (L.ACCOUNT_TYPE = '2')) OR (L.BALANCE = '3'))"},
      {"FLAGS = 1 AND (ACCOUNT_TYPE = 2 OR BALANCE = 3)",
       "((L.FLAGS = '1') AND ((L.ACCOUNT_TYPE = '2') OR (L.BALANCE = '3')))"},
      {"FLAGS = 1 OR FLAGS = 2 OR FLAGS = 3", "(((L.FLAGS = '1') OR (L.FLAGS = '2')) OR (L.FLAGS = '3'))"},
      {"(BALANCE + QTY) * PRICE > 1", "(((L.BALANCE + I.QTY) * I.PRICE) > '1')"},
      {"FLAGS & 4 = 4", "((L.FLAGS & '4') = '4')"},
      // Operands are ordered column first; comparisons are mirrored when swapped.
      {"5 < QTY", "(I.QTY > '5')"},
      {"5 >= QTY", "(I.QTY <= '5')"},
      {"'A' = NAME", "(L.NAME = 'A')"},
      {"10 - QTY > 0", "(('10' - I.QTY) > '0')"},
      {"BALANCE + QTY > L.FLAGS", "(L.FLAGS < (L.BALANCE + I.QTY))"},
      // NOT and IS combinations.
      {"FLAGS NOT = 1", "(L.FLAGS <> '1')"},
      {"FLAGS NOT > 1", "(L.FLAGS <= '1')"},
      {"NAME NOT LIKE 'A%'", "(L.NAME NOT LIKE 'A%')"},
      {"NAME IS NULL", "(L.NAME IS NULL)"},
      {"NAME IS NOT NULL", "(L.NAME IS NOT NULL)"},
      {"NAME NOT NULL", "(L.NAME IS NOT NULL)"},
      {"NAME = ? AND BALANCE > ?", "((L.NAME = ?0) AND (L.BALANCE > ?1))"},
      {"NAME = ''", "(L.NAME = '')"},
  };
  for (const auto& c : cases) EXPECT_EQ(Where(t, c.condition), c.tree) << c.condition;
}

TEST(Conditions, BetweenBecomesTwoComparisons) {
  TestContext t;
  PreparedStatement stmt =
      t.Prepare("SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE BETWEEN {d '2010-01-01'} AND {d '2010-12-31'}");
  // Two comparisons and the AND that joins them.
  ASSERT_EQ(stmt.expressions.size(), 3u);
  EXPECT_EQ(RenderValue(stmt, stmt.where),
            "((INVOICE.INVOICE_DATE >= '2010-01-01') AND (INVOICE.INVOICE_DATE <= '2010-12-31'))");
  EXPECT_EQ(stmt.expressions[0].operand[1].sqlType, kSqlDate);

  // The first AND belongs to BETWEEN, the second joins two conditions. Negation turns >= and <=
  // into < and > and their AND into OR: QTY 7 passes through 7 > 5. The OR must stay grouped, or
  // PRICE > 2 would bind to its right half alone.
  stmt = t.Prepare("SELECT DETAILS FROM INVOICE WHERE QTY NOT BETWEEN 1 AND 5 AND PRICE > 2");
  EXPECT_EQ(RenderValue(stmt, stmt.where),
            "(((INVOICE.QTY < '1') OR (INVOICE.QTY > '5')) AND (INVOICE.PRICE > '2'))");
  // The tested value may be an expression: arithmetic binds more tightly.
  stmt = t.Prepare("SELECT DETAILS FROM INVOICE WHERE QTY * 2 BETWEEN 1 AND 5");
  // The product stands in both comparisons: QTY 2 gives 4, which lies within 1 to 5.
  EXPECT_EQ(RenderValue(stmt, stmt.where),
            "(((INVOICE.QTY * '2') >= '1') AND ((INVOICE.QTY * '2') <= '5'))");
}

TEST(Conditions, InListIsOneEntryWithItsItems) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT NAME FROM SALES_LEDGER WHERE FLAGS IN (1, 2, 3)");
  ASSERT_EQ(stmt.inClauses.size(), 1u);
  ASSERT_EQ(stmt.expressions.size(), 1u);
  EXPECT_EQ(stmt.inClauses[0].items.size(), 3u);
  EXPECT_EQ(stmt.inClauses[0].inOp, Op::In);
  EXPECT_EQ(stmt.inClauses[0].node.operand[0].kind, ValueKind::Field);
  // The literal 3 is a tiny integer here, while a bare number in a select list becomes a double.
  EXPECT_EQ(stmt.inClauses[0].items[2].sqlType, kSqlTinyInt);
  EXPECT_EQ(RenderValue(stmt, stmt.where), "(SALES_LEDGER.FLAGS IN ('1', '2', '3'))");

  stmt = t.Prepare("SELECT NAME FROM SALES_LEDGER WHERE NAME NOT IN ('', 'X', ?, ACCOUNT_REF)");
  // Parameter numbers count parameters, not list positions: the third item is ?0.
  EXPECT_EQ(RenderValue(stmt, stmt.where), "(SALES_LEDGER.NAME NOT IN ('', 'X', ?0, SALES_LEDGER.ACCOUNT_REF))");
  EXPECT_EQ(stmt.inClauses[0].inOp, Op::NotIn);

  // A literal tested against the list keeps its place (it is not swapped with the list).
  stmt = t.Prepare("SELECT NAME FROM SALES_LEDGER WHERE 5 IN (FLAGS, ACCOUNT_TYPE)");
  // IN has no mirrored form as < has in >, so the tested value must remain operand 0 and the list
  // operand 1, even when the items are columns.
  EXPECT_EQ(stmt.expressions[0].operand[0].kind, ValueKind::Fixed);
  EXPECT_EQ(stmt.expressions[0].operand[1].kind, ValueKind::InList);
}

TEST(Conditions, OuterJoinMarkersBecomeOuterJoinOperators) {
  TestContext t;
  PreparedStatement stmt =
      t.Prepare("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF = H.ACCOUNT_REF (+)");
  EXPECT_EQ(stmt.expressions[0].op, Op::OuterLeft);
  stmt = t.Prepare("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF (+) = H.ACCOUNT_REF");
  EXPECT_EQ(stmt.expressions[0].op, Op::OuterRight);
  stmt = t.Prepare("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF *= H.ACCOUNT_REF");
  EXPECT_EQ(stmt.expressions[0].op, Op::OuterLeft);
}

TEST(Conditions, ComparisonTypesFollowTheOperands) {
  TestContext t;
  struct Case {
    const char* condition;
    std::int16_t type;
  } cases[] = {
      {"INVOICE_DATE = '2010-01-31'", kSqlDate},
      {"POSTED_AT > INVOICE_DATE", kSqlTimestamp},
      {"ORDER_TIME < '10:00:00'", kSqlTime},
      {"INVOICE_NUMBER = 5", kSqlInteger},
      {"QTY > INVOICE_NUMBER", kSqlDouble},
      {"DETAILS LIKE 'A%'", kSqlVarChar},
      {"INVOICE_DATE + 30 > {d '2010-06-01'}", kSqlDate},
      {"DUE_DATE - INVOICE_DATE > 30", kSqlSmallInt},
      {"PAID_FLAG & 4 = 4", kSqlTinyInt},
  };
  for (const auto& c : cases) {
    const PreparedStatement stmt = t.Prepare(std::string("SELECT DETAILS FROM INVOICE WHERE ") + c.condition);
    // A comparison's result type is the type its operands are compared in, not a truth value.
    // where.index is needed to find it, because arithmetic inside the condition has an entry of
    // its own.
    EXPECT_EQ(stmt.expressions[stmt.where.index].result.sqlType, c.type) << c.condition;
    for (const auto& operand : stmt.expressions[stmt.where.index].operand) {
      // Only literals must carry the comparison's type. A column may differ: INVOICE_NUMBER = 5
      // compares as integer, QTY > INVOICE_NUMBER as double.
      if (operand.kind == ValueKind::Fixed) {
        EXPECT_EQ(operand.sqlType, c.type) << c.condition;
      }
    }
  }
}

TEST(Expressions, ArithmeticAndDateResults) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT PRICE * QTY, INVOICE_DATE + 30, DUE_DATE - INVOICE_DATE, "
                                     "INVOICE_DATE + 1 + 2, PAID_FLAG & 3 FROM INVOICE");
  ASSERT_EQ(stmt.visibleColumns, 5u);
  const auto& c = stmt.resultColumns;
  EXPECT_EQ(c[0].sqlType, kSqlDouble);
  EXPECT_EQ(c[0].scale, 4);
  EXPECT_EQ(c[0].maxLength, 8u);
  EXPECT_EQ(c[0].name, "Expr1000");
  EXPECT_EQ(c[1].sqlType, kSqlDate);
  EXPECT_EQ(c[1].maxLength, 4u);
  // Date minus date is a count of days, no longer a date.
  EXPECT_EQ(c[2].sqlType, kSqlSmallInt);
  EXPECT_EQ(c[3].sqlType, kSqlDate);  // a date result stays a date through further days
  EXPECT_EQ(c[4].sqlType, kSqlTinyInt);
  EXPECT_EQ(c[4].maxLength, 1u);
  // In date + number the number becomes a day count.
  EXPECT_EQ(stmt.expressions[1].operand[1].sqlType, kSqlInteger);
}

TEST(Expressions, SelectListLiteralsAndAliases) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT 1, #S_C_H#, QTY + 1 AS N, 2.5 AS HALF FROM INVOICE");
  const auto& c = stmt.resultColumns;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].name, "Expr1000");
  // With no column to take a type from, even the whole number 1 becomes a double.
  EXPECT_EQ(c[0].sqlType, kSqlDouble);
  EXPECT_EQ(c[1].name, "#S_C_H#");
  EXPECT_EQ(c[1].sqlType, kSqlVarChar);
  EXPECT_EQ(c[1].maxLength, 7u);
  EXPECT_EQ(c[2].name, "N");
  EXPECT_EQ(c[3].name, "HALF");
  double value = 0;
  // The entry at index 3 belongs to the fourth select item, HALF. Its value is held as raw bytes,
  // so it is copied into a double instead of being read through a cast pointer.
  std::memcpy(&value, stmt.aggColumns[3].inlineData.data(), sizeof value);
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(Aggregates, EntriesAndTypes) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT COUNT(*) FROM INVOICE");
  ASSERT_EQ(stmt.aggregates.size(), 1u);
  // COUNT(*) reads no column, so there is no input to store.
  EXPECT_TRUE(stmt.aggColumns.empty());
  EXPECT_EQ(stmt.aggregates[0].result.aggKind, AggKind::CountAll);
  EXPECT_EQ(stmt.aggregates[0].result.sqlType, kSqlInteger);
  EXPECT_EQ(stmt.aggregates[0].result.maxLength, 4u);
  EXPECT_EQ(stmt.resultColumns[0].name, "Expr1000");
  EXPECT_TRUE(stmt.hasAggregates);

  // A star inside SUM is accepted and counts rows, just as COUNT(*) does.
  EXPECT_EQ(t.Prepare("SELECT SUM(*) FROM INVOICE").aggregates[0].result.aggKind, AggKind::CountAll);

  stmt = t.Prepare("SELECT ACCOUNT_REF, SUM(QTY), AVG(PRICE), MAX(DETAILS), COUNT(DETAILS) FROM INVOICE "
                   "GROUP BY ACCOUNT_REF HAVING SUM(QTY) > 10");
  // Four aggregates come from the select list and one from HAVING: the repeated SUM(QTY) gets its
  // own entry.
  ASSERT_EQ(stmt.aggregates.size(), 5u);
  EXPECT_EQ(stmt.aggregates[0].input.kind, ValueKind::ColAgg);
  EXPECT_EQ(stmt.aggregates[1].result.scale, 4);
  EXPECT_EQ(stmt.aggregates[2].result.sqlType, kSqlVarChar);
  EXPECT_EQ(stmt.aggregates[3].result.sqlType, kSqlInteger);
  // The comparison is marked as already built on an aggregate, here SUM(QTY).
  EXPECT_EQ(stmt.expressions[stmt.having.index].result.aggKind, AggKind::Already);
  ASSERT_EQ(stmt.group.size(), 1u);
  EXPECT_EQ(stmt.visibleColumns, 5u);
  // ACCOUNT_REF is added again for grouping although it is selected: 5 visible columns plus 1 make
  // 6. Code that returns columns to a caller has to stop at visibleColumns.
  EXPECT_EQ(stmt.resultColumns.size(), 6u);  // the grouping column is hidden

  // A grouped column compared in HAVING, and a row condition ANDed to an aggregate one.
  EXPECT_NO_THROW(t.Prepare("SELECT ACCOUNT_REF FROM INVOICE GROUP BY ACCOUNT_REF HAVING ACCOUNT_REF > 'B'"));
  EXPECT_NO_THROW(t.Prepare("SELECT ACCOUNT_REF FROM INVOICE GROUP BY ACCOUNT_REF HAVING SUM(QTY) > 1 AND QTY > 0"));
  // Neither an operation on an aggregate nor, in the next statement, a constant has to be named in
  // GROUP BY.
  EXPECT_NO_THROW(t.Prepare("SELECT ACCOUNT_REF, COUNT(*) + 1 FROM INVOICE GROUP BY ACCOUNT_REF"));
  EXPECT_NO_THROW(t.Prepare("SELECT ACCOUNT_REF, 1 FROM INVOICE GROUP BY ACCOUNT_REF"));
}

// The pattern must cover the whole text: % takes any run, even an empty one, and _ exactly one
// character, so "" matches % but not _.
TEST(Like, PercentUnderscoreAndCase) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"SMITH", "S%", true},   {"smith", "S%H", true},  {"SMITH", "%IT%", true}, {"SMITH", "SM_TH", true},
      {"SMITH", "SM_H", false}, {"", "%", true},        {"", "_", false},        {"A", "", false},
      {"ABC", "%%C", true},    {"ABC", "A%B%C%", true}, {"AB%", "AB%", true},    {"ABX", "A\\%", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "%a%a%a%a%a%a%a%a%c", false},
  };
  // In the long row the text has no c, so the match must fail. A matcher that retried every
  // placement of the eight a's would take very long to find that out.
  for (const auto& c : cases) EXPECT_EQ(LikeMatches(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
}

}  // namespace
}  // namespace corvant

namespace corvant {
namespace {

TEST(Literals, EscapesAndSelectNumbersAreConvertedAtPrepare) {
  test::TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT 12.5, {d '1970-01-02'} FROM INVOICE WHERE ORDER_TIME > {t '01:02:03'}");
  double number = 0;
  std::memcpy(&number, stmt.aggColumns[0].inlineData.data(), sizeof number);
  EXPECT_DOUBLE_EQ(number, 12.5);
  EXPECT_EQ(stmt.aggColumns[1].sqlType, kSqlDate);
  // With 1970-01-02 as day 2, 1970-01-01 is day 1, not 0.
  EXPECT_EQ(stmt.aggColumns[1].inlineData[0], 2);  // day number 2
  std::uint32_t seconds = 0;
  std::memcpy(&seconds, stmt.expressions[0].operand[1].inlineData.data(), sizeof seconds);
  // 1 * 3600 + 2 * 60 + 3 = 3723 seconds since midnight.
  EXPECT_EQ(seconds, 3723u);

  // The text has the right shape, but month 13 and day 45 do not exist; that gives the same code
  // as a wrong format.
  EXPECT_EQ(t.ErrorOf("SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE = {d '2010-13-45'}"),
            DiagCode::InvalidDateFormatShouldBeYyyyMmDd);
  EXPECT_EQ(t.ErrorOf("SELECT DETAILS FROM INVOICE WHERE ORDER_TIME = {t 'noon'}"),
            DiagCode::InvalidTimeFormatShouldBeHhMmSs);
}

}  // namespace
}  // namespace corvant
