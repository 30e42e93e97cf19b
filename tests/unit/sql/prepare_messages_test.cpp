// Every message preparation posts, each produced by a real statement, and statements of
// each form that prepare cleanly.
#include <gtest/gtest.h>

#include <string>

#include "sql/sql_limits.h"
#include "sql_fixture.h"

namespace corvant {
namespace {

using test::TestContext;

// One statement and the code it must give. DiagCode::None marks a statement that has to prepare,
// so a control case can stand next to the faulty form it resembles.
struct Case {
  const char* text;
  DiagCode code;
};

TEST(PrepareMessages, EachStatementGivesItsMessage) {
  TestContext t;
  // The denials hold for the whole table of cases. STOCK is among the refused tables, yet the
  // cases that name it after a finished join expect a syntax message: the shape of the statement
  // is reported ahead of the missing right. A new case that is meant to reach column binding must
  // keep to tables that are not denied here.
  t.Deny(11);
  t.Deny(41);
  t.Deny(44);
  // Some cases only make sense beside their accepted counterparts in StatementFormsThatPrepare. A
  // second JOIN may follow an ON condition only if that condition is in parentheses. A comma may
  // follow a join only if the whole join is in parentheses. An alias is written directly after the
  // table, without AS. With one selected column, ORDER BY 0 and ORDER BY 2 both lie outside the
  // positions 1 to 1. "INVOICE, invoice" is a duplicate because names are compared without regard
  // to case.
  const Case cases[] = {
      {"", DiagCode::InvalidStringOrBufferLength},
      {"   ", DiagCode::SyntaxInvalidKeyWordSpecification},
      {"UPDATE INVOICE SET QTY=1", DiagCode::SyntaxInvalidKeyWordSpecification},
      {"SELECT DETAILS", DiagCode::SyntaxNoTablesSpecified},
      {"SELECT DETAILS FROM {oj", DiagCode::SyntaxNoTablesSpecified},
      {"SELECT DETAILS FROM INVOICE AS I", DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM INVOICE I OUTER JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF",
       DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM INVOICE I JOIN AUDIT_HEADER H", DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM {x INVOICE}", DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM (NO_SUCH_TABLE)", DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM (INVOICE", DiagCode::SyntaxInvalidTableSpecification},
      // Nothing may be left over after a parenthesised ON condition or after "}".
      {"SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF) STOCK",
       DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF), STOCK",
       DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT I.DETAILS FROM {oj INVOICE I LEFT OUTER JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF} STOCK",
       DiagCode::SyntaxInvalidTableSpecification},
      {"SELECT DETAILS FROM INVOICE I, AUDIT_HEADER I", DiagCode::SyntaxDuplicateTableNameAliases},
      {"SELECT DETAILS FROM INVOICE, invoice", DiagCode::SyntaxDuplicateTableNameAliases},
      {"SELECT DETAILS FROM NO_SUCH_TABLE", DiagCode::TableNotFound},
      {"SELECT STOCK_CODE FROM SECRET_TABLE", DiagCode::TableNotFound},
      {"SELECT NAME FROM SALES_LEDGER", DiagCode::UserDoesNotHaveAccessRights},
      {"SELECT DETAILS FROM INVOICE, SALES_LEDGER", DiagCode::UserDoesNotHaveAccessRights},
      {"SELECT STOCK_CODE FROM STOCK_COMP", DiagCode::UserDoesNotHaveAccessRights},
      {"SELECT FROM INVOICE", DiagCode::SyntaxInvalidColumnSpecification},
      {"SELECT DETAILS X FROM INVOICE", DiagCode::SyntaxInvalidColumnSpecification},
      {"SELECT X.* FROM INVOICE", DiagCode::SyntaxInvalidColumnSpecification},
      {"SELECT 'X' FROM INVOICE", DiagCode::ColumnNotFound},
      {"SELECT NOPE FROM INVOICE", DiagCode::ColumnNotFound},
      {"SELECT ACCOUNT_REF FROM INVOICE, AUDIT_HEADER", DiagCode::ColumnAmbiguous},
      {"SELECT SUPPLIER_TERMS FROM PURCHASE_LEDGER P, INVOICE I WHERE I.QTY > 0", DiagCode::None},
      {"SELECT I.DETAILS FROM INVOICE I WHERE INVOICE.QTY > 1", DiagCode::ColumnNotFound},
      {"SELECT DETAILS FROM INVOICE WHERE X.QTY > 1", DiagCode::ColumnNotFound},
      {"SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF "
       "JOIN STOCK S ON S.STOCK_CODE = I.DETAILS",
       DiagCode::SyntaxInvalidOuterJoinSpecification},
      {"SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON I.QTY", DiagCode::SyntaxInvalidOuterJoinSpecification},
      {"SELECT DETAILS FROM INVOICE WHERE QTY", DiagCode::SyntaxInvalidWHERECondition},
      {"SELECT DETAILS FROM INVOICE WHERE QTY + 1", DiagCode::SyntaxInvalidWHERECondition},
      {"SELECT DETAILS FROM INVOICE WHERE QTY =", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY = 1)", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE (QTY = 1", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE NOT QTY = 1", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY IN ()", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY IN (-1)", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE I WHERE QTY IN (I.QTY)", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY BETWEEN 1", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE = {x '2010-01-01'}", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY IS 5", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE QTY NOT NOT 5", DiagCode::SyntaxInvalidFilterInWHEREClause},
      {"SELECT DETAILS FROM INVOICE WHERE DETAILS + 1 > 0", DiagCode::SyntaxInvalidExpression},
      {"SELECT DETAILS FROM INVOICE WHERE 'A' + QTY > 0", DiagCode::SyntaxInvalidExpression},
      {"SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE + DUE_DATE > 0", DiagCode::SyntaxInvalidDateExpression},
      {"SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE * 2 > 0", DiagCode::SyntaxInvalidDateExpression},
      {"SELECT DETAILS FROM INVOICE WHERE 5 - INVOICE_DATE > 0", DiagCode::SyntaxInvalidDateExpression},
      {"SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE = ORDER_TIME", DiagCode::SyntaxInvalidCondition},
      {"SELECT DETAILS FROM INVOICE WHERE QTY & 4 = 4", DiagCode::SyntaxInvalidCondition},
      {"SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE > QTY", DiagCode::SyntaxInvalidCondition},
      {"SELECT DETAILS FROM INVOICE WHERE QTY = 1 = 2", DiagCode::SyntaxInvalidCondition},
      {"SELECT I.DETAILS FROM INVOICE I, AUDIT_HEADER H WHERE I.ACCOUNT_REF (+) = H.ACCOUNT_REF (+)",
       DiagCode::SyntaxCanDefineOnlyLeftOrRightOuterJoin},
      {"SELECT I.DETAILS FROM INVOICE I, AUDIT_HEADER H WHERE I.ACCOUNT_REF < H.ACCOUNT_REF (+)",
       DiagCode::SyntaxCanDefineOuterJoinOnlyOnEqualsCondition},
      {"SELECT DETAILS FROM INVOICE ORDER DETAILS", DiagCode::SyntaxInvalidOrderSpecification},
      {"SELECT DETAILS FROM INVOICE ORDER BY 0", DiagCode::SyntaxInvalidOrderSpecification},
      {"SELECT DETAILS FROM INVOICE ORDER BY 2", DiagCode::SyntaxInvalidOrderSpecification},
      {"SELECT DETAILS FROM INVOICE ORDER BY DETAILS QTY", DiagCode::SyntaxInvalidOrderSpecification},
      {"SELECT DETAILS FROM INVOICE GROUP DETAILS", DiagCode::SyntaxInvalidGroupSpecification},
      {"SELECT DETAILS FROM INVOICE GROUP BY DETAILS QTY", DiagCode::SyntaxInvalidGroupSpecification},
      {"SELECT QTY FROM INVOICE GROUP BY QTY + 1", DiagCode::SyntaxGroupingColumnCannotBeExpressionOrAggregation},
      {"SELECT QTY FROM INVOICE GROUP BY QTY + PRICE", DiagCode::SyntaxGroupingColumnCannotBeExpressionOrAggregation},
      {"SELECT DETAILS FROM INVOICE GROUP BY NOPE", DiagCode::ColumnNotFound},
      {"SELECT DETAILS FROM INVOICE GROUP BY DETAILS HAVING SUM(QTY) >", DiagCode::SyntaxInvalidFilterInHAVINGClause},
      {"SELECT DETAILS FROM INVOICE GROUP BY DETAILS HAVING SUM(QTY)", DiagCode::SyntaxInvalidHAVINGCondition},
      {"SELECT MAX(SUM(QTY)) FROM INVOICE", DiagCode::SyntaxCannotNestAggregateFunctions},
      {"SELECT SUM(DETAILS) FROM INVOICE", DiagCode::CannotSumOrAverageATextField},
      {"SELECT AVG(INVOICE_DATE) FROM INVOICE", DiagCode::CannotSumOrAverageADateTimeField},
      {"SELECT DETAILS, COUNT(*) FROM INVOICE", DiagCode::ColumnNotPartOfAggregateFunctionOrGroup},
      {"SELECT DETAILS, QTY + 1 FROM INVOICE GROUP BY DETAILS", DiagCode::ColumnNotPartOfAggregateFunctionOrGroup},
      {"SELECT DETAILS, COUNT(*) FROM INVOICE GROUP BY DETAILS ORDER BY QTY",
       DiagCode::ColumnNotPartOfAggregateFunctionOrGroup},
      {"SELECT DETAILS FROM INVOICE WHERE SUM(QTY) > 0 GROUP BY DETAILS",
       DiagCode::SyntaxWHEREConditionCannotBeDerivedFromAggregation},
      {"SELECT DETAILS FROM INVOICE GROUP BY DETAILS HAVING QTY > 0",
       DiagCode::SyntaxHAVINGConditionMustBeDerivedFromAggregationOrGroupingColumn},
      {"SELECT DETAILS, QTY + SUM(PRICE) FROM INVOICE GROUP BY DETAILS",
       DiagCode::SyntaxExpressionCannotContainMixtureOfAggregateAndNonAggregateValues},
  };
  // EXPECT and not ASSERT, so one wrong code does not hide the cases after it; the statement is
  // printed with the failure because the line number is the same for all of them.
  for (const auto& c : cases) EXPECT_EQ(t.ErrorOf(c.text), c.code) << c.text;
}

// The records after the message name what matched nothing, what was ambiguous, or where the
// statement went wrong.
TEST(PrepareMessages, DetailsNameWhatIsWrong) {
  TestContext t;
  // Only the sales ledger is withheld here. The case with NOPE lists STOCK as a table that was
  // searched, so STOCK has to stay readable in this test.
  t.Deny(11);
  // The details are compared word for word, so rewording a message means changing it here too.
  // Tables are shown as NAME (ALIAS), and a suggestion is added only for a close name: INVOIC
  // leads to INVOICE, WIDGETS to nothing. In "INVOICE WHER QTY > 1" the misspelt WHER is taken as
  // the alias of INVOICE, which is why the message points to QTY and to the FROM clause. X.* and
  // X.QTY share one detail although their codes differ.
  const struct {
    const char* text;
    const char* detail;
  } cases[] = {
      {"SELECT DETAILS FROM INVOIC", "No table is named INVOIC (did you mean INVOICE?)"},
      {"SELECT DETAILS FROM WIDGETS", "No table is named WIDGETS"},
      {"SELECT DETAILS FROM (INVOIC)", "No table is named INVOIC (did you mean INVOICE?)"},
      {"SELECT DETAILZ FROM INVOICE", "No column is named DETAILZ in INVOICE (did you mean DETAILS?)"},
      {"SELECT NOPE FROM INVOICE I, STOCK", "No column is named NOPE in INVOICE (I) or STOCK"},
      {"SELECT I.DETAILZ FROM INVOICE I", "INVOICE (I) has no column DETAILZ (did you mean DETAILS?)"},
      {"SELECT DETAILS FROM INVOICE WHERE X.QTY > 1", "No table of the FROM clause is named X"},
      {"SELECT X.* FROM INVOICE", "No table of the FROM clause is named X"},
      {"SELECT I. FROM INVOICE I", "A column name is missing after I."},
      {"SELECT ACCOUNT_REF FROM INVOICE, AUDIT_HEADER H",
       "ACCOUNT_REF is a column of both INVOICE and AUDIT_HEADER (H): name it with its table, as INVOICE.ACCOUNT_REF"},
      {"SELECT DETAILS FROM INVOICE I, AUDIT_HEADER I",
       "Two tables of the FROM clause are named I: give one of them another alias"},
      {"SELECT NAME FROM SALES_LEDGER", "The user's rights in the company withhold SALES_LEDGER"},
      {"SELECT DETAILS FROM INVOICE WHER QTY > 1", "Near \"QTY\" in the FROM clause"},
      {"SELECT DETAILS FROM INVOICE WHERE QTY =", "At the end of the WHERE clause"},
      {"SELECT DETAILS FROM INVOICE WHERE QTY IS 5", "Near \"IS\" in the WHERE clause"},
      {"SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON I.QTY =", "At the end of an ON condition"},
      {"SELECT FROM INVOICE", "At the end of the select list"},
      {"SELECT DETAILS FROM INVOICE ORDER BY DETAILS QTY", "Near \"QTY\" in the ORDER BY clause"},
      {"UPDATE INVOICE SET QTY=1", "Only SELECT statements are read; this one begins with \"UPDATE\""},
      {"SELECT DETAILS FROM INVOICE WHERE QTY > 1", "(prepared)"},
  };
  // DetailsOf gives "(prepared)" for a statement without an error; the last case holds it to that,
  // and the StrictNames test relies on the same text.
  for (const auto& c : cases) EXPECT_EQ(t.DetailsOf(c.text), c.detail) << c.text;
}

// With StrictNames an unknown bare word in a condition is a misspelt column; without, a text.
TEST(PrepareMessages, StrictNamesRefusesBareWordsInConditions) {
  TestContext t;
  // Widgets has no quotes and is no column of INVOICE. By default it is read as the text
  // 'Widgets', so a misspelt column name in a condition goes unnoticed.
  const char* bare = "SELECT DETAILS FROM INVOICE WHERE DETAILS = Widgets";
  EXPECT_EQ(t.ErrorOf(bare), DiagCode::None);
  // The option is read from the context at each preparation, so it applies to every statement
  // below and is not reset. The default behaviour therefore has to be checked before this line.
  t.ctx.strictNames = true;
  EXPECT_EQ(t.ErrorOf(bare), DiagCode::ColumnNotFound);
  EXPECT_EQ(t.DetailsOf("SELECT DETAILS FROM INVOICE WHERE QTYY > 1"),
            "No column is named QTYY in INVOICE (did you mean QTY?)");
  // None of these contains an unknown bare word: quoted texts, NULL, parameters and date escapes
  // are recognised for what they are and must not be looked up as columns.
  const char* stillFine[] = {
      "SELECT DETAILS FROM INVOICE WHERE DETAILS = 'Widgets' AND QTY > 0",
      "SELECT DETAILS FROM INVOICE WHERE DETAILS = NULL OR DETAILS = ?",
      "SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE > {d '2010-01-01'}",
      "SELECT DETAILS FROM INVOICE WHERE DETAILS IS NULL",
  };
  for (const char* text : stillFine) EXPECT_EQ(t.DetailsOf(text), "(prepared)") << text;
  // NOT in front of a condition is not supported and keeps its own message; strict names must not
  // turn it into an unknown column called NOT.
  EXPECT_EQ(t.ErrorOf("SELECT DETAILS FROM INVOICE WHERE NOT QTY = 1"), DiagCode::SyntaxInvalidFilterInWHEREClause);
}

TEST(PrepareMessages, StatementFormsThatPrepare) {
  TestContext t;
  // These forms are accepted on purpose wide, and tightening the parser would refuse statements
  // that prepare today. A closing semicolon may be followed by blanks, an empty qualifier before
  // the table is skipped, and GROUP BY or ORDER BY may end without an entry. A word after the star
  // is tolerated, while "DETAILS X" is refused. HAVING works without GROUP BY when it tests an
  // aggregate. A parameter may stand before the minus of a date, where the number in "5 -
  // INVOICE_DATE" may not.
  const char* accepted[] = {
      "SELECT * FROM INVOICE",
      "SELECT * FROM INVOICE;",
      "SELECT * FROM INVOICE; ",
      "SELECT DETAILS FROM INVOICE WHERE QTY > 1; ",
      "SELECT TOP 10 DETAILS FROM INVOICE ORDER BY DETAILS DESC, QTY ASC",
      "SELECT I.* FROM INVOICE I, AUDIT_HEADER H",
      "SELECT DETAILS FROM (INVOICE)",
      "SELECT DETAILS FROM ''.INVOICE",
      "SELECT DETAILS FROM .INVOICE",
      "SELECT I.DETAILS FROM INVOICE I INNER JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF",
      "SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF) "
      "LEFT OUTER JOIN STOCK S ON (S.STOCK_CODE = H.DETAILS)",
      "SELECT I.DETAILS FROM (INVOICE I LEFT JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF)), STOCK",
      "SELECT I.DETAILS FROM {oj INVOICE I LEFT OUTER JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF}",
      "SELECT I.DETAILS FROM {oj INVOICE I LEFT OUTER JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF)}",
      "SELECT DETAILS FROM INVOICE WHERE INVOICE_DATE >= {d '2010-01-01'} AND ORDER_TIME < {t '12:00:00'}",
      "SELECT DETAILS FROM INVOICE WHERE POSTED_AT > {ts '2010-01-01 10:00:00'}",
      "SELECT DETAILS FROM INVOICE WHERE DETAILS LIKE '%a_b%' OR DETAILS = ?",
      "SELECT DETAILS FROM INVOICE WHERE ? - INVOICE_DATE > 3",
      "SELECT COUNT(*), SUM(QTY) FROM INVOICE HAVING COUNT(*) > 1",
      "SELECT COUNT(*) FROM INVOICE GROUP BY",
      "SELECT DETAILS FROM INVOICE ORDER BY",
      "SELECT ?, 1 FROM INVOICE",
      "SELECT * DETAILS FROM INVOICE WHERE 1 = 1",
  };
  for (const char* text : accepted) EXPECT_EQ(t.ErrorOf(text), DiagCode::None) << text;
}

// The text is what the client's length says: a NUL inside it (as a character the client's
// conversion could not map may arrive) is refused unless only NULs follow it, as when the
// length counts the terminator; so is a quote left open, which would swallow the rest.
TEST(PrepareMessages, TextThatWouldLoseItsRestIsASyntaxError) {
  TestContext t;
  // The two halves are joined by a NUL inside the quoted text. Cut off at the NUL, the statement
  // would lose its closing quote and the whole ACCOUNT_REF condition, and so could select more
  // rows than the client asked for.
  const std::string emoji = "SELECT DETAILS FROM INVOICE WHERE DETAILS <> '=";
  const std::string rest = "' AND ACCOUNT_REF = 'CAS003'";
  // The text is a std::string because a plain C string would end at its first NUL and the test
  // would never pass the rest on. For the same reason one case gives its length: 27 characters up
  // to INVOICE, the NUL, and 14 for the WHERE clause make 42. The last two cases show what is not
  // an open quote: a doubled quote stands for one inside the text, and a double quote between
  // single quotes opens nothing.
  const struct {
    std::string text;
    DiagCode code;
  } cases[] = {
      {emoji + std::string(1, '\0') + rest, DiagCode::SyntaxError},
      {"SELECT DETAILS FROM INVOICE" + std::string(3, '\0'), DiagCode::None},
      {std::string("SELECT DETAILS FROM INVOICE\0 WHERE QTY = 1", 42), DiagCode::SyntaxError},
      {"SELECT DETAILS FROM INVOICE WHERE DETAILS = 'open", DiagCode::SyntaxError},
      {"SELECT DETAILS FROM INVOICE WHERE DETAILS = \"open", DiagCode::SyntaxError},
      {"SELECT DETAILS FROM INVOICE WHERE DETAILS = 'it''s'", DiagCode::None},
      {"SELECT DETAILS FROM INVOICE WHERE DETAILS = '\"'", DiagCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(t.ErrorOf(c.text), c.code) << c.text;
}

TEST(PrepareMessages, BoundsAreDiagnosedNotExceeded) {
  TestContext t;
  // The parentheses are balanced and the condition inside is valid, so only the depth can be the
  // reason for the refusal. The FROM clause below gets the same treatment; there a single pair
  // around INVOICE is accepted.
  std::string deep = "SELECT DETAILS FROM INVOICE WHERE " + std::string(100, '(') + "QTY = 1" + std::string(100, ')');
  EXPECT_EQ(t.ErrorOf(deep), DiagCode::SyntaxInvalidFilterInWHEREClause);
  std::string nested = "SELECT DETAILS FROM " + std::string(100, '(') + "INVOICE" + std::string(100, ')');
  EXPECT_EQ(t.ErrorOf(nested), DiagCode::SyntaxInvalidTableSpecification);
  std::string params = "SELECT ?";
  // The list starts with one parameter and the loop adds kMaxListEntries more, which is one over
  // the limit. OutOfMemory is the code for a full list here, not a sign that an allocation failed.
  for (std::size_t i = 0; i < sql_limits::kMaxListEntries; ++i) params += ",?";
  EXPECT_EQ(t.ErrorOf(params + " FROM INVOICE"), DiagCode::OutOfMemory);
  // The quoted text alone has the maximum length, so the statement around it is certain to exceed
  // it, whatever the limit is set to.
  std::string tooLong = "SELECT DETAILS FROM INVOICE WHERE DETAILS = '" +
                        std::string(sql_limits::kMaxStatementLength, 'x') + "'";
  EXPECT_EQ(t.ErrorOf(tooLong), DiagCode::InvalidStringOrBufferLength);
  // Long chains are built and listed without recursion running away.
  std::string chain = "SELECT NAME FROM SALES_LEDGER WHERE FLAGS=1";
  for (int i = 0; i < 3000; ++i) chain += " OR FLAGS=1";
  const PreparedStatement stmt = t.Prepare(chain);
  // The chain has 3001 comparisons joined by 3000 ORs, and each is one expression node: 6001. The
  // count shows that no condition was dropped or merged.
  EXPECT_EQ(stmt.expressions.size(), 6001u);
  // The dump shortens what it cannot show in full and marks the cut with dots. Rendering the whole
  // chain by recursion would go thousands of levels deep.
  EXPECT_NE(DumpStatement(stmt).find("..."), std::string::npos);
  // T0 to T followed by kMaxTables makes one table more than allowed. Each gets its own alias,
  // because a repeated name would be reported as a duplicate and the limit would not be what is
  // tested.
  std::string tables = "SELECT * FROM INVOICE T0";
  for (std::size_t i = 1; i <= sql_limits::kMaxTables; ++i) tables += ", INVOICE T" + std::to_string(i);
  EXPECT_EQ(t.ErrorOf(tables), DiagCode::OutOfMemory);
}

}  // namespace
}  // namespace corvant
