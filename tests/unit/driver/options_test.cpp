// Connection and statement options, the private ones among them.
#include <gtest/gtest.h>

#include <cstdint>

#include "driver/options.h"
#include "unit/driver/info_records_fixture.h"

namespace corvant {
namespace {

// Sets connection and statement options and checks what was kept, either by reading the option
// back or, for those without a getter or with an effect elsewhere, by looking at the record's own
// fields. The fixture gives each test fresh records, but within a test the options build up, so
// the order of calls matters. A refused or altered value is told by the return code together with
// the code left in pending.
class OptionsTest : public testing::DriverRecords {
 protected:
  // The odd starting value exposes a getter that reports success without writing. Statement
  // options are read at the full width of SQLULEN.
  SQLULEN StmtOption(SQLUSMALLINT option) {
    SQLULEN value = 0xDEADBEEF;
    EXPECT_EQ(GetStmtOption(stmt(), option, &value), SQL_SUCCESS) << option;
    return value;
  }
  // Connection options are written as 32-bit numbers, so the variable is narrower than the one for
  // statement options.
  std::uint32_t ConnectOption(SQLUSMALLINT option) {
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(GetConnectOption(dbc(), option, &value), SQL_SUCCESS) << option;
    return value;
  }
};

TEST_F(OptionsTest, ConnectOptions) {
  EXPECT_EQ(SetConnectOption(dbc(), SQL_AUTOCOMMIT, 0), SQL_SUCCESS);
  EXPECT_EQ(ConnectOption(SQL_AUTOCOMMIT), 0u);
  EXPECT_EQ(SetConnectOption(dbc(), SQL_AUTOCOMMIT, 1), SQL_SUCCESS);
  EXPECT_EQ(ConnectOption(SQL_AUTOCOMMIT), 1u);
  EXPECT_EQ(SetConnectOption(dbc(), SQL_TXN_ISOLATION, 8), SQL_SUCCESS);
  EXPECT_EQ(ConnectOption(SQL_TXN_ISOLATION), 8u);
  EXPECT_EQ(ConnectOption(3161), 32u);
  EXPECT_EQ(SetConnectOption(dbc(), SQL_QUERY_TIMEOUT, 5), SQL_SUCCESS);
  EXPECT_EQ(SetConnectOption(dbc(), SQL_ACCESS_MODE, SQL_MODE_READ_ONLY), SQL_SUCCESS);

  EXPECT_EQ(SetConnectOption(dbc(), SQL_LOGIN_TIMEOUT, 5), SQL_SUCCESS);  // nothing to wait for
  // An option refused as beyond the driver gives DriverNotCapable; the failed read below gives
  // OptionOutOfRange, so the second check cannot pass on the code left by the first.
  EXPECT_EQ(SetConnectOption(dbc(), SQL_PACKET_SIZE, 512), SQL_ERROR);
  EXPECT_EQ(dbc().pending, DiagCode::DriverNotCapable);
  std::uint32_t value = 0;
  // The access mode was accepted by the setter above, yet it cannot be read.
  EXPECT_EQ(GetConnectOption(dbc(), SQL_ACCESS_MODE, &value), SQL_ERROR);
  EXPECT_EQ(dbc().pending, DiagCode::OptionOutOfRange);
  EXPECT_EQ(GetConnectOption(dbc(), SQL_AUTOCOMMIT, nullptr), SQL_SUCCESS);  // scratch
}

TEST_F(OptionsTest, CursorTypeAndConcurrency) {
  struct Case {
    SQLUSMALLINT option;
    SQLULEN value;
    SQLRETURN rc;
    // What the getter returns after the call, whether the value was taken, replaced or refused.
    SQLULEN stored;
  };
  // The rows run in order on one statement, and a refused value must leave the previous one
  // standing. A dynamic cursor is replaced by a keyset-driven one, so the refused type 7 that
  // follows still reads back as keyset-driven.
  const Case cases[] = {
      {SQL_CURSOR_TYPE, SQL_CURSOR_STATIC, SQL_SUCCESS, SQL_CURSOR_STATIC},
      {SQL_CURSOR_TYPE, SQL_CURSOR_DYNAMIC, SQL_SUCCESS_WITH_INFO, SQL_CURSOR_KEYSET_DRIVEN},
      {SQL_CURSOR_TYPE, 7, SQL_ERROR, SQL_CURSOR_KEYSET_DRIVEN},
      {SQL_CONCURRENCY, SQL_CONCUR_READ_ONLY, SQL_SUCCESS, SQL_CONCUR_READ_ONLY},
      {SQL_CONCURRENCY, 4, SQL_SUCCESS_WITH_INFO, SQL_CONCUR_READ_ONLY},
      {SQL_CONCURRENCY, 0, SQL_SUCCESS_WITH_INFO, SQL_CONCUR_READ_ONLY},
      {SQL_CONCURRENCY, 5, SQL_ERROR, SQL_CONCUR_READ_ONLY},
      {SQL_SIMULATE_CURSOR, 2, SQL_SUCCESS, 2},
      {SQL_SIMULATE_CURSOR, 3, SQL_ERROR, 2},
      {SQL_RETRIEVE_DATA, 0, SQL_SUCCESS, 0},
      {SQL_RETRIEVE_DATA, 2, SQL_ERROR, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, or a row expecting None would see the code of the row before.
    stmt().pending = DiagCode::None;
    EXPECT_EQ(SetStmtOption(stmt(), c.option, c.value), c.rc) << c.option << " " << c.value;
    const DiagCode expected = c.rc == SQL_SUCCESS_WITH_INFO ? DiagCode::OptionValueChanged
                              : c.rc == SQL_ERROR          ? DiagCode::InvalidArgumentValue
                                                           : DiagCode::None;
    EXPECT_EQ(stmt().pending, expected) << c.option << " " << c.value;
    EXPECT_EQ(StmtOption(c.option), c.stored) << c.option << " " << c.value;
  }
}

TEST_F(OptionsTest, StoredStatementOptionsKeepAllTheirBits) {
  // 0x100000005 needs 33 bits: if it were stored in 32, it would read back as 5. Where SQLULEN has
  // four bytes the plain 5 is used.
  const SQLULEN big = sizeof(SQLULEN) == 8 ? static_cast<SQLULEN>(0x100000005ULL) : 5;
  for (SQLUSMALLINT option : {SQL_BIND_TYPE, SQL_KEYSET_SIZE, SQL_USE_BOOKMARKS}) {
    EXPECT_EQ(SetStmtOption(stmt(), option, big), SQL_SUCCESS);
    EXPECT_EQ(StmtOption(option), big);
  }
  EXPECT_EQ(SetStmtOption(stmt(), SQL_ROWSET_SIZE, 20), SQL_SUCCESS);
  EXPECT_EQ(StmtOption(SQL_ROWSET_SIZE), 20u);
  // Setting the rowset size also makes room for one status per row, here 20.
  EXPECT_EQ(stmt().rowStatus.capacity(), 20u);
  EXPECT_EQ(SetStmtOption(stmt(), SQL_ROWSET_SIZE, 0), SQL_ERROR);
  EXPECT_EQ(StmtOption(SQL_ROWSET_SIZE), 20u);
  EXPECT_EQ(SetStmtOption(stmt(), SQL_MAX_ROWS, 10), SQL_SUCCESS);
  // Looked up in the record because GetStmtOption refuses SQL_MAX_ROWS.
  EXPECT_EQ(stmt().options.maxRows, 10u);
}

TEST_F(OptionsTest, PrivateOptions) {
  // The value is the address of the progress block inside the statement, so it is good only as
  // long as the statement is.
  EXPECT_EQ(StmtOption(3155), reinterpret_cast<SQLULEN>(&stmt().progress));
  EXPECT_EQ(StmtOption(3161), 32u);
  // Each option is paired with the member it must fill, so two options that swapped fields would
  // be noticed at the first one set.
  const struct {
    SQLUSMALLINT option;
    std::uint16_t ReportValues::*field;
  } report[] = {{3158, &ReportValues::bfcfDate}, {3159, &ReportValues::agedDate},
                {3160, &ReportValues::pymtDate}, {3162, &ReportValues::ufid}};
  for (const auto& r : report) {
    EXPECT_EQ(SetStmtOption(stmt(), r.option, 14611), SQL_SUCCESS);
    EXPECT_EQ(stmt().reportValues.*r.field, 14611);
  }
  EXPECT_EQ(SetStmtOption(stmt(), 3157, 77), SQL_SUCCESS);
  EXPECT_EQ(stmt().callbackValue, 77u);
  EXPECT_EQ(SetStmtOption(stmt(), 3156, 0), SQL_SUCCESS);
  EXPECT_EQ(stmt().progressCallback, nullptr);
}

TEST_F(OptionsTest, RefusedStatementOptions) {
  // 3161 is among the refused although it can be read: it is an option without a setter.
  for (SQLUSMALLINT option : {2, 3, 4, 13, 3161, 3163}) {
    EXPECT_EQ(SetStmtOption(stmt(), option, 1), SQL_ERROR) << option;
    EXPECT_EQ(stmt().pending, DiagCode::OptionOutOfRange) << option;
  }
  SQLULEN value = 0;
  EXPECT_EQ(GetStmtOption(stmt(), SQL_MAX_ROWS, &value), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::OptionOutOfRange);
  // Reading the bookmark depends on SQL_USE_BOOKMARKS. While that is off, the refusal is about the
  // moment and not about the option; once it is on, the getter returns currentBookmark.
  EXPECT_EQ(GetStmtOption(stmt(), SQL_GET_BOOKMARK, &value), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::OperationInvalidAtThisTime);
  EXPECT_EQ(SetStmtOption(stmt(), SQL_USE_BOOKMARKS, SQL_UB_ON), SQL_SUCCESS);
  stmt().currentBookmark = 9;
  EXPECT_EQ(GetStmtOption(stmt(), SQL_GET_BOOKMARK, &value), SQL_SUCCESS);
  EXPECT_EQ(value, 9u);
  EXPECT_EQ(GetStmtOption(stmt(), SQL_CURSOR_TYPE, nullptr), SQL_SUCCESS);  // scratch
}

}  // namespace
}  // namespace corvant
