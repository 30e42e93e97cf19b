// A company written with the company writer, a connection to it, and queries prepared and
// executed through the engine with their rows rendered as texts ("NULL" for a NULL).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/file_table_setup.h"
#include "diag/error.h"
#include "exec/evaluate_value.h"
#include "exec/execute.h"
#include "hand_company.h"
#include "sql/prepare.h"

namespace corvant::exec_test {

using Rows = std::vector<std::vector<std::string>>;

// The NULL test comes first so that the data of a NULL is not read. TINYINT is shown unsigned, a
// date as "day" and its number so that it cannot pass for an integer, and a DOUBLE with ten
// significant digits, which turns 0.1 + 0.2 into "0.3".
inline std::string Render(const ResultValue& v) {
  if (v.IsNull()) return "NULL";
  char text[64];
  switch (v.sqlType) {
    case kSqlInteger: return std::to_string(LoadAs<std::int32_t>(v.data));
    case kSqlSmallInt: return std::to_string(LoadAs<std::int16_t>(v.data));
    case kSqlTinyInt: return std::to_string(LoadAs<std::uint8_t>(v.data));
    case kSqlDate: return "day " + std::to_string(LoadAs<std::uint16_t>(v.data));
    case kSqlDouble:
      std::snprintf(text, sizeof text, "%.10g", LoadAs<double>(v.data));
      return text;
    default: return std::string(v.Bytes());
  }
}

// One prepared and executable statement, with its four temporary files.
struct Query {
  PreparedStatement stmt;
  std::array<platform::TempFile, 4> files;
  std::unique_ptr<StatementExecution> ex;

  // Stops at the first position that cannot be read, so a short result can mean a failed read as
  // well as few rows. Hidden columns are left out.
  Rows Fetch() {
    Rows rows;
    const std::uint32_t n = ResultRowCount(*ex);
    for (std::uint32_t p = 0; p < n; ++p) {
      if (!ReadResultPosition(*ex, p)) break;
      std::vector<std::string> row;
      for (std::size_t c = 0; c < stmt.visibleColumns; ++c) row.push_back(Render(ResultColumnValue(*ex, c)));
      rows.push_back(std::move(row));
    }
    return rows;
  }
};

class ExecTest : public ::testing::Test {
 protected:
  ExecTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep tests that run at the same time apart. Leftovers under
    // the same name are removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("corv_exec_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "tmp");
  }
  ~ExecTest() override {
    // The queries go before their directory; as members they would otherwise outlive this body and
    // the files. The error code overload keeps a failed removal from throwing out of the
    // destructor.
    queries_.clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path CompanyDir() const { return dir_ / "co"; }

  // Writes the company and connects to it.
  void Open() {
    // Records must be appended before this point, since this is where the company is written to
    // disk.
    company.Write(CompanyDir());
    connection.dataPath = CompanyDir().string() + "/";
    // A failed ASSERT returns only from Open. When Open is called from SetUp, GoogleTest then
    // skips the test body; elsewhere the caller carries on.
    ASSERT_TRUE(BuildFileTable(connection.files, connection.dataPath));
    ASSERT_TRUE(LoadCatalog(connection.tables));
    // Needs the file table built above, as it reads record 1 of file 0 straight into the
    // connection.
    ReadRec(connection.files[0], 1, std::as_writable_bytes(std::span(connection.companyRecord)));
  }

  ExecuteEnvironment Environment() {
    ExecuteEnvironment env;
    env.connection = &connection;
    env.company = &companyData;
    env.today = 20000;
    env.memoryBound = memoryBound;
    return env;
  }

  // Prepares the statement; `plan` may then set the plan fields as the planner would.
  Query& Prepare(const std::string& sql, StatementOptions options = {},
                 const std::function<void(PreparedStatement&)>& plan = {}) {
    BindContext ctx;
    ctx.tables = connection.tables;
    // The hand-written company has empty index files: its tables are read in record order.
    ctx.useIndex = false;
    auto q = std::make_unique<Query>();
    q->stmt = corvant::Prepare(sql, ctx, options);
    if (plan) plan(q->stmt);
    const std::string base = (dir_ / "tmp" / ("DNM" + std::to_string(queries_.size()))).string();
    const char* extensions[] = {".TMP", ".000", ".001", ".002"};
    for (std::size_t k = 0; k < q->files.size(); ++k) q->files[k] = *platform::TempFile::Create(base + extensions[k]);
    const ResultFiles files{&q->files[0], &q->files[1], &q->files[2], &q->files[3]};
    q->ex = std::make_unique<StatementExecution>(q->stmt, Environment(), files, cancel, counters);
    queries_.push_back(std::move(q));
    return *queries_.back();
  }

  Rows Run(const std::string& sql, StatementOptions options = {},
           const std::function<void(PreparedStatement&)>& plan = {}) {
    Query& q = Prepare(sql, options, plan);
    ExecuteStatement(*q.ex);
    return q.Fetch();
  }

  // A query's rows with what its scan counted: the records selected and read, and the progress
  // block's records of the first table and records read from it. With `perRecord` a progress
  // callback is set, which has the scan go through ScanSourceTable for every record.
  struct ScanOutcome {
    Rows rows;
    std::uint32_t selected = 0;
    std::uint32_t read = 0;
    std::uint32_t progressTotal = 0;
    std::uint32_t progressRead = 0;
    bool operator==(const ScanOutcome&) const = default;
  };
  ScanOutcome RunCounted(const std::string& sql, bool perRecord = false) {
    Query& q = Prepare(sql);
    if (perRecord) q.ex->signals.callback = [] {};
    ExecuteStatement(*q.ex);
    return {q.Fetch(), q.ex->recordsSelected, q.ex->tables[0].recordsRead,
            counters[progress::kFirstTableRecords].load(), counters[progress::kFirstTableRead].load()};
  }

  // The code a failing query posts.
  DiagCode Failure(const std::string& sql) {
    // Catches errors from preparing, executing and fetching alike. Only DriverError is caught;
    // another exception fails the test.
    try {
      Run(sql);
    } catch (const DriverError& e) {
      return e.code();
    }
    return DiagCode::None;
  }

  HandCompany company;
  std::size_t memoryBound = kDefaultResultMemoryBytes;  // of the queries prepared from now on
  Connection connection;
  CompanyData companyData;
  CancelState cancel;
  ProgressCounters counters{};

 private:
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<Query>> queries_;
};

}  // namespace corvant::exec_test
