// SQLError: the most specific handle decides, a statement's repeat count repeats its record,
// detail records follow the code's record, short message buffers truncate without failing,
// and missing output pointers are skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/handles.h"
#include "driver/sql_error.h"

namespace corvant {
namespace {

struct Reply {
  SQLRETURN rc;
  std::string state;
  std::string message;
  SQLSMALLINT length;
};

// The outputs start with filler values (state "xxxxx", length -1, a message full of 'x'), so one
// that Error leaves alone shows up in the reply. bufferSize is what Error is told, not the real
// size: it must stay within the 128 bytes of message. strnlen bounds the read in case no
// terminator was written.
Reply Ask(EnvRecord* env, DbcRecord* dbc, StmtRecord* stmt, SQLSMALLINT bufferSize = 64) {
  SQLCHAR state[6] = "xxxxx";
  SQLCHAR message[128];
  std::memset(message, 'x', sizeof message);
  SQLSMALLINT length = -1;
  const SQLRETURN rc = Error(env, dbc, stmt, state, nullptr, message, bufferSize, &length);
  return {rc, reinterpret_cast<char*>(state), std::string(reinterpret_cast<char*>(message), strnlen(reinterpret_cast<char*>(message), sizeof message)), length};
}

class SqlError : public ::testing::Test {
 protected:
  // Each record takes the address of the one before it, and members are built in the order of
  // their declaration, so env_, dbc_ and stmt_ must stay declared in this order.
  SqlError() : dbc_(&env_), stmt_(&dbc_, StatementFiles{}) {}
  EnvRecord env_;
  DbcRecord dbc_;
  StmtRecord stmt_;
};

TEST_F(SqlError, StatementWithNothingPendingDoesNotLookFurther) {
  dbc_.Post(DiagCode::GeneralError);
  const Reply r = Ask(&env_, &dbc_, &stmt_);
  EXPECT_EQ(r.rc, SQL_NO_DATA_FOUND);
  EXPECT_EQ(r.state, "00000");
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.length, 0);
  // The connection's error must survive the call: a read through the statement neither reports nor
  // consumes it.
  EXPECT_EQ(dbc_.pending, DiagCode::GeneralError);
}

TEST_F(SqlError, ConnectionThenEnvironmentWhenNoStatementIsGiven) {
  dbc_.Post(DiagCode::CannotConnectToDataSource);
  env_.Post(DiagCode::OutOfMemory);
  Reply r = Ask(&env_, &dbc_, nullptr);
  EXPECT_EQ(r.rc, SQL_SUCCESS);
  EXPECT_EQ(r.state, "08001");
  EXPECT_EQ(r.message, "Cannot connect to Data Source");
  // The first read used up the connection's record. The environment still has one pending, but a
  // given connection hides it just as a statement hides the connection; only the call without a
  // connection reaches it.
  EXPECT_EQ(Ask(&env_, &dbc_, nullptr).rc, SQL_NO_DATA_FOUND);
  r = Ask(&env_, nullptr, nullptr);
  EXPECT_EQ(r.state, "S1001");
  EXPECT_EQ(Ask(&env_, nullptr, nullptr).rc, SQL_NO_DATA_FOUND);
}

TEST_F(SqlError, RepeatCountReportsTheSameRecordThatManyTimes) {
  stmt_.Post(DiagCode::DataTruncated);
  // The count is the total number of reports, not the extra ones: 2 gives two replies, and the
  // third call finds nothing.
  stmt_.repeatCount = 2;  // two bound columns truncated
  for (int i = 0; i < 2; ++i) {
    const Reply r = Ask(nullptr, nullptr, &stmt_);
    EXPECT_EQ(r.rc, SQL_SUCCESS);
    EXPECT_EQ(r.state, "01004");
    EXPECT_EQ(r.message, "Data truncated");
  }
  EXPECT_EQ(Ask(nullptr, nullptr, &stmt_).rc, SQL_NO_DATA_FOUND);
}

TEST_F(SqlError, DetailRecordsFollowTheCodesRecordWithItsState) {
  dbc_.Post(DiagCode::CannotFindAllFilesInDataPath, {"Data path /srv/acme/: FINRATES.DTA is missing", "second"});
  Reply r = Ask(nullptr, &dbc_, nullptr, 100);
  EXPECT_EQ(r.state, "08001");
  EXPECT_EQ(r.message, "Cannot find all files in data path");
  r = Ask(nullptr, &dbc_, nullptr, 100);
  EXPECT_EQ(r.rc, SQL_SUCCESS);
  EXPECT_EQ(r.state, "08001");
  EXPECT_EQ(r.message, "Data path /srv/acme/: FINRATES.DTA is missing");
  EXPECT_EQ(Ask(nullptr, &dbc_, nullptr).message, "second");
  EXPECT_EQ(Ask(nullptr, &dbc_, nullptr).rc, SQL_NO_DATA_FOUND);
  // Three reads drain the post, one for the code and two for its details, and only then is the
  // code cleared.
  EXPECT_EQ(dbc_.pending, DiagCode::None);
}

TEST_F(SqlError, RepeatedCodeRecordComesBeforeItsDetails) {
  stmt_.Post(DiagCode::TableNotFound, {"No table is named X"});
  // The count covers the code's record alone: two replies for the code and one for the detail make
  // three, and the fourth call finds nothing.
  stmt_.repeatCount = 2;
  EXPECT_EQ(Ask(nullptr, nullptr, &stmt_).message, "Table not found");
  EXPECT_EQ(Ask(nullptr, nullptr, &stmt_).message, "Table not found");
  EXPECT_EQ(Ask(nullptr, nullptr, &stmt_).message, "No table is named X");
  EXPECT_EQ(Ask(nullptr, nullptr, &stmt_).rc, SQL_NO_DATA_FOUND);
}

TEST_F(SqlError, ShortBufferTruncatesAndStillSucceeds) {
  stmt_.Post(DiagCode::GeneralError);
  // Five bytes hold four characters and the terminator, hence "Gene". The length is still that of
  // the whole text, 13 for "General error", which is how a caller learns of the cut.
  const Reply r = Ask(nullptr, nullptr, &stmt_, 5);
  EXPECT_EQ(r.rc, SQL_SUCCESS);
  EXPECT_EQ(r.message, "Gene");
  EXPECT_EQ(r.length, 13);
}

TEST_F(SqlError, CodeOutsideTheTableIsGeneralError) {
  stmt_.Post(static_cast<DiagCode>(4242));
  const Reply r = Ask(nullptr, nullptr, &stmt_);
  EXPECT_EQ(r.state, "S1000");
  EXPECT_EQ(r.message, "General error");
}

TEST_F(SqlError, MissingOutputPointersAreSkipped) {
  stmt_.Post(DiagCode::SyntaxError);
  // A read that returns nothing to the caller still consumes the record, as the cleared code
  // shows.
  EXPECT_EQ(Error(nullptr, nullptr, &stmt_, nullptr, nullptr, nullptr, 0, nullptr), SQL_SUCCESS);
  EXPECT_EQ(stmt_.pending, DiagCode::None);
  EXPECT_EQ(Error(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr), SQL_NO_DATA_FOUND);
}

}  // namespace
}  // namespace corvant
