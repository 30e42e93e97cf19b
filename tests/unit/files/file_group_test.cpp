/*
 * Checks the fixed order in which files are opened and how a group of files is opened, closed and
 * rolled back as one. Each group test points entries of a fresh table at small files in a
 * temporary directory, then passes the table and a list of ids to the group calls. The results are
 * read from the open counts and sharing modes left in the table.
 */
#include "files/file_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "diag/error.h"
#include "file_fixture.h"

namespace corvant {
namespace {

class FileGroupTest : public test::FileFixture {
 protected:
  void SetUp() override {
    test::FileFixture::SetUp();
    table_ = std::make_unique<FileTable>();
  }
  // With `exists` false the entry gets a path but no file is written, so opening that id fails.
  void Give(std::int32_t id, bool exists = true) {
    const std::string name = "F" + std::to_string(id) + ".DTA";
    Setup((*table_)[id], exists ? WriteRecords(name, 4, 1) : PathOf(name), 4);
  }
  std::unique_ptr<FileTable> table_;
};

TEST(FileOpenOrder, ListsEveryIdButTheUnusedOnesOnceInTheFixedOrder) {
  const std::span<const std::uint16_t> order = FileOpenOrder();
  const std::vector<std::uint16_t> start = {0, 18, 2, 1, 3, 5, 4, 6, 7};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), order.begin()));
  EXPECT_EQ(order.back(), 279);
  const std::set<std::uint16_t> ids(order.begin(), order.end());
  // The set drops repeats, so equal sizes mean that no id occurs twice.
  EXPECT_EQ(ids.size(), order.size());
  for (std::uint16_t unused = 239; unused <= 243; ++unused) EXPECT_EQ(ids.count(unused), 0u) << unused;
  // Index files of the ledgers come late, after the files that are read through them.
  const auto at = [&](std::uint16_t id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
  EXPECT_LT(at(8), at(13));
  EXPECT_LT(at(134), at(58));
  EXPECT_LT(at(238), at(244));
}

TEST_F(FileGroupTest, OpensTheListedFilesAndClosesThemAgain) {
  for (std::int32_t id : {0, 13, 18, 244}) Give(id);
  const FileListEntry list[] = {
      {244, FileAccess::Read, FileSharing::DenyWrite},
      {13, FileAccess::Read, FileSharing::DenyWrite},
      {13, FileAccess::ReadWrite, FileSharing::Exclusive},  // the first entry of an id counts
      {0, FileAccess::Read, FileSharing::DenyNone},
      {18, FileAccess::Read, FileSharing::DenyWrite},
      {241, FileAccess::Read, FileSharing::DenyWrite},  // not in the order: skipped
      {-1, FileAccess::Read, FileSharing::DenyWrite},
      {19, FileAccess::Read, FileSharing::DenyWrite},  // after the end of the list
  };
  ASSERT_TRUE(OpenFileGroup(*table_, list));
  // A count of 1 for file 13 shows that its second entry did not open it again.
  for (std::int32_t id : {0, 13, 18, 244}) EXPECT_EQ((*table_)[id].open_count(), 1) << id;
  EXPECT_EQ((*table_)[13].first_sharing(), FileSharing::DenyWrite);
  EXPECT_EQ((*table_)[0].first_sharing(), FileSharing::DenyNone);
  EXPECT_EQ((*table_)[19].open_count(), 0);
  CloseFileGroup(*table_, list);
  for (std::int32_t id : {0, 13, 18, 244}) EXPECT_FALSE((*table_)[id].is_open()) << id;
}

TEST_F(FileGroupTest, AFailedGroupClosesWhatItOpenedAndLeavesOtherHoldersAlone) {
  // In the global order: 0, 18, 2, 1, 3 - the fifth (3) is missing.
  for (std::int32_t id : {0, 18, 2, 1}) Give(id);
  // File 3 comes after the other four in the order, so they are already open when it fails and
  // there is something to roll back.
  Give(3, false);
  // Another statement holds file 2.
  ASSERT_TRUE(Open((*table_)[2], FileAccess::Read, FileSharing::DenyWrite));

  std::vector<FileListEntry> list;
  for (std::int32_t id : {3, 2, 1, 18, 0}) list.push_back({id, FileAccess::Read, FileSharing::DenyWrite});
  EXPECT_FALSE(OpenFileGroup(*table_, list));
  for (std::int32_t id : {0, 18, 1, 3}) EXPECT_FALSE((*table_)[id].is_open()) << id;
  // The group's own open of file 2 is undone, while the one made before it stays: 1, not 0 or 2.
  EXPECT_EQ((*table_)[2].open_count(), 1);
  // EXPECT_THROW checks only the type, so the inner catch checks the code and rethrows for the
  // macro to see.
  EXPECT_THROW(
      {
        try {
          OpenFileGroupOrFail(*table_, list);
        } catch (const DriverError& e) {
          EXPECT_EQ(e.code(), DiagCode::CannotOpenDataFile);
          throw;
        }
      },
      DriverError);

  // A refusal by a holder rolls back the same way.
  Give(3);
  // File 3 now exists, leaving this refusal as the only cause of failure. Files 0 and 18 come
  // before 2 and must be closed again; 1 and 3 come after it.
  list[1].access = FileAccess::ReadWrite;  // file 2 is held read-only
  EXPECT_FALSE(OpenFileGroup(*table_, list));
  for (std::int32_t id : {0, 18, 1, 3}) EXPECT_FALSE((*table_)[id].is_open()) << id;
  EXPECT_EQ((*table_)[2].open_count(), 1);
}

}  // namespace
}  // namespace corvant
