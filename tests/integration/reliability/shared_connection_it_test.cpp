// Eight threads sharing one connection, as ODBC allows an application to: each thread
// allocates statements of its own on the one connection, runs scans, joins and sorts on them
// and drops them, all at once. The Driver Manager is told not to serialise anything
// (Threading=0), so what keeps the calls apart is the driver's own guard. Every result must
// be what the same statement gives on one thread; built with ThreadSanitizer
// (docs/reliability.md) the run also proves that no call races another.
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "company_writer/synthetic_company.h"
#include "integration/odbc_env.h"
#include "integration/reliability/odbc_calls.h"

namespace corvant::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 6;

const char* const kStatements[] = {
    "SELECT * FROM AUDIT_HEADER",
    "SELECT * FROM AUDIT_SPLIT",
    "SELECT SPLIT_NUMBER, DETAILS FROM AUDIT_SPLIT ORDER BY DETAILS DESC, SPLIT_NUMBER",
    "SELECT S.SPLIT_NUMBER, H.INV_REF FROM AUDIT_HEADER H, AUDIT_SPLIT S WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
};
constexpr std::size_t kStatementCount = std::size(kStatements);

// What a statement gave: its rows and the sum of its first column, or the SQLSTATE it failed with.
struct Outcome {
  std::uint64_t rows = 0;
  std::int64_t firstColumnSum = 0;
  std::string failure;
  bool operator==(const Outcome&) const = default;
};

std::string StateOf(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
  const std::string state = Diagnostic(env, dbc, stmt);
  return state.empty() ? "?" : state;
}

// Allocates a statement on the connection, runs the text, fetches every row and drops it.
Outcome RunStatement(SQLHENV env, SQLHDBC dbc, const char* sql) {
  Outcome out;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (SQLAllocStmt(dbc, &stmt) != SQL_SUCCESS) {
    out.failure = "SQLAllocStmt: " + StateOf(env, dbc, SQL_NULL_HSTMT);
    return out;
  }
  if (SQLExecDirect(stmt, Text(sql), SQL_NTS) != SQL_SUCCESS) {
    out.failure = "SQLExecDirect: " + StateOf(env, dbc, stmt);
  } else {
    SQLINTEGER first = 0;
    SQLLEN indicator = 0;
    SQLBindCol(stmt, 1, SQL_C_SLONG, &first, 0, &indicator);
    SQLRETURN rc;
    while ((rc = SQLFetch(stmt)) == SQL_SUCCESS) {
      ++out.rows;
      if (indicator != SQL_NULL_DATA) out.firstColumnSum += first;
    }
    if (rc != SQL_NO_DATA_FOUND) out.failure = "SQLFetch: " + StateOf(env, dbc, stmt);
  }
  SQLFreeStmt(stmt, SQL_DROP);
  return out;
}

class SharedConnection : public ::testing::Test {
 protected:
  SharedConnection() {
    std::filesystem::create_directories(dir_ / "config");
    setenv("CORVANT_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    WriteSyntheticCompany(company_, {.splits = 4000, .seed = 3}, {.force = true});
    odbc_ = std::make_unique<OdbcEnvironment>(dir_ / "odbc", CORVANT_DRIVER_PATH,
                                              std::vector<OdbcDataSource>{{"Shared", {{"DataPathname", company_.string()}}}},
                                              std::vector<std::pair<std::string, std::string>>{{"Threading", "0"}});
  }
  ~SharedConnection() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_ =
      std::filesystem::path(CORVANT_IT_DIR) / ("shared-" + std::to_string(getpid()));
  std::filesystem::path company_ = dir_ / "company";
  std::unique_ptr<OdbcEnvironment> odbc_;
};

TEST_F(SharedConnection, EightThreadsEachWithStatementsOfTheirOwn) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  ASSERT_EQ(SQLAllocEnv(&env), SQL_SUCCESS);
  ASSERT_EQ(SQLAllocConnect(env, &dbc), SQL_SUCCESS);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, Text("Shared"), SQL_NTS, Text("MANAGER"), SQL_NTS, Text(""), SQL_NTS)))
      << StateOf(env, dbc, SQL_NULL_HSTMT);

  std::vector<Outcome> expected;
  for (const char* sql : kStatements) {
    expected.push_back(RunStatement(env, dbc, sql));
    ASSERT_EQ(expected.back().failure, "") << sql;
    ASSERT_GT(expected.back().rows, 1000u) << sql;
  }

  std::vector<std::vector<Outcome>> seen(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();  // start together
      for (int round = 0; round < kRounds; ++round) {
        seen[t].push_back(RunStatement(env, dbc, kStatements[static_cast<std::size_t>(t + round) % kStatementCount]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      const std::size_t which = static_cast<std::size_t>(t + round) % kStatementCount;
      const Outcome& got = seen[t][static_cast<std::size_t>(round)];
      EXPECT_EQ(got.failure, "") << "thread " << t << ": " << kStatements[which];
      EXPECT_TRUE(got == expected[which]) << "thread " << t << ", " << kStatements[which] << ": " << got.rows
                                          << " rows, sum " << got.firstColumnSum << " instead of "
                                          << expected[which].rows << ", " << expected[which].firstColumnSum;
    }
  }
  EXPECT_EQ(SQLDisconnect(dbc), SQL_SUCCESS);
  SQLFreeConnect(dbc);
  SQLFreeEnv(env);
}

// SQLCancel from a third thread stops an execution that holds the connection's turn while
// another thread waits for it; the waiting call then runs.
TEST_F(SharedConnection, CancelStopsTheCallThatHoldsTheTurn) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  ASSERT_EQ(SQLAllocEnv(&env), SQL_SUCCESS);
  ASSERT_EQ(SQLAllocConnect(env, &dbc), SQL_SUCCESS);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, Text("Shared"), SQL_NTS, Text("MANAGER"), SQL_NTS, Text(""), SQL_NTS)));
  SQLHSTMT longOne = SQL_NULL_HSTMT;
  ASSERT_EQ(SQLAllocStmt(dbc, &longOne), SQL_SUCCESS);
  SQLULEN block = 0;  // the progress block (driver statement option 3155): its second value counts records read
  ASSERT_EQ(SQLGetStmtOption(longOne, 3155, &block), SQL_SUCCESS);
  const auto recordsRead = [&] {
    return __atomic_load_n(reinterpret_cast<const std::uint32_t*>(block) + 1, __ATOMIC_ACQUIRE);
  };

  // Far longer than the test: every split against every split and every header.
  std::thread executing([&] {
    const SQLRETURN rc = SQLExecDirect(
        longOne, Text("SELECT COUNT(*) FROM AUDIT_SPLIT S, AUDIT_SPLIT T, AUDIT_HEADER H WHERE S.DETAILS < T.DETAILS"),
        SQL_NTS);
    EXPECT_EQ(rc, SQL_ERROR);
    EXPECT_EQ(StateOf(env, dbc, longOne).substr(0, 5), "S1008");
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (recordsRead() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(recordsRead(), 0u);
  std::atomic<bool> waitingDone{false};
  Outcome waited;
  std::thread waiting([&] {
    waited = RunStatement(env, dbc, kStatements[0]);
    waitingDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(SQLCancel(longOne), SQL_SUCCESS);
  executing.join();
  waiting.join();
  EXPECT_TRUE(waitingDone);
  EXPECT_EQ(waited.failure, "");
  EXPECT_GT(waited.rows, 1000u);
  SQLFreeStmt(longOne, SQL_DROP);
  EXPECT_EQ(SQLDisconnect(dbc), SQL_SUCCESS);
  SQLFreeConnect(dbc);
  SQLFreeEnv(env);
}

}  // namespace
}  // namespace corvant::testing
