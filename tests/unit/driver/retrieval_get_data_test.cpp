// SQLGetData: values in pieces, long memo texts, the cursor-state checks and the column
// checks.
#include "unit/driver/retrieval_fixture.h"

namespace corvant::testing {
namespace {

// The 30-character value is read through a 10-byte buffer. A piece carries at most nine characters
// plus the terminator, so the reads give 9, 9, 9 and 3 characters, and the call after the last
// piece reports no data.
TEST_F(RetrievalTest, TextInPiecesThenNoData) {
  InstallRows(1);
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  std::vector<std::string> pieces;
  char buffer[10];
  SQLLEN length = 0;
  SQLRETURN rc;
  while ((rc = GetData(stmt(), 2, SQL_C_CHAR, buffer, sizeof buffer, &length)) != SQL_NO_DATA_FOUND) {
    ASSERT_NE(rc, SQL_ERROR);
    pieces.emplace_back(buffer);
    if (rc == SQL_SUCCESS_WITH_INFO) {
      // A cut piece posts 01004. The final "123" fits and returns plain success, so it skips this
      // check.
      EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"01004"});
    }
    // Ends the loop if the read position ever stops advancing, since no data would then never be
    // reported.
    ASSERT_LT(pieces.size(), 10u);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{"abcdefghi", "jklmnopqr", "stuvwxyz0", "123"}));
  // A new fetch starts every value from its beginning.
  stmt().currentRow = 0;
  // One row is installed, so this second fetch has a row to return only because the position was
  // set back to 0.
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  EXPECT_EQ(GetData(stmt(), 2, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(buffer, "abcdefghi");
  // The length reports all 30 characters that were still to be read, not the nine that were
  // copied.
  EXPECT_EQ(length, 30);
}

// The four-byte bound buffer cuts the column during the fetch. That cut does not move the position
// SQLGetData reads from: its first call starts at "a", not after the bound part.
TEST_F(RetrievalTest, ACutBoundValueIsReadWholeBySqlGetData) {
  InstallRows(1);
  char bound[4];
  SQLLEN boundLength = 0;
  BindCol(stmt(), 2, SQL_C_CHAR, bound, sizeof bound, &boundLength);
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS_WITH_INFO);
  char whole[64];
  SQLLEN length = 0;
  ASSERT_EQ(GetData(stmt(), 2, SQL_C_CHAR, whole, sizeof whole, &length), SQL_SUCCESS);
  EXPECT_STREQ(whole, "abcdefghijklmnopqrstuvwxyz0123");
}

TEST_F(RetrievalTest, LongMemoTextContinuesWhereThePieceEnded) {
  std::string memo;
  // The text ends in "; ", so it has a trailing blank, which matters for the final comparison.
  for (int i = 0; memo.size() < 40000; ++i) memo += "line " + std::to_string(i) + "; ";
  Install({{"TEXT", SQL_LONGVARCHAR, 4, 0, 1, false}}, 1, {{memo}});
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  std::string read;
  std::vector<char> buffer(4096);
  SQLLEN length = 0;
  SQLRETURN rc;
  int calls = 0;
  // A piece holds at most 4095 characters, so more than 40000 characters need at least ten calls.
  // The limit of 100 only stops a runaway loop.
  while ((rc = GetData(stmt(), 1, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()), &length)) !=
         SQL_NO_DATA_FOUND) {
    ASSERT_NE(rc, SQL_ERROR);
    // Appending through a char pointer relies on a terminator at the end of the piece.
    read += buffer.data();
    ASSERT_LT(++calls, 100);
  }
  while (!memo.empty() && memo.back() == ' ') memo.pop_back();
  // The value comes back without its trailing blanks, so they were removed from the expected text
  // first.
  EXPECT_EQ(read, memo);
}

// No data follows only a value that was delivered in pieces. One that fits can be read again, even
// as another C type, and the fixed-size type accepts a buffer size of 0 and no length pointer.
TEST_F(RetrievalTest, ValueNeverCutIsReturnedWholeAgain) {
  InstallRows(2);
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  SQLINTEGER id = 0;
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_LONG, &id, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_LONG, &id, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(id, 1);
  char text[40];
  SQLLEN length = 0;
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, text, sizeof text, &length), SQL_SUCCESS);
  EXPECT_STREQ(text, "1");
}

// With no result the call is out of sequence, S1010. With a result but no current row, before the
// first fetch or after the last, it is 24000.
TEST_F(RetrievalTest, GetDataNeedsAFetchedRow) {
  char buffer[8];
  SQLLEN length = 0;
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"S1010"});

  InstallRows(1);
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"24000"});
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_SUCCESS);
  ASSERT_EQ(Fetch(stmt()), SQL_NO_DATA_FOUND);
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"24000"});
}

TEST_F(RetrievalTest, ColumnAndBufferChecks) {
  InstallRows(1);
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  char buffer[8];
  SQLLEN length = 0;
  struct Case {
    SQLUSMALLINT column;
    SQLPOINTER target;
    SQLLEN size;
    const char* state;
  };
  const Case cases[] = {
      {3, buffer, 8, "S1002"},       // the hidden ORDER BY column cannot be read
      {0, buffer, 8, "S1002"},       // no bookmarks
      {1, nullptr, 8, "S1009"},
      {1, buffer, -1, "S1090"},
  };
  // A refused call leaves the row current, so one fetch serves all the cases.
  for (const Case& c : cases) {
    EXPECT_EQ(GetData(stmt(), c.column, SQL_C_CHAR, c.target, c.size, &length), SQL_ERROR) << c.state;
    EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{c.state});
  }
  // Column, pointer and size are all valid here, so the refusal comes from the requested C type.
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_BINARY, buffer, sizeof buffer, &length), SQL_ERROR);
  EXPECT_EQ(SqlStates(stmt()), std::vector<std::string>{"22005"});
}

// NULL and a concealed value both give an empty string; only the length tells them apart,
// SQL_NULL_DATA against 0.
TEST_F(RetrievalTest, NullValueAndConcealedPassword) {
  Install({{"NOTE", SQL_VARCHAR, 20, 0, 1, false}, {"REPORT_PASSWORD", SQL_VARCHAR, 32, 0, 0, true}}, 2,
          {{std::nullopt, std::string("secret")}});
  ASSERT_EQ(Fetch(stmt()), SQL_SUCCESS);
  // The filler shows that a terminator is really written for a NULL.
  char buffer[16] = "xxxx";
  SQLLEN length = 0;
  EXPECT_EQ(GetData(stmt(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_SUCCESS);
  EXPECT_EQ(length, SQL_NULL_DATA);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetData(stmt(), 2, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_SUCCESS);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace corvant::testing
