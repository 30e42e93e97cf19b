// The Read and FileHandle trace lines, and through them the order of a group's opens and its
// roll-back. The debug settings are read once per process, so the traced work runs in a fresh
// copy of this test program started with its own settings file.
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
#include "files/file_group.h"

extern char** environ;

namespace corvant {
namespace {

constexpr const char* kChildVariable = "CORVANT_FILES_TRACE_CHILD";

// Runs only inside the copy started below: one read of nobody's held file, then a held one,
// then a group open whose fifth file (id 3) is missing.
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

  const std::string dir = std::string(path).substr(0, std::string(path).rfind('/') + 1);
  auto table = std::make_unique<FileTable>();
  std::vector<FileListEntry> list;
  for (std::int32_t id : {3, 1, 2, 18, 0}) {
    SetFilePath((*table)[id], dir + "F" + std::to_string(id));
    list.push_back({id, FileAccess::Read, FileSharing::DenyWrite});
  }
  OpenFileGroup(*table, list);
}

class FileTraceTest : public test::FileFixture {};

TEST_F(FileTraceTest, OpensClosesAndReadsAreTraced) {
  const std::string data = WriteRecords("TRACED.DTA", 4, 30);
  for (const char* name : {"F0", "F18", "F2", "F1"}) WriteRecords(name, 4, 1);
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
                            "\r\nOpen: " + data + "\r\nReadRec: " + data + ", 1a" + "\r\nClose: " + data +
                            // The group opens in the global order and rolls back in reverse.
                            "\r\nOpen: " + PathOf("F0") + "\r\nOpen: " + PathOf("F18") + "\r\nOpen: " +
                            PathOf("F2") + "\r\nOpen: " + PathOf("F1") + "\r\nClose: " + PathOf("F1") +
                            "\r\nClose: " + PathOf("F2") + "\r\nClose: " + PathOf("F18") + "\r\nClose: " +
                            PathOf("F0"));
}

}  // namespace
}  // namespace corvant
