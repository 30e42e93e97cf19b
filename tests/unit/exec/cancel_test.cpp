// Cancelling an execution: from another thread during a long scan, from the progress
// callback by filling the block with 0xFF, from the callback itself through the cancel call,
// by the query timeout, and on a statement that is not executing.
#include <atomic>
#include <thread>

#include "exec/cancel.h"
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class CancelTest : public ExecTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 300; ++i) company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A" + std::to_string(i));
    Open();
  }
  // Three hundred cubed combinations: far longer than any cancel takes to be seen.
  static constexpr const char* kLongScan =
      "SELECT COUNT(*) FROM SALES_LEDGER A, SALES_LEDGER B, SALES_LEDGER C WHERE A.BALANCE = B.BALANCE";

  DiagCode ExecuteInScope(Query& q) {
    ExecutingScope scope(cancel);
    try {
      ExecuteStatement(*q.ex);
    } catch (const DriverError& e) {
      return e.code();
    }
    return DiagCode::None;
  }
};

TEST_F(CancelTest, SecondThreadEndsALongScanWithHY008) {
  Query& q = Prepare(kLongScan);
  CancelOutcome outcome = CancelOutcome::NotExecuting;
  std::thread canceller([&] {
    // Cancel once the scan is under way.
    while (counters[progress::kFirstTableRead].load() == 0) std::this_thread::yield();
    outcome = RequestCancel(cancel, {});
  });
  const DiagCode code = ExecuteInScope(q);
  canceller.join();
  EXPECT_EQ(code, DiagCode::SQLCancelWasCalledForThisStatement);
  EXPECT_EQ(outcome, CancelOutcome::Cancelled);
  EXPECT_EQ(cancel.executing.load(), 0);
  EXPECT_EQ(cancel.status.load(), kCancelAcknowledged);
  EXPECT_FALSE(q.ex->filesOpen);
  // The statement runs again afterwards.
  Query& again = Prepare("SELECT COUNT(*) FROM SALES_LEDGER");
  EXPECT_EQ(ExecuteInScope(again), DiagCode::None);
  EXPECT_EQ(again.Fetch(), (Rows{{"300"}}));
}

TEST_F(CancelTest, QueryTimeoutEndsALongScanWithHYT00AndAQuickOneNotAtAll) {
  // Three hundred to the fourth: hours, had the timeout not ended it.
  Query& q = Prepare("SELECT COUNT(*) FROM SALES_LEDGER A, SALES_LEDGER B, SALES_LEDGER C, SALES_LEDGER D");
  {
    QueryTimer timer(cancel, 1);
    EXPECT_EQ(ExecuteInScope(q), DiagCode::TimeoutExpired);
  }
  EXPECT_EQ(cancel.status.load(), kCancelAcknowledged);
  // A timer whose execution ends first is woken and gone at once, and cancels nothing.
  Query& quick = Prepare("SELECT COUNT(*) FROM SALES_LEDGER");
  {
    QueryTimer timer(cancel, 3600);
    EXPECT_EQ(ExecuteInScope(quick), DiagCode::None);
  }
  EXPECT_EQ(cancel.status.load(), kCancelNone);
  EXPECT_EQ(quick.Fetch(), (Rows{{"300"}}));
}

TEST_F(CancelTest, CallbackFillingTheBlockWithFFCancels) {
  Query& q = Prepare(kLongScan);
  q.ex->signals.callback = [this] {
    for (auto& v : counters) v.store(0xFFFFFFFF);
  };
  EXPECT_EQ(ExecuteInScope(q), DiagCode::SQLCancelWasCalledForThisStatement);
}

TEST_F(CancelTest, CallbackCancelsDuringTheSort) {
  Query& q = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY ACCOUNT_REF DESC");
  q.ex->signals.callback = [this] {
    if (counters[progress::kOrderRows].load() != 0) {
      for (auto& v : counters) v.store(0xFFFFFFFF);
    }
  };
  EXPECT_EQ(ExecuteInScope(q), DiagCode::SQLCancelWasCalledForThisStatement);
}

TEST_F(CancelTest, CancelFromTheCallbackDoesNotWaitForItself) {
  Query& q = Prepare(kLongScan);
  CancelOutcome outcome = CancelOutcome::NotExecuting;
  q.ex->signals.callback = [&] { outcome = RequestCancel(cancel, {}); };
  EXPECT_EQ(ExecuteInScope(q), DiagCode::SQLCancelWasCalledForThisStatement);
  EXPECT_EQ(outcome, CancelOutcome::InCallback);
}

TEST_F(CancelTest, CancelOnAnIdleStatementJustAllowsTheClose) {
  EXPECT_EQ(RequestCancel(cancel, {}), CancelOutcome::NotExecuting);
  EXPECT_EQ(cancel.status.load(), kCancelNone);
}

TEST_F(CancelTest, ProgressBlockCountsTheFirstTable) {
  Query& q = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER ORDER BY ACCOUNT_REF");
  int calls = 0;
  q.ex->signals.callback = [&] { ++calls; };
  EXPECT_EQ(ExecuteInScope(q), DiagCode::None);
  EXPECT_EQ(counters[progress::kFirstTableRecords].load(), 300u);
  EXPECT_EQ(counters[progress::kFirstTableRead].load(), 300u);
  EXPECT_EQ(counters[progress::kOrderRows].load(), 300u);
  EXPECT_EQ(counters[progress::kOrderSteps].load(), 0xFFFFFFFFu);
  EXPECT_GE(calls, 300);
}

}  // namespace
}  // namespace corvant::exec_test
