// A handle's pending diagnostic as the ODBC 3 readers see it: records by number (the code's
// first, then its details, each with the code's SQLSTATE), counted from the first one that
// SQLError has not read; a new posting replaces everything.
#include "diag/pending_diagnostic.h"

#include <gtest/gtest.h>

namespace corvant {
namespace {

TEST(PendingDiagnostic, RecordsByNumberFromTheFirstUnread) {
  PendingDiagnostic pending(DiagCode::ColumnNotFound, {"No column is named NAMEX in SALES_LEDGER"});
  ASSERT_EQ(pending.RecordCount(), 2u);
  EXPECT_EQ(pending.Record(1).sqlstate, "S0022");
  EXPECT_EQ(pending.Record(1).message, "Column not found");
  EXPECT_EQ(pending.Record(2).sqlstate, "S0022");
  EXPECT_EQ(pending.Record(2).message, "No column is named NAMEX in SALES_LEDGER");
  EXPECT_EQ(pending.Record(3).message, "");  // past the last: an empty record

  EXPECT_EQ(pending.ReadNext()->message, "Column not found");
  ASSERT_EQ(pending.RecordCount(), 1u);
  EXPECT_EQ(pending.Record(1).message, "No column is named NAMEX in SALES_LEDGER");
  EXPECT_EQ(pending.ReadNext()->message, "No column is named NAMEX in SALES_LEDGER");
  EXPECT_TRUE(pending.Empty());
  EXPECT_FALSE(pending.ReadNext());
}

TEST(PendingDiagnostic, PostingReplacesWhatWasPendingReadOrNot) {
  PendingDiagnostic pending(DiagCode::TableNotFound, {"one", "two"});
  pending.ReadNext();
  pending = DiagCode::OptionValueChanged;
  ASSERT_EQ(pending.RecordCount(), 1u);
  EXPECT_EQ(pending.Record(1).sqlstate, "01S02");
  EXPECT_EQ(pending.ReadNext(true)->message, "Option value changed");  // held: read again
  EXPECT_EQ(pending.ReadNext()->message, "Option value changed");
  EXPECT_EQ(pending, DiagCode::None);
}

}  // namespace
}  // namespace corvant
