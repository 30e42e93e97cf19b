// The files an execution opens: a missing optional file makes its table empty (a missing
// optional index file only its order), a missing required file fails the query, a report table without a report file has no rows, and
// nothing stays open after the execution.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

TEST_F(ExecTest, MissingOptionalFileGivesAnEmptyTable) {
  Open();
  EXPECT_EQ(Run("SELECT COUNT(*) FROM AUDIT_HISTORY_HEADER"), (Rows{{"0"}}));
  EXPECT_EQ(Run("SELECT * FROM AUDIT_HISTORY_HEADER"), Rows{});
}

// A table planned through its own index whose optional index file is missing is read in
// record order: every row is there, and a TOP that the plan let stop early on the index's
// order still returns the first rows of the sort.
TEST_F(ExecTest, MissingOptionalIndexFileIsReadInRecordOrder) {
  for (int tran : {7, 3, 5}) company.Append("AUDIT_HISTORY_SPLIT").Number("TRAN_NUMBER", tran);
  Open();
  const auto throughIndex = [](PreparedStatement& s) { s.tables[0].scanIndex = 133; };
  EXPECT_EQ(Run("SELECT TRAN_NUMBER FROM AUDIT_HISTORY_SPLIT", {}, throughIndex), (Rows{{"7"}, {"3"}, {"5"}}));
  const auto stopAfterOne = [](PreparedStatement& s) {
    s.tables[0].scanIndex = 133;
    s.scanLimit = 1;
  };
  EXPECT_EQ(Run("SELECT TOP 1 TRAN_NUMBER FROM AUDIT_HISTORY_SPLIT ORDER BY TRAN_NUMBER", {}, stopAfterOne),
            (Rows{{"3"}}));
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
