// The call frame: the pending code is cleared at entry, escaping exceptions become the
// handle's diagnostic, and SQLPrepare's work reports an unexpected one as "Internal Exception".
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "driver/call_frame.h"

namespace corvant {
namespace {

// Builds a chain of environment, connection and statement records for the frames to work on.
class CallFrame : public ::testing::Test {
 protected:
  // Each record takes a pointer to the one before it. Members are constructed in the order they
  // are declared, so env_, dbc_ and stmt_ must stay in that order.
  CallFrame() : dbc_(&env_), stmt_(&dbc_, StatementFiles{}) {}
  EnvRecord env_;
  DbcRecord dbc_;
  StmtRecord stmt_;
  const Entry entry_{"SQLTest", TraceCategory::None};
};

TEST_F(CallFrame, ClearsThePendingCodeButNotTheRepeatCount) {
  stmt_.Post(DiagCode::DataTruncated);
  stmt_.repeatCount = 2;
  // The work posts nothing, so an empty pending code afterwards can only come from the frame.
  EXPECT_EQ(StmtCall(&stmt_, entry_, [](StmtRecord&) { return SQLRETURN(SQL_SUCCESS); }), SQL_SUCCESS);
  EXPECT_EQ(stmt_.pending, DiagCode::None);
  EXPECT_EQ(stmt_.repeatCount, 2);
}

// SQLCancel may run beside an execution on another thread: its frame leaves the code alone.
TEST_F(CallFrame, CancelFrameDoesNotClearThePendingCode) {
  stmt_.Post(DiagCode::DataTruncated);
  // The work is the same as for StmtCall above; only the frame differs, and with it the fate of
  // the earlier code.
  EXPECT_EQ(CancelCall(&stmt_, entry_, [](StmtRecord&) { return SQLRETURN(SQL_SUCCESS); }), SQL_SUCCESS);
  EXPECT_EQ(stmt_.pending, DiagCode::DataTruncated);
}

// The option setters leave an earlier diagnostic readable, on both handle kinds.
TEST_F(CallFrame, OptionSetterFramesKeepThePendingCode) {
  // The third field, true, is what makes a frame keep the pending code. entry_ leaves it out and
  // so gets the clearing behaviour.
  const Entry setter{"SQLSetStmtOption", TraceCategory::None, true};
  stmt_.Post(DiagCode::OptionOutOfRange);
  dbc_.Post(DiagCode::OptionOutOfRange);
  EXPECT_EQ(StmtCall(&stmt_, setter, [](StmtRecord&) { return SQLRETURN(SQL_SUCCESS); }), SQL_SUCCESS);
  EXPECT_EQ(DbcCall(&dbc_, setter, [](DbcRecord&) { return SQLRETURN(SQL_SUCCESS); }), SQL_SUCCESS);
  EXPECT_EQ(stmt_.pending, DiagCode::OptionOutOfRange);
  EXPECT_EQ(dbc_.pending, DiagCode::OptionOutOfRange);
}

TEST_F(CallFrame, ExceptionsBecomeDiagnostics) {
  struct Case {
    void (*raise)();
    DiagCode ordinary;
    DiagCode prepare;
  };
  // A code raised by Fail and a failed allocation are reported alike everywhere. Other exceptions,
  // even a thrown int, become GeneralError in the ordinary frames and InternalException in
  // PrepareCall.
  const Case cases[] = {
      {[] { Fail(DiagCode::TableNotFound); }, DiagCode::TableNotFound, DiagCode::TableNotFound},
      {[] { throw std::bad_alloc(); }, DiagCode::OutOfMemory, DiagCode::OutOfMemory},
      {[] { throw std::logic_error("x"); }, DiagCode::GeneralError, DiagCode::InternalException},
      {[] { throw 42; }, DiagCode::GeneralError, DiagCode::InternalException},
  };
  for (const Case& c : cases) {
    // The parameter is auto& so that one lambda serves statement, connection and environment
    // records. The return type is spelled out because the frames expect an SQLRETURN.
    auto work = [&](auto&) -> SQLRETURN {
      c.raise();
      return SQL_SUCCESS;
    };
    EXPECT_EQ(StmtCall(&stmt_, entry_, work), SQL_ERROR);
    EXPECT_EQ(stmt_.pending, c.ordinary);
    // Runs on the same statement as the call before, so the code checked next must have replaced
    // the earlier one.
    EXPECT_EQ(PrepareCall(&stmt_, entry_, work), SQL_ERROR);
    EXPECT_EQ(stmt_.pending, c.prepare);
    EXPECT_EQ(DbcCall(&dbc_, entry_, work), SQL_ERROR);
    EXPECT_EQ(dbc_.pending, c.ordinary);
    EXPECT_EQ(EnvCall(&env_, entry_, work), SQL_ERROR);
    EXPECT_EQ(env_.pending, c.ordinary);
  }
}

TEST_F(CallFrame, NullHandleIsRefusedWithoutACrash) {
  bool ran = false;
  // The null handle is caught before the work runs, as there would be no record to pass to it or
  // to hold a diagnostic.
  EXPECT_EQ(StmtCall(nullptr, entry_, [&](StmtRecord&) { ran = true; return SQLRETURN(SQL_SUCCESS); }), SQL_INVALID_HANDLE);
  EXPECT_FALSE(ran);
  // GuardedCall takes no handle, so the exception has nowhere to leave a code and shows only as
  // SQL_ERROR.
  EXPECT_EQ(GuardedCall(entry_, []() -> SQLRETURN { throw std::runtime_error("x"); }), SQL_ERROR);
}

}  // namespace
}  // namespace corvant
