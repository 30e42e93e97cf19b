// Name binding and the statement's lists: aliases and qualifiers, the field list, the
// separator character, column descriptors, star items, sort and group lists, ON joins and
// condition sets, result modes.
#include <gtest/gtest.h>

#include "sql/names.h"
#include "sql_fixture.h"

namespace corvant {
namespace {

using test::TestContext;

TEST(Binding, AliasesAndQualifiers) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT S.ACCOUNT_REF FROM SALES_LEDGER S");
  // An alias takes the place of the table's name: the entry is called S, while its catalog table
  // is still number 11. SALES_LEDGER then no longer qualifies a column, so the last of these
  // checks finds none.
  ASSERT_EQ(stmt.tables.size(), 1u);
  EXPECT_EQ(stmt.tables[0].name, "S");
  EXPECT_EQ(stmt.tables[0].table->tableNumber, 11);
  EXPECT_EQ(t.ErrorOf("SELECT SALES_LEDGER.ACCOUNT_REF FROM SALES_LEDGER S"), DiagCode::ColumnNotFound);

  // Without an alias the catalog name is the qualifier, and names match whatever their case. One
  // table may appear twice as long as the aliases differ. The two ledgers share a column array, so
  // an unqualified ACCOUNT_REF fits both and is refused.
  EXPECT_EQ(t.ErrorOf("SELECT sales_ledger.account_ref, SALES_LEDGER.ACCOUNT_REF FROM sales_ledger"), DiagCode::None);
  EXPECT_EQ(t.ErrorOf("SELECT A.NAME, B.NAME FROM SALES_LEDGER A, SALES_LEDGER B"), DiagCode::None);
  EXPECT_EQ(t.ErrorOf("SELECT ACCOUNT_REF FROM SALES_LEDGER, PURCHASE_LEDGER"), DiagCode::ColumnAmbiguous);

  // A name bound earlier is found in the field list first.
  stmt = t.Prepare("SELECT S.ACCOUNT_REF, ACCOUNT_REF FROM SALES_LEDGER S, PURCHASE_LEDGER P");
  // The qualified item has already entered ACCOUNT_REF of S as field 0, so the bare name resolves
  // to that entry although PURCHASE_LEDGER has such a column too. Both select items share the one
  // field.
  ASSERT_EQ(stmt.fields.size(), 1u);
  EXPECT_EQ(stmt.aggColumns[0].index, 0);
  EXPECT_EQ(stmt.aggColumns[1].index, 0);

  // A column restricted to another table of the same column array does not exist here.
  EXPECT_EQ(t.ErrorOf("SELECT SUPPLIER_TERMS FROM SALES_LEDGER"), DiagCode::ColumnNotFound);
  EXPECT_EQ(t.ErrorOf("SELECT SUPPLIER_TERMS FROM PURCHASE_LEDGER"), DiagCode::None);
}

TEST(Binding, SeparatorCharacterStandsForUnderscore) {
  TestContext t(' ');
  // With a blank as separator the name has to be quoted to stay one word, and in the select list
  // it is then read as a column, not as a text. Both spellings bind the same field; the result
  // column carries the client's form.
  PreparedStatement stmt = t.Prepare("SELECT 'ACCOUNT REF', ACCOUNT_REF FROM 'SALES LEDGER'");
  EXPECT_EQ(stmt.tables[0].table->name, "SALES_LEDGER");
  EXPECT_EQ(stmt.resultColumns[0].name, "ACCOUNT REF");
  EXPECT_EQ(stmt.fields.size(), 1u);
  stmt = t.Prepare("SELECT S.* FROM 'SALES LEDGER' S");
  EXPECT_EQ(stmt.resultColumns[1].name, "NAME");
  EXPECT_EQ(stmt.resultColumns[0].name, "ACCOUNT REF");

  TestContext hash('#');
  EXPECT_EQ(hash.Prepare("SELECT ACCOUNT#REF FROM SALES#LEDGER").resultColumns[0].name, "ACCOUNT#REF");

  // The first setting gives the separator by its first character, but a character with a meaning
  // in SQL, such as a parenthesis or a quote, falls back to the underscore. A "yes" in the second
  // setting selects the blank and wins over the first.
  EXPECT_EQ(SeparatorFromSettings("", "No"), '_');
  EXPECT_EQ(SeparatorFromSettings("#x", ""), '#');
  EXPECT_EQ(SeparatorFromSettings("(", ""), '_');
  EXPECT_EQ(SeparatorFromSettings("'", ""), '_');
  EXPECT_EQ(SeparatorFromSettings("#", "yes"), ' ');
  EXPECT_EQ(ToCatalogForm("ACCOUNT REF", ' '), "ACCOUNT_REF");
  EXPECT_EQ(ToClientForm("ACCOUNT_REF", '#'), "ACCOUNT#REF");
  // Case is ignored and the separator equals an underscore, but a name that is only the beginning
  // of the other does not match, whichever of the two is longer.
  EXPECT_TRUE(CompareName("account ref", "ACCOUNT_REF", ' '));
  EXPECT_FALSE(CompareName("ACCOUNT", "ACCOUNT_REF", '_'));
  EXPECT_FALSE(CompareName("ACCOUNT_REFS", "ACCOUNT_REF", '_'));
  EXPECT_TRUE(CompareName(std::string(70, 'A'), std::string(64, 'A') + "B", '_'));  // 64 characters decide
}

TEST(Binding, AccessRightsGuardEveryTable) {
  TestContext t;
  // Number 11 is SALES_LEDGER. One refused table is enough to refuse the statement, even if no
  // column is taken from it. PURCHASE_LEDGER shares the column array but has its own number, so it
  // stays readable.
  t.Deny(11);
  EXPECT_EQ(t.ErrorOf("SELECT NAME FROM SALES_LEDGER"), DiagCode::UserDoesNotHaveAccessRights);
  EXPECT_EQ(t.ErrorOf("SELECT DETAILS FROM INVOICE, SALES_LEDGER"), DiagCode::UserDoesNotHaveAccessRights);
  EXPECT_EQ(t.ErrorOf("SELECT NAME FROM PURCHASE_LEDGER"), DiagCode::None);
  // The connection gives STOCK_COMP the right of STOCK, whose file it reads.
  t.Deny(41);
  t.Deny(44);
  EXPECT_EQ(t.ErrorOf("SELECT STOCK_CODE FROM STOCK"), DiagCode::UserDoesNotHaveAccessRights);
  EXPECT_EQ(t.ErrorOf("SELECT STOCK_CODE FROM STOCK_COMP"), DiagCode::UserDoesNotHaveAccessRights);
}

TEST(Binding, FieldDescriptors) {
  TestContext t('#');
  PreparedStatement stmt = t.Prepare("SELECT ACCOUNT_REF, PRICE, QTY, PAID_FLAG, NOTES, INVOICE_DATE FROM INVOICE");
  // This reference looks into stmt, so stmt must not be assigned again while c is in use; the
  // FLAGS check further down therefore prepares a statement of its own.
  const auto& c = stmt.resultColumns;
  EXPECT_EQ(c[0].name, "ACCOUNT#REF");
  EXPECT_EQ(c[0].maxLength, 8u);  // the catalog length counts the terminator
  EXPECT_EQ(c[0].nullable, 1);
  EXPECT_EQ(c[1].scale, 3);       // company unit-price decimals
  EXPECT_EQ(c[2].scale, 1);       // company quantity decimals
  EXPECT_EQ(c[3].sqlType, kSqlTinyInt);
  EXPECT_EQ(c[3].nullable, 1);    // computed paid flag: always nullable
  EXPECT_EQ(c[4].maxLength, 3u);
  EXPECT_EQ(stmt.visibleColumns, 6u);
  EXPECT_EQ(t.Prepare("SELECT FLAGS FROM SALES_LEDGER").resultColumns[0].nullable, 0);
  // Result records lay the columns out one after another.
  EXPECT_EQ(c[1].recordOffset, 8u);
  // In select order the columns start at 0, 8, 16, 24, 25 and 28, which gives 30 bytes. Nothing is
  // padded: NOTES follows directly after the one-byte flag.
  EXPECT_EQ(stmt.resultRecordLength, 8u + 8 + 8 + 1 + 3 + 2);
}

TEST(Binding, StarItemsListEveryColumnOfTheirTables) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT * FROM SALES_LEDGER, AUDIT_HEADER");
  EXPECT_EQ(stmt.visibleColumns, 6u + 4u);  // SUPPLIER_TERMS belongs to the purchase ledger only
  EXPECT_EQ(stmt.resultColumns[6].name, "HEADER_NUMBER");
  stmt = t.Prepare("SELECT H.*, L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H");
  // The select list sets the order, not the FROM clause: the four columns of H come first although
  // H is the second table, and NAME follows at index 4.
  EXPECT_EQ(stmt.visibleColumns, 5u);
  EXPECT_EQ(stmt.resultColumns[4].name, "NAME");
}

TEST(Lists, SortAndGroupEntries) {
  TestContext t;
  PreparedStatement stmt = t.Prepare("SELECT ACCOUNT_REF FROM INVOICE ORDER BY QTY DESC");
  // QTY is not selected, so it is added as a hidden result column behind the visible one, and the
  // sort entry points to it. Code that hands rows to the client must go by visibleColumns, not by
  // the size of resultColumns.
  ASSERT_EQ(stmt.resultColumns.size(), 2u);
  EXPECT_EQ(stmt.visibleColumns, 1u);
  ASSERT_EQ(stmt.sort.size(), 1u);
  EXPECT_EQ(stmt.sort[0].column, 1);
  EXPECT_TRUE(stmt.sort[0].descending);
  // A clause that is absent leaves a condition of kind True, so there is a value to evaluate in
  // either case.
  EXPECT_EQ(stmt.where.kind, ValueKind::True);
  EXPECT_EQ(stmt.having.kind, ValueKind::True);

  // ORDER BY n sorts by the n-th column of the select list.
  stmt = t.Prepare("SELECT ACCOUNT_REF, QTY FROM INVOICE ORDER BY 2 DESC, 1");
  ASSERT_EQ(stmt.sort.size(), 2u);
  // Positions in the statement count from 1, sort entries from 0: "2 DESC, 1" becomes columns 1
  // and 0.
  EXPECT_EQ(stmt.sort[0].column, 1);
  EXPECT_TRUE(stmt.sort[0].descending);
  EXPECT_EQ(stmt.sort[1].column, 0);
  EXPECT_EQ(stmt.resultColumns.size(), 2u);  // no hidden column for a position

  // A select-list alias that is no column name sorts by its column.
  stmt = t.Prepare("SELECT ACCOUNT_REF, QTY * 2 AS DOUBLED FROM INVOICE ORDER BY doubled DESC");
  ASSERT_EQ(stmt.sort.size(), 1u);
  EXPECT_EQ(stmt.sort[0].column, 1);
  EXPECT_EQ(stmt.resultColumns.size(), 2u);
  stmt = t.Prepare("SELECT ACCOUNT_REF AS QTY FROM INVOICE ORDER BY QTY");  // the column comes first
  // QTY here is both an alias of ACCOUNT_REF and a real column. The real column wins, so the sort
  // uses a hidden column 1 and not the aliased column 0.
  EXPECT_EQ(stmt.sort[0].column, 1);
  EXPECT_EQ(stmt.resultColumns.size(), 2u);

  stmt = t.Prepare("SELECT ACCOUNT_REF, COUNT(*) FROM INVOICE GROUP BY ACCOUNT_REF");
  ASSERT_EQ(stmt.group.size(), 1u);
  // A group entry holds an index into aggColumns, not into fields; the field itself is marked as
  // grouped through groupingMark.
  EXPECT_EQ(stmt.aggColumns[stmt.group[0].aggColumn].kind, ValueKind::Field);
  EXPECT_EQ(stmt.fields[0].groupingMark, 1);
  EXPECT_TRUE(stmt.hasAggregates);
}

TEST(Lists, JoinsAndConditionSets) {
  TestContext t;
  PreparedStatement stmt = t.Prepare(
      "SELECT I.DETAILS FROM INVOICE I JOIN AUDIT_HEADER H ON (I.ACCOUNT_REF = H.ACCOUNT_REF) "
      "LEFT JOIN STOCK S ON (S.STOCK_CODE = H.DETAILS)");
  ASSERT_EQ(stmt.tables.size(), 3u);
  EXPECT_EQ(stmt.tables[1].joinType, JoinType::Inner);
  EXPECT_EQ(stmt.tables[1].joinPartner, 0);
  EXPECT_EQ(stmt.tables[2].joinType, JoinType::Left);
  EXPECT_EQ(stmt.tables[2].joinPartner, 1);
  // Two ON conditions make three sets. Sets 1 and 2 hold one ON condition each, and set 0, the
  // parent of set 2, is True as the statement has no WHERE.
  ASSERT_EQ(stmt.conditionSets.size(), 3u);
  EXPECT_EQ(stmt.tables[1].conditionSet, 1);
  EXPECT_EQ(stmt.tables[2].conditionSet, 2);
  EXPECT_EQ(stmt.conditionSets[2].parent, 0);
  EXPECT_EQ(RenderValue(stmt, stmt.conditionSets[2].condition), "(S.STOCK_CODE = H.DETAILS)");
  EXPECT_EQ(stmt.conditionSets[0].condition.kind, ValueKind::True);

  stmt = t.Prepare("SELECT I.DETAILS FROM {oj INVOICE I LEFT OUTER JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF}");
  EXPECT_EQ(stmt.tables[1].joinType, JoinType::Left);
  EXPECT_EQ(RenderValue(stmt, stmt.conditionSets[1].condition), "(I.ACCOUNT_REF = H.ACCOUNT_REF)");

  stmt = t.Prepare("SELECT I.DETAILS FROM INVOICE I RIGHT JOIN AUDIT_HEADER H ON I.ACCOUNT_REF = H.ACCOUNT_REF");
  EXPECT_EQ(stmt.tables[1].joinType, JoinType::Right);
}

TEST(Lists, ResultModesAndBufferSizes) {
  TestContext t;
  StatementOptions keyset{0, kCursorKeysetDriven};
  PreparedStatement stmt = t.Prepare("SELECT DETAILS FROM INVOICE", keyset);
  EXPECT_TRUE(stmt.scrollableCursor);
  EXPECT_TRUE(stmt.locatorRows);
  EXPECT_FALSE(stmt.materializeRows);
  stmt = t.Prepare("SELECT DETAILS FROM INVOICE ORDER BY DETAILS", keyset);
  // The same keyset cursor now stores its rows, since they must be sorted before the first one can
  // be given out.
  EXPECT_TRUE(stmt.materializeRows);
  EXPECT_TRUE(stmt.groupSortOff);
  stmt = t.Prepare("SELECT COUNT(*) FROM INVOICE", keyset);
  // A COUNT(*) row is made from many records, so there is no single record a locator could lead
  // back to.
  EXPECT_FALSE(stmt.locatorRows);
  stmt = t.Prepare("SELECT TOP 3 DETAILS, QTY FROM INVOICE", StatementOptions{9, kCursorForwardOnly});
  EXPECT_FALSE(stmt.scrollableCursor);
  EXPECT_TRUE(stmt.materializeRows);
  EXPECT_EQ(stmt.rowLimit, 3u);
  // 60 bytes for DETAILS, 8 for QTY and 4 more for each of the two columns: 76.
  EXPECT_EQ(stmt.workRecordSize, 60u + 8u + 2 * 4u);
  EXPECT_EQ(stmt.rowLocatorSize, 8u);
}

TEST(Lists, DumpListsTheStructures) {
  TestContext t;
  const PreparedStatement stmt =
      t.Prepare("SELECT L.NAME, SUM(BALANCE) FROM SALES_LEDGER L WHERE L.FLAGS = 1 GROUP BY L.NAME ORDER BY 1");
  const std::string dump = DumpStatement(stmt);
  // Each text is searched for on its own, so the order of the lines is not tested. BALANCE gains
  // its qualifier, the number 1 is shown in quotes, and the sum starts at 60, right behind NAME.
  for (const char* line : {"table 0: L = SALES_LEDGER", "field 0: L.NAME grouped", "node 0: (L.FLAGS = '1')",
                           "aggregate 0: SUM(L.BALANCE)", "column 1 @60: SUM(L.BALANCE)", "where: (L.FLAGS = '1')",
                           "sort: 0 asc", "group: 2"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
}

}  // namespace
}  // namespace corvant
