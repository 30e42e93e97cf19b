// Describing a result: SQLNumResultCols, SQLRowCount, SQLDescribeCol, SQLColAttributes
// (with the ODBC 3 ids that arrive unmapped) and SQLMoreResults.
#include "unit/driver/retrieval_fixture.h"

namespace corvant::testing {
namespace {

// Describes an installed result of seven columns through NumResultCols, DescribeCol and
// ColAttributes, and checks that they agree on types, sizes and names. SetUp installs the columns
// without any rows, since descriptions need none. After an expected failure SqlStates takes the
// diagnostic records away, so each later check sees only its own. The last two tests use the base
// fixture directly, because they need no result at all or one with rows.
class RetrievalDescribeTest : public RetrievalTest {
 protected:
  void SetUp() override {
    RetrievalTest::SetUp();
    // The 6 after the list is the number of columns the application is told of; Expr1000 is the
    // seventh and stays hidden. Within a row the third value is the stored length, the fourth the
    // scale and the fifth whether nulls are allowed.
    Install({{"ACCOUNT_REF", SQL_VARCHAR, 9, 0, 0, false},
             {"BALANCE", SQL_DOUBLE, 8, 2, 1, false},
             {"RECORD_CREATE_DATE", SQL_TIMESTAMP, 8, 0, 1, false},
             {"TEXT", SQL_LONGVARCHAR, 4, 0, 1, false},
             {"COUNT", SQL_TINYINT, 1, 0, 0, false},
             {"ID", SQL_INTEGER, 4, 0, 0, false},
             {"Expr1000", SQL_DATE, 2, 0, 1, false}},
            6, {});
  }

  SQLLEN Number(SQLUSMALLINT column, SQLUSMALLINT attribute) {
    // None of the tests expects -99, so a value left unwritten fails the comparison.
    SQLLEN value = -99;
    EXPECT_EQ(ColAttributes(stmt(), column, attribute, nullptr, 0, nullptr, &value), SQL_SUCCESS) << attribute;
    return value;
  }
  std::string Text(SQLUSMALLINT column, SQLUSMALLINT attribute) {
    // Several attributes answer with an empty text, and the initial "unset" tells such an answer
    // from a buffer left alone.
    char text[64] = "unset";
    SQLSMALLINT length = 0;
    EXPECT_EQ(ColAttributes(stmt(), column, attribute, text, sizeof text, &length, nullptr), SQL_SUCCESS) << attribute;
    return text;
  }
};

TEST_F(RetrievalDescribeTest, CountsAndColumns) {
  SQLSMALLINT count = 0;
  ASSERT_EQ(NumResultCols(stmt(), &count), SQL_SUCCESS);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(NumResultCols(stmt(), nullptr), SQL_ERROR);
  // The count belongs to the whole result, so column 0 is accepted here, although it is refused
  // for the type in AttributesByType.
  EXPECT_EQ(Number(0, SQL_COLUMN_COUNT), 6);

  char name[32];
  SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
  SQLULEN size = 0;
  ASSERT_EQ(DescribeCol(stmt(), 4, reinterpret_cast<SQLCHAR*>(name), sizeof name, &nameLength, &type, &size, &scale,
                        &nullable),
            SQL_SUCCESS);
  EXPECT_STREQ(name, "TEXT");
  EXPECT_EQ(type, SQL_LONGVARCHAR);
  // A long text reports this fixed size and not the length of 4 it was installed with.
  EXPECT_EQ(size, 32767u);
  // The hidden column is described though it cannot be read.
  ASSERT_EQ(DescribeCol(stmt(), 7, reinterpret_cast<SQLCHAR*>(name), sizeof name, &nameLength, &type, &size, &scale,
                        &nullable),
            SQL_SUCCESS);
  EXPECT_STREQ(name, "Expr1000");
  // Column 8 lies beyond even the hidden one.
  EXPECT_EQ(DescribeCol(stmt(), 8, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1002"});
  // A cut name.
  ASSERT_EQ(DescribeCol(stmt(), 1, reinterpret_cast<SQLCHAR*>(name), 5, &nameLength, &type, &size, &scale, &nullable),
            SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(name, "ACCO");
  EXPECT_EQ(nameLength, 11);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(nullable, SQL_NO_NULLS);
}

TEST_F(RetrievalDescribeTest, AttributesByType) {
  struct Case {
    SQLUSMALLINT column, attribute;
    SQLLEN expected;
  };
  // The double shows how the sizes differ for one column: 8 bytes of length, 15 digits of
  // precision and 22 characters of display. For field 1002 the timestamp answers 9, not
  // SQL_TIMESTAMP, while the integer answers with its own SQL_INTEGER.
  const Case cases[] = {
      {1, SQL_COLUMN_TYPE, SQL_VARCHAR},        {1, SQL_COLUMN_PRECISION, 9},
      {1, SQL_COLUMN_UNSIGNED, 1},              {1, SQL_COLUMN_UPDATABLE, SQL_ATTR_READONLY},
      {1, SQL_COLUMN_SEARCHABLE, SQL_SEARCHABLE}, {1, SQL_COLUMN_NULLABLE, 0},
      {2, SQL_COLUMN_UNSIGNED, 0},              {2, SQL_COLUMN_PRECISION, 15},
      {2, SQL_COLUMN_DISPLAY_SIZE, 22},         {2, SQL_COLUMN_SCALE, 2},
      {2, SQL_COLUMN_MONEY, 0},                 {6, SQL_COLUMN_UNSIGNED, 0},
      {5, SQL_COLUMN_UNSIGNED, 1},              {3, SQL_COLUMN_PRECISION, 0},
      {3, SQL_COLUMN_DISPLAY_SIZE, 0},          {4, SQL_COLUMN_LENGTH, 32767},
      // ODBC 3 descriptor fields that reach the driver unmapped.
      {2, 1013, 8},                             {6, 1013, 4},
      {2, 32, 10},
      {1, 32, 0},                               {3, 1002, 9},
      {3, 1007, 3},                             {6, 1002, SQL_INTEGER},
      {2, 1006, 2},                             {2, 1005, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.column, c.attribute), c.expected) << c.column << "/" << c.attribute;

  EXPECT_EQ(Text(1, SQL_COLUMN_LABEL), "ACCOUNT_REF");
  EXPECT_EQ(Text(1, 22), "ACCOUNT_REF");  // base column name
  EXPECT_EQ(Text(1, SQL_COLUMN_TYPE_NAME), "VARCHAR");
  // The timestamp has no type name, yet the call succeeds with an empty text.
  EXPECT_EQ(Text(3, SQL_COLUMN_TYPE_NAME), "");
  EXPECT_EQ(Text(2, 29), "");  // local type name
  EXPECT_EQ(Text(1, SQL_COLUMN_TABLE_NAME), "");

  SQLLEN value = 0;
  // An attribute the driver does not offer gives S1C00; a bad column number, as in the next call,
  // gives S1002.
  EXPECT_EQ(ColAttributes(stmt(), 1, 19, nullptr, 0, nullptr, &value), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1C00"});
  EXPECT_EQ(ColAttributes(stmt(), 0, SQL_COLUMN_TYPE, nullptr, 0, nullptr, &value), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1002"});
}

// A text is described by the bytes it can take at the client (the code page's bytes as UTF-8 on
// Linux), so that clients sizing their buffers from the description read it whole; its
// precision and ODBC 3 length stay its characters, and a long text stays 32767.
TEST_F(RetrievalDescribeTest, TextsAreDescribedByTheBytesTheClientReceives) {
  struct Case {
    int codePage;
    ClientCharset charset;
    SQLLEN bytes;  // of the VARCHAR(9)
  };
  // The factor is the most bytes one character of the code page can need at the client: 9
  // characters times 3 is 27, and times 2 is 18. Where the stored bytes are delivered unchanged
  // the factor is 1.
  const Case cases[] = {
      {1252, ClientCharset::Utf8, 27},      // "€" is three bytes
      {28591, ClientCharset::Utf8, 18},     // ISO 8859-1: at most two
      {65001, ClientCharset::Utf8, 9},      // stored as UTF-8: delivered as stored
      {1252, ClientCharset::CodePage, 9},   // the Windows library: the code page's own bytes
  };
  for (const Case& c : cases) {
    // The conversion is swapped on a result already installed, so the sizes must be worked out at
    // each call and not when the columns are set up. The charset is set second, because this
    // assignment replaces the whole context.
    stmt().result.conversion = ConversionContextFor(c.codePage);
    stmt().result.conversion.client_charset = c.charset;
    const std::string where = std::to_string(c.codePage) + (c.charset == ClientCharset::Utf8 ? " utf-8" : "");
    // These three answer in bytes and grow with the factor. The long text must not: 32767 times 3
    // would be 98301.
    for (SQLUSMALLINT byBytes : {SQLUSMALLINT{SQL_COLUMN_LENGTH}, SQLUSMALLINT{SQL_COLUMN_DISPLAY_SIZE}, SQLUSMALLINT{1013}}) {
      EXPECT_EQ(Number(1, byBytes), c.bytes) << where << " " << byBytes;
      EXPECT_EQ(Number(4, byBytes), 32767) << where << " " << byBytes;
    }
    // These count characters, so they stay at 9 whatever the client's charset is.
    for (SQLUSMALLINT byCharacters : {SQLUSMALLINT{SQL_COLUMN_PRECISION}, SQLUSMALLINT{1003}, SQLUSMALLINT{1005}}) {
      EXPECT_EQ(Number(1, byCharacters), 9) << where << " " << byCharacters;
    }
    SQLULEN size = 0;
    ASSERT_EQ(DescribeCol(stmt(), 1, nullptr, 0, nullptr, nullptr, &size, nullptr, nullptr), SQL_SUCCESS);
    // The size from DescribeCol is the count of characters too, and so differs from
    // SQL_COLUMN_LENGTH whenever the factor is above 1.
    EXPECT_EQ(size, 9u) << where;
    EXPECT_EQ(Number(2, SQL_COLUMN_DISPLAY_SIZE), 22) << where;  // numbers are as they were
    EXPECT_EQ(Number(6, SQL_COLUMN_LENGTH), 4) << where;
  }
}

// Nothing is installed on the statement here. The counts start at 9 so that the expected zeros
// must have been written by the calls.
TEST_F(RetrievalTest, NothingToDescribe) {
  SQLSMALLINT count = 9;
  EXPECT_EQ(NumResultCols(stmt(), &count), SQL_SUCCESS);
  EXPECT_EQ(count, 0);
  SQLLEN rows = 9;
  EXPECT_EQ(RowCount(stmt(), &rows), SQL_SUCCESS);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(DescribeCol(stmt(), 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), SQL_ERROR);
  // Without a result the refusal is about the order of calls, S1010, and not about the column
  // number as in S1002.
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1010"});
  EXPECT_EQ(MoreResults(stmt()), SQL_NO_DATA_FOUND);
}

TEST_F(RetrievalTest, RowCountOfAResult) {
  InstallRows(7);
  SQLLEN rows = 0;
  EXPECT_EQ(RowCount(stmt(), &rows), SQL_SUCCESS);
  // The full count is known before any row has been fetched.
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(RowCount(stmt(), nullptr), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1009"});
}

}  // namespace
}  // namespace corvant::testing
