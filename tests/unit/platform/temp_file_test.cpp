// Temporary files: unique names created exclusively with owner-only permissions, and
// TempFile, which leaves nothing behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/file_system.h"
#include "platform/temp_file.h"

namespace corvant::platform {
namespace {

namespace fs = std::filesystem;

class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corv_temp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                        std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(TempFiles, UniqueNamesNeverRepeatAndAreOwnerOnly) {
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    // Only the first three letters of the four-letter prefix are used, which gives 3 + 4 + 4 = 11
    // characters. The files stay on disk through the loop, so each new name has to avoid the
    // earlier ones.
    const auto path = CreateUniqueTempFile(dir_.string(), "DNMX");
    ASSERT_TRUE(path);
    const std::string name = fs::path(*path).filename().string();
    EXPECT_EQ(name.size(), 11u) << name;  // DNM + four hex digits + .tmp
    EXPECT_EQ(name.substr(0, 3), "DNM");
    EXPECT_TRUE(names.insert(name).second) << name;
    // Masks out the owner's bits, so a single group or other permission bit fails the check.
    EXPECT_EQ(fs::status(*path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  }
}

TEST_F(TempFiles, ExclusiveCreateRefusesFilesAndLinksThatExist) {
  const fs::path existing = dir_ / "a.000";
  std::ofstream(existing) << "keep";
  EXPECT_FALSE(CreateExclusiveFile(existing.string()));
  const fs::path target = dir_ / "target";
  const fs::path link = dir_ / "a.001";
  fs::create_symlink(target, link);  // dangling: O_EXCL must not create the target through it
  EXPECT_FALSE(CreateExclusiveFile(link.string()));
  EXPECT_FALSE(fs::exists(target));
  std::ifstream in(existing);
  std::string text;
  in >> text;
  // The old content shows that the refused create did not truncate the file.
  EXPECT_EQ(text, "keep");
}

TEST_F(TempFiles, MissingDirectoryGivesNothing) {
  EXPECT_FALSE(CreateUniqueTempFile((dir_ / "none").string(), "DNM"));
}

// A temporary file lives on its descriptor alone: its name is gone once it is open, so that
// nothing is left behind however the process ends; it is freed when the object goes.
TEST_F(TempFiles, TempFileLeavesNoNameBehind) {
  const std::string path = (dir_ / "DNM1.000").string();
  std::optional<TempFile> a = TempFile::Create(path);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->path(), path);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_GE(a->descriptor(), 0);
  ASSERT_EQ(::pwrite(a->descriptor(), "rows", 4, 0), 4);
  EXPECT_EQ(a->Size(), 4u);
  TempFile b(std::move(*a));
  EXPECT_TRUE(a->empty());
  EXPECT_EQ(b.Size(), 4u);
  const int fd = b.descriptor();
  b.Remove();
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);

  const auto adopted = CreateUniqueTempFile(dir_.string(), "DNM");
  ASSERT_TRUE(adopted);
  EXPECT_TRUE(TempFile::Adopt(*adopted));
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(TempFiles, ATakenNameOrALinkIsNeverUsed) {
  const fs::path planted = dir_ / "DNM2.000";
  std::ofstream(planted) << "someone's";
  bool taken = false;
  EXPECT_FALSE(TempFile::Create(planted.string(), &taken));
  EXPECT_TRUE(taken);
  const fs::path link = dir_ / "DNM2.001";
  fs::create_symlink(dir_ / "elsewhere", link);
  EXPECT_FALSE(TempFile::Create(link.string(), &taken));
  EXPECT_TRUE(taken);
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  EXPECT_FALSE(TempFile::Create((dir_ / "none" / "DNM3.000").string(), &taken));
  EXPECT_FALSE(taken);
}

TEST(ReplaceExtensionTest, ReplacesFromTheLastDotOfTheName) {
  EXPECT_EQ(ReplaceExtension("/tmp/DNM1A2B.tmp", ".000"), "/tmp/DNM1A2B.000");
  // The only dot here is in the directory name, so the extension is added at the end; searching
  // the whole path would give /tmp.001.
  EXPECT_EQ(ReplaceExtension("/tmp.d/DNM1A2B", ".001"), "/tmp.d/DNM1A2B.001");
}

TEST(AppendToFileTest, AppendsAndCreates) {
  const fs::path p = fs::temp_directory_path() / ("corv_append_" + std::to_string(::getpid()));
  // Removed first so that the first append has to create the file. The process id in the name
  // keeps parallel runs apart.
  fs::remove(p);
  EXPECT_TRUE(AppendToFile(p.string(), "\r\n{A "));
  EXPECT_TRUE(AppendToFile(p.string(), "}"));
  std::ifstream in(p, std::ios::binary);
  // Reads the raw bytes; the >> operator would skip the leading line break and stop at the blank.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\r\n{A }");
  fs::remove(p);
  EXPECT_FALSE(AppendToFile("/nonexistent-dir/x/trace.txt", "x"));
}

// A trace file holds a company's data: only its owner may read it, and a symbolic link put
// in its place is never written through.
TEST(AppendToFileTest, CreatesOwnerOnlyAndNeverFollowsALink) {
  const fs::path dir = fs::temp_directory_path() / ("corv_append_link_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.txt";
  ASSERT_TRUE(AppendToFile(trace.string(), "x"));
  EXPECT_EQ(fs::status(trace).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path target = dir / "target.txt";
  const fs::path link = dir / "link.txt";
  fs::create_symlink(target, link);
  EXPECT_FALSE(AppendToFile(link.string(), "secret"));
  EXPECT_FALSE(fs::exists(target));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace corvant::platform
