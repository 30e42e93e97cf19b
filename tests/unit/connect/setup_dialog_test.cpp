// Data sources created, moved and removed without a window (ConfigDSN's path for installers
// and scripts), through unixODBC's installer library on ini files of the test's own, and the
// attribute strings ConfigDSN reads.
#include "connect/setup_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/installer.h"

namespace corvant {
namespace {

// odbc.ini and odbcinst.ini in a directory of the test's own.
class InstallerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "corvant-setup-XXXXXX").string();
    dir_ = ::mkdtemp(templ.data());
    std::ofstream(dir_ / "odbcinst.ini") << "[Corvant]\nDriver=/opt/corvant/libcorvantodbc.so\n";
    std::ofstream(dir_ / "odbc.ini");
    setenv("ODBCSYSINI", dir_.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::string Key(const std::string& dsn, const std::string& key) {
    return platform::InstallerProfileString(dsn, key, "ODBC.INI");
  }
  bool Listed(const std::string& dsn) const {
    std::ifstream in(dir_ / "odbc.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("[" + dsn + "]") != std::string::npos;
  }

  std::filesystem::path dir_;
};

TEST_F(InstallerFiles, AddsADataSourceWithoutADialogOnlyWhenItIsNamed) {
  EXPECT_TRUE(ConfigureDataSource(nullptr, kAddDataSource, "Corvant",
                                  "DSN=Accounts\0DataPathname=/srv/acme\0UseDataPath=yes\0"));
  EXPECT_TRUE(Listed("Accounts"));
  EXPECT_EQ(Key("Accounts", "Driver"), "Corvant");
  EXPECT_EQ(Key("Accounts", "DataPathname"), "/srv/acme");
  EXPECT_EQ(Key("Accounts", "UseDataPath"), "Yes");

  EXPECT_FALSE(ConfigureDataSource(nullptr, kAddDataSource, "Corvant", "DataPathname=/srv/other\0"));
  EXPECT_FALSE(ConfigureDataSource(nullptr, kAddDataSource, "Corvant", nullptr));

  // Configuring writes only the keys given; the installer's rewrite of the entry loses none.
  EXPECT_TRUE(ConfigureDataSource(nullptr, kConfigureDataSource, "Corvant", "DSN=Accounts\0UseDataPath=No\0"));
  EXPECT_EQ(Key("Accounts", "DataPathname"), "/srv/acme");
  EXPECT_EQ(Key("Accounts", "UseDataPath"), "No");
}

TEST_F(InstallerFiles, RemovesANamedDataSource) {
  ASSERT_TRUE(ConfigureDataSource(nullptr, kAddDataSource, "Corvant", "DSN=Old\0DataPathname=/srv/old\0"));
  EXPECT_FALSE(ConfigureDataSource(nullptr, kRemoveDataSource, "Corvant", "DataPathname=/srv/old\0"));
  EXPECT_TRUE(Listed("Old"));
  EXPECT_TRUE(ConfigureDataSource(nullptr, kRemoveDataSource, "Corvant", "dsn=Old\0"));
  EXPECT_FALSE(Listed("Old"));
}

// The setup dialog leaves a changed name in the block: the data source moves to it.
TEST_F(InstallerFiles, ARenamedDataSourceLeavesItsOldName) {
  ASSERT_TRUE(ConfigureDataSource(nullptr, kAddDataSource, "Corvant", "DSN=Before\0DataPathname=/srv/a\0"));
  ASSERT_TRUE(platform::InstallerWriteProfileString("Before", "TempPathname", "/var/tmp/acme", "ODBC.INI"));
  SetupBlock block = ParseSetupAttributes("DSN=Before\0");
  block.firstName = "Before";
  block.driver = "Corvant";
  block[SetupKey::Dsn].value = "After";
  block[SetupKey::DataPathname] = {"/srv/a", true};
  EXPECT_TRUE(WriteDataSource(nullptr, block));
  EXPECT_TRUE(Listed("After"));
  EXPECT_FALSE(Listed("Before"));
  EXPECT_EQ(Key("After", "DataPathname"), "/srv/a");
  EXPECT_EQ(Key("After", "TempPathname"), "/var/tmp/acme");  // keys the setup does not show move too

  // Only the case changed: the same data source, nothing removed.
  block.firstName = "after";
  EXPECT_TRUE(WriteDataSource(nullptr, block));
  EXPECT_TRUE(Listed("After"));
}

TEST(SetupAttributes, ReadsTheFourKeysInAnyCase) {
  const std::string longPath(300, 'p');
  const std::string attributes = "dsn=Accounts" + std::string(1, '\0') + "DATAPATHNAME=" + longPath + '\0' +
                                 "Unknown=1" + '\0' + "no equals sign" + '\0' + "basepathname=/b" + '\0' +
                                 "UseDataPath=" + '\0';
  const SetupBlock block = ParseSetupAttributes(attributes.c_str());
  EXPECT_EQ(block[SetupKey::Dsn].value, "Accounts");
  EXPECT_EQ(block[SetupKey::DataPathname].value, longPath.substr(0, kMaxSetupValue));
  EXPECT_EQ(block[SetupKey::BasePathname].value, "/b");
  EXPECT_TRUE(block[SetupKey::UseDataPath].given);  // given, and empty
  EXPECT_EQ(block[SetupKey::UseDataPath].value, "");
  EXPECT_FALSE(ParseSetupAttributes(nullptr)[SetupKey::Dsn].given);
  EXPECT_FALSE(ParseSetupAttributes("DataPathname=/x\0")[SetupKey::Dsn].given);
}

}  // namespace
}  // namespace corvant
