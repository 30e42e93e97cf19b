// The Read and FileHandle trace lines. The debug settings are read once per process, so the
// traced work runs in a fresh copy of this test program started with its own settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "files/data_file.h"

extern char** environ;

namespace corvant {
namespace {

constexpr const char* kChildVariable = "CORVANT_FILES_TRACE_CHILD";

// Runs only inside the copy started below: one read of nobody's held file, then a held one.
TEST(FileTraceInChild, ReadsAndOpens) {
  const char* path = std::getenv(kChildVariable);
  if (path == nullptr) GTEST_SKIP() << "runs inside FileTraceTest only";
  DataFile file;
  InitialiseFile(file);
  SetFilePath(file, path);
  SetRecordLength(file, 4);
  std::array<std::byte, 4> buffer{};
  ReadRec(file, 2, buffer);
  Open(file, FileAccess::Read, FileSharing::DenyWrite);
  ReadRec(file, 0x1A, buffer);
  Close(file);
}

class FileTraceTest : public test::FileFixture {};

TEST_F(FileTraceTest, OpensClosesAndReadsAreTraced) {
  const std::string data = WriteRecords("TRACED.DTA", 4, 30);
  const std::string trace = PathOf("trace.txt");
  Write("QNWODBC.INI", "[Debug]\nOutputTo=" + trace + "\nRead=Yes\nFileHandle=1\n");

  const std::string config = "CORVANT_CONFIG_DIR=" + dir_.string();
  const std::string child = std::string(kChildVariable) + "=" + data;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(config.c_str()));
  env.push_back(const_cast<char*>(child.c_str()));
  env.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    char filter[] = "--gtest_filter=FileTraceInChild.*";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter, nullptr};
    execve("/proc/self/exe", argv, env.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(trace, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\r\nReadRec: " + data + ", 2" + "\r\nOpen: " + data + "\r\nClose: " + data +
                            "\r\nOpen: " + data + "\r\nReadRec: " + data + ", 1a" + "\r\nClose: " + data);
}

}  // namespace
}  // namespace corvant
