// Large results through the unixODBC Driver Manager, over a synthetic company of 300,000
// splits: a sort and a grouping with 1 MB of result memory (merged from the statement's
// temporary files) give the rows the default memory gives, equal keys in scan order; and
// SQLCancel from a second thread while SQLExecDirect scans a long join and while it sorts.
// A cancelled execution must end with HY008 (S1008 to an ODBC 2 application) soon after
// the cancel; a wait that is bounded (never a timing assertion) turns a hang into a failure.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "company_writer/synthetic_company.h"
#include "integration/query/query_session.h"

namespace corvant::testing {
namespace {

using namespace std::chrono_literals;

constexpr SQLUSMALLINT kProgressBlockAddress = 3155;  // driver statement option
// Positions in the progress block.
constexpr int kFirstTableRead = 1;
constexpr int kOrderRows = 4;
constexpr int kOrderSteps = 5;
constexpr std::uint32_t kSortFinished = 0xFFFFFFFF;

class SyntheticWorld {
 public:
  static SyntheticWorld& Get() {
    static SyntheticWorld world;
    return world;
  }
  const std::filesystem::path& company() const { return company_; }
  const OdbcEnvironment& odbc() const { return *odbc_; }

 private:
  SyntheticWorld() {
    std::filesystem::create_directories(dir_ / "config");
    setenv("CORVANT_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    odbc_ = std::make_unique<OdbcEnvironment>(
        dir_ / "odbc", CORVANT_DRIVER_PATH,
        std::vector<OdbcDataSource>{{"Large", {{"DataPathname", company_.string()}}},
                                    {"LargeOnDisk", {{"DataPathname", company_.string()}, {"ResultMemoryMB", "1"}}}});
    WriteSyntheticCompany(company_, {.splits = 300000, .seed = 1, .bufferBytes = 0}, {.force = true});
  }
  ~SyntheticWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_ = std::filesystem::path(CORVANT_IT_DIR) / ("large-" + std::to_string(getpid()));
  std::filesystem::path company_ = dir_ / "company";
  std::unique_ptr<OdbcEnvironment> odbc_;
};

// Sorted and grouped results of 300,000 rows: the same from memory and through the files.
TEST(QueryItLarge, ResultsThroughTheTemporaryFilesEqualThoseInMemory) {
  SyntheticWorld::Get();
  QuerySession inMemory("DSN=Large;UID=MANAGER;PWD=");
  QuerySession onDisk("DSN=LargeOnDisk;UID=MANAGER;PWD=");
  // SPLIT_NUMBER is the record number: within equal keys it must rise (scan order).
  const std::string sorted =
      "SELECT DETAILS, DATE, NOMINAL_CODE, SPLIT_NUMBER FROM AUDIT_SPLIT ORDER BY DETAILS DESC, DATE, NOMINAL_CODE";
  const std::vector<TextRow> rows = inMemory.Rows(sorted);
  ASSERT_EQ(rows.size(), 300000u);
  EXPECT_TRUE(rows == onDisk.Rows(sorted)) << "the sort through the files differs";
  std::size_t outOfOrder = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const TextRow& a = rows[i - 1];
    const TextRow& b = rows[i];
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && std::stoul(*a[3]) > std::stoul(*b[3])) ++outOfOrder;
  }
  EXPECT_EQ(outOfOrder, 0u) << "rows with equal keys left their scan order";

  const std::string grouped =
      "SELECT NOMINAL_CODE, DATE, COUNT(*), SUM(AMOUNT_PAID), MAX(DETAILS) FROM AUDIT_SPLIT GROUP BY NOMINAL_CODE, "
      "DATE";
  const std::vector<TextRow> groups = inMemory.Rows(grouped);
  EXPECT_GT(groups.size(), 1000u);
  EXPECT_TRUE(groups == onDisk.Rows(grouped)) << "the grouping through the files differs";
}

struct CancelCase {
  const char* phase;
  const char* sql;
  int watched;  // the progress value that shows the phase has begun
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.phase; }

class QueryItCancel : public ::testing::TestWithParam<CancelCase> {
 protected:
  QueryItCancel() : session_(SyntheticWorld::Get().odbc(), SyntheticWorld::Get().company()) {}

  std::uint32_t Progress(int position) const {
    return __atomic_load_n(reinterpret_cast<const std::uint32_t*>(block_) + position, __ATOMIC_ACQUIRE);
  }

  QuerySession session_;
  SQLULEN block_ = 0;
};

// 300,000 splits times 750 customers for the scan (no index can serve the condition);
// 300,000 splits times 14 periods to sort.
INSTANTIATE_TEST_SUITE_P(LongStatements, QueryItCancel,
                         ::testing::Values(CancelCase{"scan",
                                                      "SELECT COUNT(*) FROM AUDIT_SPLIT S, SALES_LEDGER C "
                                                      "WHERE S.DETAILS = C.NAME",
                                                      kFirstTableRead},
                                           CancelCase{"sort",
                                                      "SELECT S.DATE, P.PERIOD FROM AUDIT_SPLIT S, PERIOD P "
                                                      "ORDER BY S.DETAILS, P.PERIOD DESC, S.DATE",
                                                      kOrderRows}),
                         [](const ::testing::TestParamInfo<CancelCase>& param) {
                           return std::string(param.param.phase);
                         });

TEST_P(QueryItCancel, EndsTheExecutionWithHY008) {
  const SQLHSTMT stmt = session_.stmt();
  ASSERT_EQ(SQLGetStmtOption(stmt, kProgressBlockAddress, &block_), SQL_SUCCESS);
  ASSERT_NE(block_, 0u);

  std::future<SQLRETURN> execution =
      std::async(std::launch::async, [this] { return session_.ExecDirect(GetParam().sql); });
  // Wait until the phase has begun (the statement takes far longer than this to finish).
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (Progress(GetParam().watched) == 0 && execution.wait_for(1ms) == std::future_status::timeout &&
         std::chrono::steady_clock::now() < deadline) {
  }
  ASSERT_EQ(execution.wait_for(0s), std::future_status::timeout) << "finished before the " << GetParam().phase;
  ASSERT_NE(Progress(GetParam().watched), 0u) << "the " << GetParam().phase << " never began";

  EXPECT_EQ(SQLCancel(stmt), SQL_SUCCESS);
  if (execution.wait_for(60s) != std::future_status::ready) {
    // The executing thread cannot be joined: leave the process rather than hang the run.
    std::fprintf(stderr, "SQLExecDirect did not end after SQLCancel during the %s\n", GetParam().phase);
    std::_Exit(1);
  }
  EXPECT_EQ(execution.get(), SQL_ERROR);
  // The Driver Manager shows HY008 to an ODBC 2 application as S1008.
  const auto diagnostics = session_.Diagnostics();
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].first, "S1008");
  EXPECT_NE(diagnostics[0].second.find("SQLCancel was called for this statement"), std::string::npos)
      << diagnostics[0].second;
  if (GetParam().watched == kOrderRows) {
    EXPECT_NE(Progress(kOrderSteps), kSortFinished) << "the cancel arrived after the sort";
  }

  // The statement is usable again.
  EXPECT_EQ(session_.Rows("SELECT COUNT(*) FROM SALES_LEDGER"), Expect({{"750"}}));
}

}  // namespace
}  // namespace corvant::testing
