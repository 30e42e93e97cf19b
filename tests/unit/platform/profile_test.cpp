// Profile strings with the Windows semantics over our own ini reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "platform/profile.h"

#include <unistd.h>

namespace corvant::platform {
namespace {

namespace fs = std::filesystem;

class Profile : public ::testing::Test {
 protected:
  // The directory name joins the test's name and the process id, so parallel runs don't meet. A
  // directory left by an earlier process with the same id is removed first, or its ini files could
  // answer in place of this test's.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corv_profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                        std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("CORVANT_CONFIG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a later test would otherwise look in a
    // directory that is gone.
    unsetenv("CORVANT_CONFIG_DIR");
    fs::remove_all(dir_);
  }
  // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at the
  // end of the statement, so the text is on disk before a test reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  fs::path dir_;
};

TEST_F(Profile, SectionsAndKeysMatchWithoutRegardToCase) {
  // Two sections differ only in case and hold the same key. The values 1 and 2 show which of them
  // answered.
  Write("vorn.ini", "; settings\r\n[QNW3]\r\n  NetMessages = 1 \r\nName=\"quoted value\"\r\n[qnw3]\r\nNetMessages=2\r\n");
  // The bare name finds the file whatever the case of its name on disk.
  EXPECT_EQ(ProfileString("qnw3", "netmessages", "x", 16, "VORN.INI"), "1");  // first match wins
  EXPECT_EQ(ProfileString("QNW3", "NAME", "", 64, "VORN.INI"), "quoted value");
  EXPECT_EQ(ProfileInt("Qnw3", "NETMESSAGES", 0, "VORN.INI"), 1);
}

TEST_F(Profile, DefaultsAndBufferSizes) {
  Write("QNWODBC.INI", "[Debug]\nOutputTo=/var/log/trace.txt\nEmpty=\n");
  EXPECT_EQ(ProfileString("Debug", "Missing", "dflt  ", 16, "QNWODBC.INI"), "dflt");  // trailing blanks dropped
  EXPECT_EQ(ProfileString("Nope", "OutputTo", "", 16, "QNWODBC.INI"), "");
  // The size counts the closing NUL, so 5 leaves room for the four characters "/var".
  EXPECT_EQ(ProfileString("Debug", "OutputTo", "", 5, "QNWODBC.INI"), "/var");  // size - 1 characters
  EXPECT_EQ(ProfileString("Debug", "OutputTo", "", 0, "QNWODBC.INI"), "");
  EXPECT_EQ(ProfileString("Debug", "Empty", "dflt", 16, "QNWODBC.INI"), "");  // present but empty
  EXPECT_EQ(ProfileString("Debug", "OutputTo", "dflt", 16, "MISSING.INI"), "dflt");
}

TEST_F(Profile, IntegerKeys) {
  Write("a.ini", "[S]\nDec=42\nNeg=-7\nHex=0x1F\nLead=12abc\nText=abc\nEmpty=\n");
  struct Case { const char* key; int expected; };
  // The default is 5. A value that is present but has no leading digits gives 0, while an empty or
  // missing one gives the default.
  const Case cases[] = {{"Dec", 42}, {"Neg", -7}, {"Hex", 31}, {"Lead", 12}, {"Text", 0}, {"Empty", 5}, {"Missing", 5}};
  for (const Case& c : cases) EXPECT_EQ(ProfileInt("S", c.key, 5, "a.ini"), c.expected) << c.key;
}

TEST_F(Profile, FullPathIsUsedAsGiven) {
  const fs::path other = dir_ / "sub";
  fs::create_directories(other);
  // The file lies below the configured directory, not in it, so only the given path leads there.
  // The case of its last part may still differ.
  std::ofstream(other / "Settings.Ini") << "[A]\nB=c\n";
  EXPECT_EQ(ProfileString("A", "B", "", 8, (other / "SETTINGS.INI").string()), "c");
}

TEST(IniFile, LinesOutsideSectionsAndWithoutKeysAreIgnored) {
  // A key before the first header and a line without a name are dropped. "flag" stays as a key
  // with an empty value, and only the first equals sign splits "k=v=w".
  const IniFile ini = IniFile::Parse("stray=1\n[A]\n=nokey\nflag\nk=v=w\n[ B ]\nx=1\n");
  EXPECT_FALSE(ini.Get("", "stray"));
  EXPECT_EQ(ini.Get("A", "k").value_or("?"), "v=w");
  EXPECT_EQ(ini.Get("A", "flag").value_or("?"), "");
  EXPECT_EQ(ini.Get("b", "X").value_or("?"), "1");
  EXPECT_EQ(ini.Keys("A"), (std::vector<std::string>{"flag", "k"}));
}

}  // namespace
}  // namespace corvant::platform
