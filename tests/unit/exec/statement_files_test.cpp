// The files an execution opens: a missing optional file makes its table empty, a missing
// required file fails the query, a report table without a report file has no rows, and
// nothing stays open after the execution.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

TEST_F(ExecTest, MissingOptionalFileGivesAnEmptyTable) {
  Open();
  EXPECT_EQ(Run("SELECT COUNT(*) FROM AUDIT_HISTORY_HEADER"), (Rows{{"0"}}));
  EXPECT_EQ(Run("SELECT * FROM AUDIT_HISTORY_HEADER"), Rows{});
}

TEST_F(ExecTest, MissingRequiredFileFailsTheQuery) {
  company.Omit(8);  // SALES.DTA
  Open();
  EXPECT_EQ(Failure("SELECT NAME FROM SALES_LEDGER"), DiagCode::CannotOpenDataFile);
}

TEST_F(ExecTest, ReportTableWithoutAReportFileHasNoRows) {
  Open();
  EXPECT_EQ(Run("SELECT COUNT(*) FROM REMITTANCE"), (Rows{{"0"}}));
}

TEST_F(ExecTest, FilesAreReleasedAfterEachExecution) {
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1");
  Open();
  Query& q = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY ACCOUNT_REF");
  ExecuteStatement(*q.ex);
  EXPECT_FALSE(q.ex->filesOpen);
  for (std::size_t id = 0; id < kFileTableSize; ++id) EXPECT_EQ(connection.files[id].open_count(), 0) << id;
  // The rows are still there to fetch (fetching reopens nothing).
  EXPECT_EQ(q.Fetch(), (Rows{{"A1"}}));
}

}  // namespace
}  // namespace corvant::exec_test
