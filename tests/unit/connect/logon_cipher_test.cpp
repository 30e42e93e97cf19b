// The password cipher: a known AES-256-CBC vector, the rules without a key, and finding the
// driver's settings section.
#include "connect/logon_cipher.h"

#include <gtest/gtest.h>

#include <map>

#include "unit/connect/test_settings.h"

namespace corvant {
namespace {

// Vectors made once with: printf '%s' PASSWORD | openssl enc -aes-256-cbc -K KEY -iv IV | xxd -p -u
constexpr const char* kKey = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
// 32 hex digits make the 16 bytes of one AES block, as the key's 64 digits make 32 bytes. With the
// vector fixed, equal passwords encipher to equal text, which is what lets a stored form be
// compared.
constexpr const char* kIv = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";

// Each call builds a new value, so a test can alter its copy, as the lower-case check does,
// without touching the others.
CipherSettings TestCipher() { return CipherSettings{kKey, kIv, "", ""}; }

TEST(LogonCipher, EnciphersAsAes256CbcInUpperCaseHex) {
  EXPECT_EQ(EncipherPassword(TestCipher(), "secret"), "DE1DF0CAD008C7C4631AB141B15E87A0");
  EXPECT_EQ(EncipherPassword(TestCipher(), "Pa55 word!"), "7DDE05AD13CFE766242A48AA39CBD7B7");
  // A whole block of input gains a whole block of padding.
  EXPECT_EQ(EncipherPassword(TestCipher(), "0123456789abcdef"),
            "CE1CF3A4E3B87B139BA3CFF10ACE35B606D96B2E184BF22B73D31BA4BE14D8C9");
  EXPECT_EQ(EncipherPassword(TestCipher(), ""), "");
  // Lower-case key digits are the same key.
  CipherSettings lower = TestCipher();
  for (char& c : lower.key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(EncipherPassword(lower, "secret"), "DE1DF0CAD008C7C4631AB141B15E87A0");
}

TEST(LogonCipher, MalformedOrMissingKeyEnciphersNothing) {
  // Each row spoils one part: key absent, key too short, key of the right length ending in non-hex
  // digits, vector absent, vector too short.
  const CipherSettings bad[] = {
      {"", kIv, "", ""},
      {"0001", kIv, "", ""},
      {std::string(kKey).substr(0, 62) + "ZZ", kIv, "", ""},
      {kKey, "", "", ""},
      {kKey, "A0A1", "", ""},
  };
  for (const auto& settings : bad) {
    EXPECT_FALSE(settings.Configured());
    // A missing value, not an empty string, reports the failure. An empty string would equal the
    // stored form of an empty password.
    EXPECT_FALSE(EncipherPassword(settings, "secret").has_value());
  }
  EXPECT_TRUE(TestCipher().Configured());
}

TEST(LogonCipher, PasswordMatchesComparesWithoutRegardToCase) {
  const CipherSettings cipher = TestCipher();
  EXPECT_TRUE(PasswordMatches(cipher, "secret", "DE1DF0CAD008C7C4631AB141B15E87A0"));
  EXPECT_TRUE(PasswordMatches(cipher, "secret", "de1df0cad008c7c4631ab141b15e87a0"));
  EXPECT_FALSE(PasswordMatches(cipher, "Secret", "DE1DF0CAD008C7C4631AB141B15E87A0"));
  EXPECT_FALSE(PasswordMatches(cipher, "", "DE1DF0CAD008C7C4631AB141B15E87A0"));
  EXPECT_FALSE(PasswordMatches(cipher, "secret", ""));
  EXPECT_TRUE(PasswordMatches(cipher, "", ""));
}

TEST(LogonCipher, WithoutAKeyOnlyAnEmptyPasswordAgainstAnEmptyStoredOneAccepts) {
  const CipherSettings none;
  EXPECT_TRUE(PasswordMatches(none, "", ""));
  EXPECT_FALSE(PasswordMatches(none, "anything", ""));
  EXPECT_FALSE(PasswordMatches(none, "secret", "DE1DF0CAD008C7C4631AB141B15E87A0"));
  EXPECT_FALSE(PasswordMatches(none, "", "DE1DF0CAD008C7C4631AB141B15E87A0"));
}

TEST(LogonCipher, ReadsTheDriverSectionByNameOrByLibraryPath) {
  TestSettings settings;
  settings.modulePath = "/opt/corvant/libcorvantodbc.so";
  // This section has a key of its own, so picking the wrong section shows up as "wrong".
  settings.drivers["Other"] = {{"Driver", "/usr/lib/other.so"}, {"LogonCipherKey", "wrong"}};
  settings.drivers["Corvant"] = {{"Driver", "/opt/corvant/libcorvantodbc.so"},
                                 {"LogonCipherKey", kKey},
                                 {"LogonCipherIV", kIv},
                                 {"LogonCipherClass", "{11111111-2222-3333-4444-555555555555}"},
                                 {"LogonCipherInterface", "{66666666-7777-8888-9999-000000000000}"}};
  // The braces are removed and case is ignored, so "{corvant}" finds the section "Corvant".
  const CipherSettings byName = ReadCipherSettings(settings, "{corvant}");
  EXPECT_EQ(byName.key, kKey);
  EXPECT_EQ(byName.iv, kIv);
  EXPECT_EQ(byName.classId, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(byName.interfaceId, "{66666666-7777-8888-9999-000000000000}");
  // A driver given as a path finds the section that names this library.
  EXPECT_EQ(ReadCipherSettings(settings, "/opt/corvant/libcorvantodbc.so").key, kKey);
  // With no driver name, the section whose Driver entry equals the module path is used. Once that
  // path matches no section, the key comes back empty.
  EXPECT_EQ(ReadCipherSettings(settings, "").key, kKey);
  settings.modulePath = "/elsewhere/lib.so";
  EXPECT_EQ(ReadCipherSettings(settings, "").key, "");
}

// Installers that cannot list their sections (Wine's) must still lead to the driver's
// section: through the driver's name, the data source's Driver key or the data source list.
TEST(LogonCipher, FindsTheSectionWithoutListingSections) {
  TestSettings settings;
  settings.listsSections = false;
  settings.modulePath = "C:\\corvant\\corvodbc.dll";
  settings.drivers["Corvant 2011"] = {{"Driver", settings.modulePath}, {"LogonCipherKey", kKey}};
  settings.drivers["Plain"] = {{"Driver", settings.modulePath}};
  settings.dataSources["UnixStyle"] = {{"Driver", "Corvant 2011"}};
  settings.dataSources["WindowsStyle"] = {{"Driver", settings.modulePath}};
  settings.dataSources[std::string(kDataSourceList)] = {{"WindowsStyle", "Corvant 2011"}, {"Bare", "Plain"}};
  struct Case {
    const char* driver;
    const char* dsn;
    const char* key;
  };
  const Case cases[] = {
      {"{Corvant 2011}", "", kKey},        // the connection string's Driver
      {"", "UnixStyle", kKey},             // the data source's Driver is the section
      {"", "WindowsStyle", kKey},          // Driver is the library: the data source list
      {"Plain", "WindowsStyle", kKey},     // a named section without cipher keys passes on
      {"Plain", "", ""},                   // ... and none is found
      {"", "Bare", ""},
      {"C:\\corvant\\corvodbc.dll", "", ""},  // a path, and nothing to list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " / " + c.dsn);
    EXPECT_EQ(ReadCipherSettings(settings, c.driver, c.dsn).key, c.key);
  }
}

}  // namespace
}  // namespace corvant
