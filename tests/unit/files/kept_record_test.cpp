// Record 1 kept between executions: served while the file is unchanged, read again after any
// change another program makes (in place, with its modification time put back, replaced by
// another file, removed, cut short).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "file_fixture.h"
#include "files/kept_record.h"

namespace corvant {
namespace {

using test::AsText;

class KeptRecordTest : public test::FileFixture {};

void WriteAt(const std::string& path, const char* bytes, std::size_t size, off_t offset) {
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes, size, offset), static_cast<ssize_t>(size));
  close(fd);
}

TEST_F(KeptRecordTest, AnyChangeToTheFileIsReadAgain) {
  const std::string path = WriteRecords("SETUP.DTA", 16, 2);
  const std::string other = WriteRecords("OTHER.DTA", 16, 2);
  DataFile file;
  Setup(file, path, 16);
  KeptFirstRecord kept;
  EXPECT_EQ(AsText(kept.Read(file)), std::string(16, 'A'));
  EXPECT_EQ(AsText(kept.Read(file)), std::string(16, 'A'));

  const struct {
    const char* name;
    std::function<void()> change;
    std::string first;  // record 1 afterwards; empty when there is none
  } changes[] = {
      {"rewritten in place", [&] { WriteAt(path, "rewritten-in-pla", 16, 0); }, "rewritten-in-pla"},
      {"rewritten with its modification time put back",
       [&] {
         struct stat before {};
         ASSERT_EQ(stat(path.c_str(), &before), 0);
         // Past the coarse clock's step, so that only the change time can tell.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         WriteAt(path, "same-time-copied", 16, 0);
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       "same-time-copied"},
      {"replaced by a file of the same size",
       [&] {
         WriteAt(other, "another-file----", 16, 0);
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       },
       "another-file----"},
      {"cut short", [&] { ASSERT_EQ(truncate(path.c_str(), 8), 0); }, ""},
      {"removed", [&] { ASSERT_EQ(unlink(path.c_str()), 0); }, ""},
      {"written again", [&] { WriteRecords("SETUP.DTA", 16, 1); }, std::string(16, 'A')},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(AsText(kept.Read(file)), c.first);
    EXPECT_EQ(AsText(kept.Read(file)), c.first);
  }
}

}  // namespace
}  // namespace corvant
