// An environment, a connection and a statement allocated the way the exports allocate them,
// with the statement's files in a directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "driver/handle_calls.h"
#include "driver/handles.h"

namespace corvant::testing {

class DriverRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("corv_records_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(AllocEnv(&henv_), SQL_SUCCESS);
    ASSERT_EQ(AllocConnect(*static_cast<EnvRecord*>(henv_), &hdbc_), SQL_SUCCESS);
    dbc().connection.tempPath = dir_.string();
    SQLHSTMT h = nullptr;
    ASSERT_EQ(AllocStmt(dbc(), &h), SQL_SUCCESS);
    stmt_ = static_cast<StmtRecord*>(h);
  }
  void TearDown() override {
    // Only what SetUp got to: a failure there still runs TearDown.
    if (hdbc_ != nullptr) FreeConnect(dbc());
    if (henv_ != nullptr) FreeEnv(*static_cast<EnvRecord*>(henv_));
    std::filesystem::remove_all(dir_);
  }
  DbcRecord& dbc() { return *static_cast<DbcRecord*>(hdbc_); }
  StmtRecord& stmt() { return *stmt_; }

 private:
  std::filesystem::path dir_;
  SQLHENV henv_ = nullptr;
  SQLHDBC hdbc_ = nullptr;
  StmtRecord* stmt_ = nullptr;
};

}  // namespace corvant::testing
