// Handle records: allocation, the statement's four temporary files, SQLFreeStmt's options,
// and statements dropped with their connection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/handle_calls.h"
#include "driver/handles.h"
#include "driver/sql_error.h"

namespace corvant {
namespace {

namespace fs = std::filesystem;

class Handles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corv_handles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(AllocEnv(&henv_), SQL_SUCCESS);
    ASSERT_EQ(AllocConnect(*static_cast<EnvRecord*>(henv_), &hdbc_), SQL_SUCCESS);
    dbc().connection.tempPath = dir_.string();
  }
  void TearDown() override {
    if (hdbc_ != nullptr) FreeConnect(dbc());
    if (henv_ != nullptr) FreeEnv(*static_cast<EnvRecord*>(henv_));
    fs::remove_all(dir_);
  }
  DbcRecord& dbc() { return *static_cast<DbcRecord*>(hdbc_); }
  StmtRecord* NewStmt() {
    SQLHSTMT h = nullptr;
    EXPECT_EQ(AllocStmt(dbc(), &h), SQL_SUCCESS);
    return static_cast<StmtRecord*>(h);
  }
  std::size_t FilesInDir() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  static std::vector<int> Descriptors(const StmtRecord& s) {
    return {s.files.rowIndex.file.descriptor(), s.files.work[0].file.descriptor(), s.files.work[1].file.descriptor(),
            s.files.work[2].file.descriptor()};
  }

  fs::path dir_;
  SQLHENV henv_ = nullptr;
  SQLHDBC hdbc_ = nullptr;
};

TEST_F(Handles, StatementStartsWithTheInitialOptions) {
  StmtRecord* s = NewStmt();
  EXPECT_EQ(s->dbc, &dbc());
  EXPECT_EQ(s->pending, DiagCode::None);
  EXPECT_EQ(s->options.concurrency, 1u);
  EXPECT_EQ(s->options.rowsetSize, 1u);
  EXPECT_EQ(s->options.retrieveData, 1u);
  EXPECT_EQ(s->options.maxRows, 0u);
  EXPECT_EQ(s->rowStatus.capacity(), 1u);
}

// The four files have the unique name and its companions (the trace shows them), and on
// Linux no name on disk at all: they live on open descriptors that only the owner could have
// opened.
TEST_F(Handles, FourFilesWithTheUniqueNameAndItsCompanionsAndNothingOnDisk) {
  StmtRecord* s = NewStmt();
  const auto paths = s->files.Paths();
  const fs::path base(paths[0]);
  EXPECT_EQ(base.parent_path(), dir_);
  EXPECT_EQ(base.filename().string().substr(0, 3), "DNM");
  EXPECT_EQ(base.extension(), ".tmp");
  const char* exts[] = {".000", ".001", ".002"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(fs::path(paths[k + 1]), fs::path(base).replace_extension(exts[k]));
  }
  EXPECT_EQ(FilesInDir(), 0u);
  for (const int fd : Descriptors(*s)) {
    struct stat info{};
    ASSERT_EQ(fstat(fd, &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
  }
}

TEST_F(Handles, CloseKeepsTheFilesAndDropDeletesThem) {
  StmtRecord* s = NewStmt();
  const std::vector<int> fds = Descriptors(*s);
  s->rowCount = 7;
  s->currentRow = 3;
  s->files.work[1].rowCount = 9;
  EXPECT_EQ(FreeStmt(*s, SQL_CLOSE), SQL_SUCCESS);
  EXPECT_EQ(s->rowCount, 0u);
  EXPECT_EQ(s->currentRow, 0u);
  EXPECT_EQ(s->files.work[1].rowCount, 0u);
  for (const int fd : fds) EXPECT_NE(fcntl(fd, F_GETFD), -1) << fd;
  EXPECT_EQ(FreeStmt(*s, SQL_DROP), SQL_SUCCESS);
  for (const int fd : fds) EXPECT_EQ(fcntl(fd, F_GETFD), -1) << fd;
  EXPECT_EQ(dbc().StatementCount(), 0u);
}

// A process that dies while a statement's files hold rows (killed, or ended without dropping
// its statements) leaves nothing in the temporary directory.
TEST_F(Handles, AProcessKilledWithRowsInItsFilesLeavesNothing) {
  const pid_t child = fork();
  if (child == 0) {
    StmtRecord* s = NewStmt();
    for (const int fd : Descriptors(*s)) (void)!pwrite(fd, "a result row", 12, 1 << 20);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(FilesInDir(), 0u);
}

TEST_F(Handles, UnknownFreeStmtOptionIsOptionOutOfRange) {
  StmtRecord* s = NewStmt();
  // The valid options run from 0 (SQL_CLOSE) to 3 (SQL_RESET_PARAMS), so 4 is the first one past
  // them.
  EXPECT_EQ(FreeStmt(*s, 4), SQL_ERROR);
  SQLCHAR state[6] = {};
  SQLCHAR message[64] = {};
  SQLINTEGER native = -1;
  SQLSMALLINT length = -1;
  EXPECT_EQ(Error(nullptr, nullptr, s, state, &native, message, sizeof message, &length), SQL_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(state), "S1092");
  EXPECT_STREQ(reinterpret_cast<char*>(message), "Option out of range");
  EXPECT_EQ(native, 0);
  EXPECT_EQ(length, 19);
  // Reading an error removes it, so a second read finds nothing.
  EXPECT_EQ(Error(nullptr, nullptr, s, state, &native, message, sizeof message, &length), SQL_NO_DATA_FOUND);
}

TEST_F(Handles, UnbindAndResetParamsReleaseTheirLists) {
  StmtRecord* s = NewStmt();
  ASSERT_TRUE(s->boundColumns.EnsureCapacity(3));
  s->boundColumns.count = 3;
  ASSERT_TRUE(s->parameters.EnsureCapacity(2));
  s->parameters.count = 2;
  EXPECT_EQ(FreeStmt(*s, SQL_UNBIND), SQL_SUCCESS);
  EXPECT_EQ(s->boundColumns.capacity(), 0u);
  EXPECT_EQ(s->boundColumns.count, 0);
  // Unbinding columns must leave the parameters alone.
  EXPECT_EQ(s->parameters.count, 2);
  EXPECT_EQ(FreeStmt(*s, SQL_RESET_PARAMS), SQL_SUCCESS);
  EXPECT_EQ(s->parameters.capacity(), 0u);
  EXPECT_EQ(s->parameters.count, 0);
}

TEST_F(Handles, DisconnectAndFreeConnectDropLeftOverStatements) {
  std::vector<int> fds = Descriptors(*NewStmt());
  const std::vector<int> second = Descriptors(*NewStmt());
  fds.insert(fds.end(), second.begin(), second.end());
  EXPECT_EQ(dbc().StatementCount(), 2u);
  EXPECT_EQ(Disconnect(dbc()), SQL_SUCCESS);
  EXPECT_EQ(dbc().StatementCount(), 0u);
  for (const int fd : fds) EXPECT_EQ(fcntl(fd, F_GETFD), -1) << fd;
  fds = Descriptors(*NewStmt());
  FreeConnect(dbc());
  hdbc_ = nullptr;
  for (const int fd : fds) EXPECT_EQ(fcntl(fd, F_GETFD), -1) << fd;
}

TEST_F(Handles, TemporaryPathThatCannotHoldFilesIsCannotOpenResultFile) {
  dbc().connection.tempPath = (dir_ / "missing").string();
  // A non-null start value shows that AllocStmt clears the handle when it fails.
  SQLHSTMT h = reinterpret_cast<SQLHSTMT>(0x1);
  EXPECT_EQ(AllocStmt(dbc(), &h), SQL_ERROR);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(dbc().pending, DiagCode::CannotOpenResultFile);
  // The failed statement must not stay in the connection's list.
  EXPECT_EQ(dbc().StatementCount(), 0u);
}

TEST_F(Handles, EmptyTemporaryPathUsesTmpdir) {
  const fs::path tmp = dir_ / "tmpdir";
  fs::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  // The value is copied before setenv runs, since that may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  dbc().connection.tempPath.clear();
  StmtRecord* s = NewStmt();
  EXPECT_EQ(fs::path(s->files.Paths()[0]).parent_path(), tmp);
  // A variable that was not set before is removed again, not left as an empty string.
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  FreeStmt(*s, SQL_DROP);
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Handles, NullOutputPointersPostNullPointer) {
  // With no environment there is no record to hold a diagnostic, so only the return code can be
  // checked; the calls below post theirs on the parent record.
  EXPECT_EQ(AllocEnv(nullptr), SQL_ERROR);
  EXPECT_EQ(AllocConnect(*static_cast<EnvRecord*>(henv_), nullptr), SQL_ERROR);
  EXPECT_EQ(static_cast<EnvRecord*>(henv_)->pending, DiagCode::NullPointer);
  EXPECT_EQ(AllocStmt(dbc(), nullptr), SQL_ERROR);
  EXPECT_EQ(dbc().pending, DiagCode::NullPointer);
}

}  // namespace
}  // namespace corvant
