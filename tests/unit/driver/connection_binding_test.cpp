// The binding context a connection gives its statements.
#include <gtest/gtest.h>

#include "connect/logon.h"
#include "driver/connection_binding.h"
#include "unit/sql/sql_fixture.h"

namespace corvant {
namespace {

TEST(ConnectionBinding, TakesTablesSeparatorRightsAndCompanyDecimals) {
  Connection connection;
  connection.tables.assign(std::begin(test::kTables), std::end(test::kTables));
  connection.separator = ' ';
  connection.useIndexes = false;
  connection.rights.fill(0xFF);
  connection.rights[static_cast<std::size_t>(TableRightsByte(51))] = 0;
  connection.companyRecord[kCompanyUnitDecimalOffset] = 4;
  connection.companyRecord[kCompanyQtyDecimalOffset] = 3;
  DebugSettings settings;
  settings.filterTable = false;

  const BindContext ctx = BindContextFor(connection, settings);
  EXPECT_EQ(ctx.tables.size(), std::size(test::kTables));
  EXPECT_EQ(ctx.separator, ' ');
  EXPECT_FALSE(ctx.useIndex);
  EXPECT_FALSE(ctx.filterTable);
  EXPECT_FALSE(ctx.traceField);
  const PreparedStatement stmt = Prepare("SELECT 'ACCOUNT REF' FROM 'SALES LEDGER'", ctx);
  EXPECT_EQ(stmt.resultColumns[0].name, "ACCOUNT REF");
  try {
    Prepare("SELECT PRICE FROM INVOICE", ctx);
    ADD_FAILURE() << "the invoice right was withdrawn";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.code(), DiagCode::UserDoesNotHaveAccessRights);
  }
  connection.rights.fill(0xFF);
  const PreparedStatement prices = Prepare("SELECT PRICE, QTY FROM INVOICE", ctx);
  EXPECT_EQ(prices.resultColumns[0].scale, 4);
  EXPECT_EQ(prices.resultColumns[1].scale, 3);
}

}  // namespace
}  // namespace corvant
