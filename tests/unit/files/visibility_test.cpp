// Reads through a held file see what other processes write, as the file grows and shrinks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

#include "file_fixture.h"
#include "files/data_file.h"

namespace corvant {
namespace {

using test::AsText;

class VisibilityTest : public test::FileFixture {};

// Runs body in a child process, as another program writing the company's files would.
template <typename Body>
void InAnotherProcess(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
}

TEST_F(VisibilityTest, AChangeWrittenByAnotherProcessIsSeenByTheNextRead) {
  const std::string path = WriteRecords("LIVE.DTA", 16, 4);
  DataFile file;
  Setup(file, path, 16);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  EXPECT_EQ(AsText(ReadRecView(file, 2)), std::string(16, 'B'));

  InAnotherProcess([&] {
    const int fd = open(path.c_str(), O_WRONLY);
    (void)!pwrite(fd, "changed!changed!", 16, 16);
    close(fd);
  });
  EXPECT_EQ(AsText(ReadRecView(file, 2)), "changed!changed!");
  Close(file);
}

TEST_F(VisibilityTest, AHeldFileThatGrowsOrShrinksReadsItsNewSize) {
  const std::string path = WriteRecords("GROW.DTA", 16, 2);
  DataFile file;
  Setup(file, path, 16);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  std::array<std::byte, 16> buffer{};
  EXPECT_EQ(ReadRec(file, 3, buffer), 0u);

  // Grows by a whole record and by a good deal more than the mapping's slack.
  InAnotherProcess([&] {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
    (void)!write(fd, "CCCCCCCCCCCCCCCC", 16);
    close(fd);
    (void)!truncate(path.c_str(), 16 * 200000);
  });
  EXPECT_EQ(ReadRec(file, 3, buffer), 16u);
  EXPECT_EQ(AsText(buffer), std::string(16, 'C'));
  EXPECT_EQ(ReadRec(file, 200000, buffer), 16u);
  EXPECT_EQ(RecordCount(file), 200000u);

  // Shrinks to one record and a half: the rest reads as absent, without a fault.
  InAnotherProcess([&] { (void)!truncate(path.c_str(), 24); });
  EXPECT_EQ(RecordCount(file), 1u);
  EXPECT_EQ(ReadRec(file, 2, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 200000, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 1, buffer), 16u);
  Close(file);
}

TEST_F(VisibilityTest, RecordsReadAfterAShrinkComeFromTheFileNotFromEarlierReads) {
  const std::string path = WriteRecords("SHRINK.DTA", 16, 8);
  DataFile file;
  Setup(file, path, 16);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  std::array<std::byte, 16> buffer{};
  ASSERT_EQ(ReadRec(file, 1, buffer), 16u);
  ASSERT_EQ(ReadRec(file, 2, buffer), 16u);

  // The file now ends inside record 2, in the page the earlier reads saw.
  InAnotherProcess([&] { (void)!truncate(path.c_str(), 24); });
  EXPECT_EQ(RecordCount(file), 1u);
  EXPECT_EQ(ReadRec(file, 2, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 3, buffer), 0u);
  EXPECT_FALSE(RecordExists(file, 2));
  EXPECT_EQ(ReadRec(file, 1, buffer), 16u);
  EXPECT_EQ(AsText(buffer), std::string(16, 'A'));

  // Grown again by another writer: the new records are read, not the bytes seen before.
  InAnotherProcess([&] {
    const int fd = open(path.c_str(), O_WRONLY);
    (void)!pwrite(fd, "XXXXXXXXXXXXXXXXYYYYYYYYYYYYYYYY", 32, 16);
    close(fd);
  });
  EXPECT_EQ(ReadRec(file, 3, buffer), 16u);
  EXPECT_EQ(AsText(buffer), std::string(16, 'Y'));
  EXPECT_EQ(ReadRec(file, 2, buffer), 16u);
  EXPECT_EQ(AsText(buffer), std::string(16, 'X'));
  Close(file);
}

// A file's mapping outlives its close and serves the next open of the same file unchanged;
// whatever happened to the file in between (rewritten in place, replaced by another file of
// the same size, cut short, grown), the next open reads the file as it is now.
TEST_F(VisibilityTest, TheMappingKeptAfterACloseServesOnlyTheSameFile) {
  const std::string path = WriteRecords("KEPT.DTA", 16, 8);
  const std::string other = WriteRecords("OTHER.DTA", 16, 8);
  DataFile file;
  Setup(file, path, 16);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  const std::byte* first = ReadRecView(file, 2).data();
  Close(file);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  EXPECT_EQ(ReadRecView(file, 2).data(), first);  // nothing mapped anew
  EXPECT_EQ(AsText(ReadRecView(file, 2)), std::string(16, 'B'));
  Close(file);

  const struct {
    const char* name;
    std::function<void()> change;
    std::uint32_t records;
    std::string second;  // record 2 afterwards, when there is one
  } changes[] = {
      {"rewritten in place",
       [&] {
         const int fd = open(path.c_str(), O_WRONLY);
         (void)!pwrite(fd, "rewritten-in-pla", 16, 16);
         close(fd);
       },
       8, "rewritten-in-pla"},
      {"replaced by a file of the same size",
       [&] {
         const int fd = open(other.c_str(), O_WRONLY);
         (void)!pwrite(fd, "another-file----", 16, 16);
         close(fd);
         std::rename(other.c_str(), path.c_str());
       },
       8, "another-file----"},
      {"cut short", [&] { (void)!truncate(path.c_str(), 24); }, 1, ""},
      {"grown", [&] { (void)!truncate(path.c_str(), 16 * 3); }, 3, "another-" + std::string(8, '\0')},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
    ASSERT_FALSE(ReadRecView(file, 1).empty());  // mapped, and kept at the close
    Close(file);
    InAnotherProcess(c.change);
    ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
    EXPECT_EQ(RecordCount(file), c.records);
    EXPECT_EQ(AsText(ReadRecView(file, 2)), c.second);
    EXPECT_FALSE(ViewCutShort(file));
    Close(file);
  }
}

// Another program cuts the file short while a scan holds a window of its records: the records
// of the window that the file lost read as zeros instead of killing the process, the reader
// is told, and the next read asks the file again and finds them gone.
TEST_F(VisibilityTest, AFileCutShortUnderAWindowOfRecordsNeverFaults) {
  constexpr std::uint32_t kPage = 4096;  // one record a page, so that the window spans many pages
  const std::string path = WriteRecords("CUT.DTA", kPage, 64);
  DataFile file;
  Setup(file, path, kPage);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  ASSERT_EQ(AsText(ReadRecView(file, 1)), std::string(kPage, 'A'));
  const std::span<const std::byte> lost = ReadRecView(file, 40);  // from the same window
  ASSERT_EQ(lost.size(), kPage);
  EXPECT_FALSE(ViewCutShort(file));

  InAnotherProcess([&] { (void)!truncate(path.c_str(), 2 * kPage); });
  unsigned sum = 0;
  for (const std::byte& b : lost) sum += std::to_integer<unsigned>(*static_cast<const volatile std::byte*>(&b));
  EXPECT_EQ(sum, 0u);
  EXPECT_TRUE(ViewCutShort(file));

  std::vector<std::byte> buffer(kPage);
  EXPECT_EQ(ReadRec(file, 41, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 40, buffer), 0u);
  EXPECT_EQ(RecordCount(file), 2u);
  EXPECT_EQ(ReadRec(file, 2, buffer), kPage);
  EXPECT_EQ(AsText(buffer), std::string(kPage, 'B'));
  EXPECT_FALSE(ViewCutShort(file));
  Close(file);
}

}  // namespace
}  // namespace corvant
