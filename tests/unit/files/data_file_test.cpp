/*
 * Tests reading fixed-length records out of a file through a shared, counted handle. Each test
 * writes a small file with the fixture, points a DataFile at it with Setup, then reads or opens it
 * and checks the bytes, the open count and the first opener's settings. Reads work with or without
 * a holder: unheld, they open and close the file themselves; held, they must fit the mode it was
 * first opened in. Record n starts at byte (n - 1) times the record length, and absence shows as a
 * zero count or an empty view.
 */
#include "files/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "file_fixture.h"

namespace corvant {
namespace {

using test::AsText;

class DataFileTest : public test::FileFixture {};

TEST_F(DataFileTest, RecordsAreNumberedFromOneAndAPartialLastRecordIsNoRecord) {
  // 1000 bytes of 300-byte records: three whole records and 100 bytes of a fourth.
  DataFile file;
  Setup(file, WriteRecords("PART.DTA", 300, 3, 100), 300);
  EXPECT_EQ(RecordCount(file), 3u);

  std::array<std::byte, 300> buffer{};
  EXPECT_EQ(ReadRec(file, 1, buffer), 300u);
  EXPECT_EQ(AsText(buffer).substr(0, 3), "AAA");
  EXPECT_EQ(ReadRec(file, 3, buffer), 300u);
  // The last three bytes of record 3 are bytes 897 to 899 of the file, so this checks where the
  // record ends as well as where it starts.
  EXPECT_EQ(AsText(buffer).substr(297), "CCC");
  EXPECT_EQ(ReadRecView(file, 2).size(), 300u);
  EXPECT_EQ(AsText(ReadRecView(file, 2)).substr(0, 1), "B");

  // Absent: record 0, the partial fourth, anything beyond, and an empty buffer.
  buffer.fill(std::byte{'x'});
  EXPECT_EQ(ReadRec(file, 0, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 4, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 5, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 0xFFFFFFFF, buffer), 0u);
  EXPECT_EQ(ReadRec(file, 1, {}), 0u);
  EXPECT_EQ(buffer[0], std::byte{'x'});  // left untouched
  EXPECT_TRUE(ReadRecView(file, 4).empty());
  EXPECT_FALSE(RecordExists(file, 4));
  EXPECT_TRUE(RecordExists(file, 3));
  EXPECT_EQ(file.open_count(), 0);  // every read closed what it opened
}

TEST_F(DataFileTest, MissingFilesAndEmptySettingsHaveNoRecords) {
  DataFile missing;
  Setup(missing, PathOf("NOSUCH.DTA"), 10);
  std::array<std::byte, 10> buffer{};
  EXPECT_EQ(RecordCount(missing), 0u);
  EXPECT_EQ(ReadRec(missing, 1, buffer), 0u);
  EXPECT_FALSE(Open(missing, FileAccess::Read, FileSharing::DenyNone));

  DataFile no_length;
  // The file holds 20 bytes, yet with a record length of 0 they form no records: the count is 0,
  // not the result of a division by zero.
  Setup(no_length, WriteRecords("ZERO.DTA", 10, 2), 0);
  EXPECT_EQ(RecordCount(no_length), 0u);
  EXPECT_EQ(ReadRec(no_length, 1, buffer), 0u);

  DataFile no_path;
  InitialiseFile(no_path);
  EXPECT_FALSE(Open(no_path, FileAccess::Read, FileSharing::DenyNone));
  EXPECT_EQ(GetRecordLength(nullptr), 0u);
}

TEST_F(DataFileTest, NamesAreFoundWithoutRegardToCase) {
  // The name on disk differs in case from the path set below, which matters on file systems that
  // tell cases apart.
  WriteRecords("Sales.dta", 4, 2);
  DataFile file;
  Setup(file, PathOf("SALES.DTA"), 4);
  EXPECT_EQ(RecordCount(file), 2u);
}

TEST_F(DataFileTest, OpenCountsShareOneHandleAndCloseItOnce) {
  DataFile file;
  Setup(file, WriteRecords("COUNT.DTA", 8, 2), 8);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyWrite));
  EXPECT_EQ(file.open_count(), 3);
  Close(file);
  Close(file);
  EXPECT_TRUE(file.is_open());
  Close(file);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.open_count(), 0);
  // The last Close also forgets the first opener's access, so the next Open sets the rules anew.
  EXPECT_FALSE(file.first_access().has_value());
  // The count must stop at 0; a negative one would make the next Open and Close disagree about who
  // holds the handle.
  Close(file);  // a fourth Close does nothing
  EXPECT_EQ(file.open_count(), 0);
}

TEST_F(DataFileTest, LaterOpensAreComparedWithTheFirstOpener) {
  // The first pair is the holder's mode, the second that of a later Open on the same DataFile;
  // shares tells whether that Open succeeds.
  struct Case {
    FileAccess held_access;
    FileSharing held_sharing;
    FileAccess access;
    FileSharing sharing;
    bool shares;
  };
  using A = FileAccess;
  using S = FileSharing;
  // Two rules must both hold. A Read holder admits only Read, a Write holder neither Read nor
  // Write, and a ReadWrite holder both. A later opener may not ask for a denial the holder lacks:
  // an Exclusive holder admits every sharing mode listed, while a DenyWrite holder admits
  // DenyWrite and DenyNone but refuses DenyRead and Exclusive.
  const Case cases[] = {
      {A::Read, S::DenyWrite, A::Read, S::DenyNone, true},
      {A::Read, S::DenyWrite, A::ReadWrite, S::DenyNone, false},
      {A::Read, S::DenyWrite, A::Write, S::DenyNone, false},
      {A::Write, S::DenyNone, A::Read, S::DenyNone, false},
      {A::Write, S::DenyNone, A::Write, S::DenyNone, false},  // write needs a read-write holder
      {A::ReadWrite, S::DenyNone, A::Write, S::DenyNone, true},
      {A::ReadWrite, S::DenyNone, A::Read, S::DenyNone, true},
      {A::Read, S::Exclusive, A::Read, S::Exclusive, true},
      {A::Read, S::DenyWrite, A::Read, S::Exclusive, false},
      {A::Read, S::Exclusive, A::Read, S::DenyWrite, true},
      {A::Read, S::DenyWrite, A::Read, S::DenyWrite, true},
      {A::Read, S::DenyRead, A::Read, S::DenyWrite, false},
      {A::Read, S::Exclusive, A::Read, S::DenyRead, true},
      {A::Read, S::DenyRead, A::Read, S::DenyRead, true},
      {A::Read, S::DenyWrite, A::Read, S::DenyRead, false},
      {A::Read, S::DenyNone, A::Read, S::DenyRead, false},
      {A::Read, S::Exclusive, A::Read, S::DenyNone, true},
      {A::Read, S::Exclusive, A::Read, S::Compatibility, true},
  };
  const std::string path = WriteRecords("SHARE.DTA", 8, 1);
  for (const Case& c : cases) {
    DataFile file;
    Setup(file, path, 8);
    ASSERT_TRUE(Open(file, c.held_access, c.held_sharing));
    EXPECT_EQ(Open(file, c.access, c.sharing), c.shares)
        << static_cast<int>(c.held_access) << "/" << static_cast<int>(c.held_sharing) << " then "
        << static_cast<int>(c.access) << "/" << static_cast<int>(c.sharing);
    // A refused Open must not be counted, or the holder's own Close would leave the file open.
    EXPECT_EQ(file.open_count(), c.shares ? 2 : 1);
    // The first opener's mode stands even after a later Open succeeds: ReadWrite followed by Read
    // is still held as ReadWrite.
    EXPECT_EQ(file.first_access(), c.held_access);
    EXPECT_EQ(file.first_sharing(), c.held_sharing);
  }
}

TEST_F(DataFileTest, ReadsGoThroughTheHoldersRules) {
  // A write-only holder refuses the read that ReadRec asks for.
  DataFile file;
  Setup(file, WriteRecords("WONLY.DTA", 8, 2), 8);
  ASSERT_TRUE(Open(file, FileAccess::Write, FileSharing::DenyNone));
  std::array<std::byte, 8> buffer{};
  EXPECT_EQ(ReadRec(file, 1, buffer), 0u);
  EXPECT_EQ(file.open_count(), 1);
  Close(file);
  // With the holder gone, the same read opens the file in its own mode and gets the whole record.
  EXPECT_EQ(ReadRec(file, 1, buffer), 8u);
}

// A scan in record order takes runs of records from one view: each run starts at the record
// asked for, holds whole records in turn and no more than asked, never the partial last one;
// a file nobody holds gives one record at a time.
TEST_F(DataFileTest, RunsOfRecordsAreTheRecordsInTurn) {
  constexpr std::uint32_t kLength = 12, kCount = 200;
  DataFile file;
  Setup(file, WriteRecords("RUNS.DTA", kLength, kCount, 5), kLength);
  // Walks the file from record 1, moving on by the length of each run until one is empty, and
  // returns the longest run seen. Record n is filled with one letter, A for 1 and again for 27, so
  // a run that starts one record off shows at once.
  auto walk = [&](std::uint32_t most) {
    std::uint32_t n = 1, longest = 0;
    while (true) {
      const std::span<const std::byte> run = ReadRecRun(file, n, most);
      if (run.empty()) break;
      EXPECT_EQ(run.size() % kLength, 0u);
      const auto records = static_cast<std::uint32_t>(run.size() / kLength);
      EXPECT_LE(records, most);
      for (std::uint32_t i = 0; i < records; ++i) {
        EXPECT_EQ(AsText(run.subspan(i * kLength, kLength)), std::string(kLength, static_cast<char>('A' + (n + i - 1) % 26)))
            << "record " << n + i << ", most " << most;
      }
      longest = std::max(longest, records);
      n += records;
    }
    // Ending at 201 means the runs covered all 200 whole records without a gap, and the 5 bytes
    // after them gave no run.
    EXPECT_EQ(n, kCount + 1) << "most " << most;
    return longest;
  };
  EXPECT_EQ(walk(UINT32_MAX), 1u);  // not held: no window
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyNone));
  EXPECT_EQ(walk(1), 1u);
  // 200 records make 28 runs of 7 and a remainder of 4, so runs need not all have the length asked
  // for.
  EXPECT_EQ(walk(7), 7u);
  // Only a lower bound is checked, since with no limit from the caller the file's window decides
  // how long a run gets.
  EXPECT_GT(walk(UINT32_MAX), 7u);
  // A run asked for from the middle of a window starts there.
  ASSERT_EQ(ReadRecView(file, 10).size(), kLength);
  // K is the eleventh letter, so the run starts at record 11 and not at record 10, which the view
  // before it asked for.
  EXPECT_EQ(AsText(ReadRecRun(file, 11, 3)), std::string(kLength, 'K') + std::string(kLength, 'L') + std::string(kLength, 'M'));
  EXPECT_TRUE(ReadRecRun(file, kCount + 1, 4).empty());
  EXPECT_TRUE(ReadRecRun(file, 0, 4).empty());
  Close(file);
}

TEST_F(DataFileTest, InitialiseFileClosesAndResets) {
  DataFile file;
  Setup(file, WriteRecords("RESET.DTA", 8, 2), 8);
  // The layout and index position are set away from their defaults so that the checks below can
  // see them reset.
  SetFileLayout(file, 12, IndexKeyType::U32, true);
  file.set_index_position(5);
  ASSERT_TRUE(Open(file, FileAccess::Read, FileSharing::DenyWrite));
  // Called while the file is still open: the reset itself has to close the handle and clear the
  // count.
  EXPECT_TRUE(InitialiseFile(file));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.open_count(), 0);
  EXPECT_EQ(file.path(), "");
  EXPECT_EQ(file.record_length(), 0u);
  EXPECT_EQ(file.key_type(), IndexKeyType::Text);
  EXPECT_FALSE(file.duplicate_keys());
  EXPECT_EQ(file.index_position(), 0u);
  EXPECT_FALSE(file.first_access().has_value());
  EXPECT_EQ(file.wait_policy().lock_wait_ms, 0u);  // the connection's policy stays
}

TEST_F(DataFileTest, LongPathsAreKeptWhereThePlatformHasNoShortNames) {
  DataFile file;
  const std::string long_path = "/" + std::string(129, 'd');
  SetFilePath(file, long_path);
  EXPECT_EQ(file.path(), long_path);
}

TEST_F(DataFileTest, FileTableHas280FilesWithTheConnectionsPolicy) {
  auto table = std::make_unique<FileTable>();
  FileWaitPolicy policy;
  policy.lock_wait_ms = 1234;
  policy.net_messages = true;
  // One call sets the policy for the whole table; the first and last files, 0 and 279, stand for
  // the rest.
  table->SetWaitPolicy(policy);
  EXPECT_EQ((*table)[279].wait_policy().lock_wait_ms, 1234u);
  EXPECT_TRUE((*table)[0].wait_policy().net_messages);
  // Find answers null on either side of the range 0 to 279, so its result needs a check before
  // use.
  EXPECT_EQ(table->Find(280), nullptr);
  EXPECT_EQ(table->Find(-1), nullptr);
  EXPECT_EQ(table->Find(279), &(*table)[279]);
}

}  // namespace
}  // namespace corvant
