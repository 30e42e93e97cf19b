// Temporary files: unique names created exclusively with owner-only permissions, and
// TempFile deleting its file.
#include <gtest/gtest.h>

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
    dir_ = fs::temp_directory_path() / ("corv_temp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(TempFiles, UniqueNamesNeverRepeatAndAreOwnerOnly) {
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const auto path = CreateUniqueTempFile(dir_.string(), "DNMX");
    ASSERT_TRUE(path);
    const std::string name = fs::path(*path).filename().string();
    EXPECT_EQ(name.size(), 11u) << name;  // DNM + four hex digits + .tmp
    EXPECT_EQ(name.substr(0, 3), "DNM");
    EXPECT_TRUE(names.insert(name).second) << name;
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
  EXPECT_EQ(text, "keep");
}

TEST_F(TempFiles, MissingDirectoryGivesNothing) {
  EXPECT_FALSE(CreateUniqueTempFile((dir_ / "none").string(), "DNM"));
}

TEST_F(TempFiles, TempFileDeletesOnDestructionAndMove) {
  const auto path = CreateUniqueTempFile(dir_.string(), "DNM");
  ASSERT_TRUE(path);
  {
    TempFile a(*path);
    TempFile b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(fs::exists(*path));
  }
  EXPECT_FALSE(fs::exists(*path));
}

TEST(ReplaceExtensionTest, ReplacesFromTheLastDotOfTheName) {
  EXPECT_EQ(ReplaceExtension("/tmp/DNM1A2B.tmp", ".000"), "/tmp/DNM1A2B.000");
  EXPECT_EQ(ReplaceExtension("/tmp.d/DNM1A2B", ".001"), "/tmp.d/DNM1A2B.001");
}

TEST(AppendToFileTest, AppendsAndCreates) {
  const fs::path p = fs::temp_directory_path() / ("corv_append_" + std::to_string(::getpid()));
  fs::remove(p);
  EXPECT_TRUE(AppendToFile(p.string(), "\r\n{A "));
  EXPECT_TRUE(AppendToFile(p.string(), "}"));
  std::ifstream in(p, std::ios::binary);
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
