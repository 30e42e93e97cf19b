// The connect sequence: data files and their version, paths and settings, SQLDriverConnect's
// completion cases and out string, report values, and what reaches the trace.
#include "connect/internal_connect.h"

#include <gtest/gtest.h>

#include <limits>

#include "connect/connect_settings.h"
#include "unit/connect/connect_test_support.h"
#include "unit/connect/trace_capture.h"
#include "unit/error_code_of.h"

namespace corvant {
namespace {

using testing::CodeOf;
using test::CompanyFixture;
using test::Stored;

// Versions 17.0 and 17.1 are accepted; a higher minor or a lower major number is refused. The
// bytes found are expected in dataVersion even when the connect fails, so they have to be stored
// before they are judged.
TEST(Connect, ChecksTheVersionBytesOfTheCompanyFile) {
  CompanyFixture company;
  const auto settings = test::SettingsFor(company);
  struct Case {
    std::uint8_t major, minor;
    DiagCode result;
  };
  for (const Case c : {Case{0x11, 0x00, DiagCode::None}, Case{0x11, 0x01, DiagCode::None},
                       Case{0x11, 0x02, DiagCode::DataFilesAreWrongVersion},
                       Case{0x10, 0x01, DiagCode::DataFilesAreWrongVersion}}) {
    SCOPED_TRACE(c.minor);
    company.SetVersion(c.major, c.minor);
    // A new connection for each case, so that neither the version bytes nor the connected flag can
    // be left over from the case before.
    Connection connection;
    EXPECT_EQ(CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "", settings); }), c.result);
    EXPECT_EQ(connection.dataVersion[0], c.major);
    EXPECT_EQ(connection.dataVersion[1], c.minor);
    EXPECT_EQ(connection.connected, c.result == DiagCode::None);
  }
  // One byte only: the major number is right, but there is no minor number to read, and that
  // counts as a wrong version.
  company.WriteFile("SETUP.DTA", {0x11});
  Connection connection;
  EXPECT_EQ(CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "", settings); }),
            DiagCode::DataFilesAreWrongVersion);
  // The right version, cut short inside the company record: the company cannot be read, and
  // the logon is never tried.
  std::vector<std::uint8_t> cut(6000, 0);
  // The minor byte stays 0, so the version reads as 17.0 and would pass. What fails is the length:
  // 6000 bytes against the 13100 of a full company record.
  cut[0] = 0x11;
  company.WriteFile("SETUP.DTA", cut);
  EXPECT_EQ(CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "", settings); }),
            DiagCode::DataFilesAreWrongVersion);
}

// The same connection is used for both attempts. The first leaves it connected, so the last check
// also shows that a failed connect clears the flag rather than leaving the earlier success in
// place.
TEST(Connect, RequiresEveryRequiredFileButNotTheUserOrQueueFile) {
  CompanyFixture company;
  const auto settings = test::SettingsFor(company);
  company.RemoveFile("QUEUE.DTA");
  company.RemoveFile("ACCESS.DTA");
  Connection connection;
  EXPECT_EQ(CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "", settings); }), DiagCode::None);
  EXPECT_FALSE(connection.tables.empty());
  company.RemoveFile("INVOICE.DTA");
  EXPECT_EQ(CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "", settings); }),
            DiagCode::CannotFindAllFilesInDataPath);
  EXPECT_FALSE(connection.connected);
}

// The record after a connect failure names the data path, the missing file, the version
// found, or the missing cipher key; never which of user name and password was wrong.
TEST(Connect, FailuresNameWhatIsWrong) {
  // The faults pile up without being repaired, which pins the order of the checks. A missing file
  // is reported although the version is wrong too, and the version is reported although the
  // password could not be checked either: files first, then version, then logon.
  CompanyFixture company;
  const std::string dir = company.path() + "/";
  // Returns the detail texts of the failure rather than its code. Each call has its own
  // connection, so one failure cannot colour the next.
  auto details = [&](const TestSettings& settings, std::string_view dsn, std::string_view user = "manager",
                     std::string_view password = "") {
    Connection connection;
    return testing::DetailsOf([&] { ConnectWithDsn(connection, dsn, user, password, settings); });
  };
  using Details = std::vector<std::string>;
  auto settings = test::SettingsFor(company);
  settings.dataSources["NoPath"] = {{"Driver", "Corvant"}};
  settings.dataSources["Nowhere"] = {{"DataPathname", "/no/such/company"}, {"Driver", "Corvant"}};
  EXPECT_EQ(details(settings, "NoPath"),
            Details{"No data path: the data source gives no DataPathname and the connection string no DIR"});
  EXPECT_EQ(details(settings, "Nowhere"), Details{"Data path /no/such/company/: no such directory"});

  company.SetManagerPassword(Stored("secret"));
  // An empty list is the point here: a wrong password must give no detail, since any text would
  // tell which half of the logon was wrong.
  EXPECT_EQ(details(settings, "Co", "manager", "wrong"), Details{});
  // From here on even the right password fails, and the detail names the missing configuration
  // instead of staying silent.
  settings.drivers["Corvant"].erase("LogonCipherKey");
  EXPECT_EQ(details(settings, "Co", "manager", "secret"),
            Details{"no cipher key configured: a password cannot be checked without LogonCipherKey and LogonCipherIV "
                    "in the driver's entry of odbcinst.ini"});

  // 0x10 and 0x01 are shown in decimal in the message, as 16.1.
  company.SetVersion(0x10, 0x01);
  EXPECT_EQ(details(settings, "Co"),
            Details{"Data path " + dir + ": SETUP.DTA holds data version 16.1; the driver reads 17.0 and 17.1"});
  // The version set above is still wrong, yet the missing file is what gets reported, because the
  // files are looked for first.
  company.RemoveFile("FINRATES.DTA");
  EXPECT_EQ(details(settings, "Co"), Details{"Data path " + dir + ": FINRATES.DTA is missing"});
}

// Data source keys in a connection string replace the data source's, and stand alone
// without one.
TEST(Connect, DataSourceKeysInTheConnectionString) {
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  // Only CodePage is given again in the connection string below, so UseIndex shows that a key not
  // repeated there keeps the data source's value.
  settings.dataSources["Co"]["UseIndex"] = "No";
  settings.dataSources["Co"]["CodePage"] = "28591";
  Connection connection;
  // The key codepage is matched without regard to case, but the out string repeats it as it was
  // typed and adds a final semicolon.
  DriverConnectResult r = DriverConnect(connection, "DSN=Co;UID=manager;PWD=;codepage=65001;LockWaitMs=5", kDriverNoPrompt, settings);
  EXPECT_TRUE(r.connected);
  EXPECT_EQ(connection.codePage, 65001);
  EXPECT_EQ(connection.waitPolicy.lock_wait_ms, 5u);
  EXPECT_FALSE(connection.useIndexes);  // the data source's, not replaced
  EXPECT_EQ(r.outString, "DSN=Co;UID=manager;PWD=;codepage=65001;LockWaitMs=5;");

  // With no DSN, nothing is taken from the Co entry: the company comes from DIR, and the code page
  // falls back to the default instead of 28591. The unknown key Bogus is passed over without an
  // error.
  Connection dsnless;
  r = DriverConnect(dsnless, "DRIVER={Corvant};DIR=" + company.path() + ";UID=manager;UseIndex=No;StrictNames=Yes;Bogus=1;UseIndex=Yes",
                    kDriverNoPrompt, settings);
  EXPECT_TRUE(r.connected);
  EXPECT_TRUE(dsnless.useIndexes);  // the last of two wins
  EXPECT_TRUE(dsnless.strictNames);
  EXPECT_EQ(dsnless.codePage, kDefaultCodePage);
}

// The separator is added when it is missing and not doubled when it is there. Comparing the path
// of each file as well catches a place that joins directory and name on its own.
TEST(Connect, DataPathWithOrWithoutFinalSeparatorGivesTheSamePaths) {
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  Connection bare;
  ConnectWithDsn(bare, "Co", "manager", "", settings);
  settings.dataSources["Co"]["DataPathname"] = company.path() + "/";
  Connection slashed;
  ConnectWithDsn(slashed, "Co", "manager", "", settings);
  EXPECT_EQ(bare.dataPath, company.path() + "/");
  EXPECT_EQ(slashed.dataPath, bare.dataPath);
  for (std::size_t id = 0; id < 244; ++id) ASSERT_EQ(bare.files[id].path(), slashed.files[id].path()) << id;
  EXPECT_EQ(bare.files[31].path(), company.path() + "/ACCESS.DTA");
  // The same length as the user records that CompanyFixture writes; if the two drift apart, the
  // user files of these tests no longer match what the driver reads.
  EXPECT_EQ(bare.files[31].record_length(), 3974u);
}

TEST(Connect, AppliesTheDataSourceKeys) {
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  // A reference into settings, so the later assignments through co are seen by the next connect
  // without building the settings again.
  auto& co = settings.dataSources["Co"];
  co["TempPathname"] = "/var/tmp/x";
  co["UseIndex"] = "no";
  co["SeparatorChar"] = "#";
  co["SqlFileTable"] = "YES";
  co["BindParamEarly"] = "Yes";
  co["CodePage"] = "1250";
  Connection connection;
  ConnectWithDsn(connection, "Co", "manager", "", settings);
  EXPECT_EQ(connection.tempPath, "/var/tmp/x");
  EXPECT_FALSE(connection.useIndexes);
  EXPECT_EQ(connection.separator, '#');
  EXPECT_EQ(connection.fileUsage, 1u);
  EXPECT_TRUE(connection.bindParamsEarly);
  EXPECT_EQ(connection.codePage, 1250);
  EXPECT_EQ(connection.expressionScale, 4);

  // TempPathname is still set, so UseDataPath has to win over it for the two paths to be equal.
  // Its odd spelling shows that the case of yes does not matter.
  co["UseDataPath"] = "yEs";
  co["CodePage"] = "rubbish";
  // Only no switches the indexes off; false is not recognised and leaves them on. The connection
  // had them off from the first connect, so this also shows that a new connect starts again from
  // the defaults.
  co["UseIndex"] = "false";
  ConnectWithDsn(connection, "Co", "manager", "", settings);
  EXPECT_EQ(connection.tempPath, connection.dataPath);
  EXPECT_TRUE(connection.useIndexes);
  EXPECT_EQ(connection.codePage, kDefaultCodePage);
}

// Empty, negative or malformed text gives the default of 64 MB, while 0 is a valid value and stays
// 0. Blanks around a number are ignored, but a unit after it is not accepted.
TEST(Connect, ResultMemoryIsReadInMegabytes) {
  constexpr std::size_t kMB = std::size_t{1} << 20;
  // The limit for values too large to hold in bytes: 99999999999999 times 2^20 is about 1.05 *
  // 10^20, beyond a 64-bit size, so the result must stop at the maximum rather than wrap to a
  // small number.
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  const struct {
    const char* value;
    std::size_t bytes;
  } cases[] = {
      {"", 64 * kMB},     {"0", 0},           {"1", kMB},       {" 256 ", 256 * kMB},
      {"-1", 64 * kMB},   {"12MB", 64 * kMB}, {"x", 64 * kMB},  {"99999999999999", kAll},
  };
  for (const auto& c : cases) {
    DataSourceSettings keys;
    keys.resultMemoryMB = c.value;
    Connection connection;
    // Called directly, so the table needs no company on disk; the connect further down shows that
    // the key takes the same way from a data source.
    ApplyDataSourceSettings(connection, keys, "/co");
    EXPECT_EQ(connection.resultMemoryBytes, c.bytes) << '"' << c.value << '"';
  }

  // Through a connect, from the data source's own key.
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  settings.dataSources["Co"]["ResultMemoryMB"] = "8";
  Connection connection;
  ConnectWithDsn(connection, "Co", "manager", "", settings);
  EXPECT_EQ(connection.resultMemoryBytes, 8 * kMB);
}

// Only the first character counts, so #x gives #. An empty or refused character falls back to the
// underscore, and a yes for the space setting, in any case, wins over the character: $ with Yes
// gives a space.
TEST(Connect, NameSeparatorRules) {
  struct Case {
    const char* separatorChar;
    const char* separatorSpace;
    char result;
  };
  const Case cases[] = {
      {"", "", '_'},   {"+", "", '_'},  {"#x", "", '#'}, {"'", "", '_'},  {"\"", "", '_'},
      {"*", "", '_'},  {"/", "", '_'},  {"$", "No", '$'}, {"$", "Yes", ' '}, {"", "yes", ' '},
      {"~", "", '~'},  {"|", "", '_'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameSeparator(c.separatorChar, c.separatorSpace), c.result) << c.separatorChar << c.separatorSpace;
  }
}

TEST(Connect, ReadsTheLedgerTextsAndNetMessages) {
  TestSettings settings;
  Connection connection;
  // The settings are empty here, so the texts checked next are the built-in defaults.
  ReadApplicationSettings(connection, settings);
  EXPECT_EQ(connection.ledgerTexts.invoice, "Goods/Services");
  EXPECT_EQ(connection.ledgerTexts.credit, "Credit");
  EXPECT_EQ(connection.ledgerTexts.discount, "Discount");
  EXPECT_EQ(connection.ledgerTexts.payment, "Payment");
  EXPECT_FALSE(connection.netMessages);

  // The credit text is longer than the 59 characters that are kept, so 80 are cut to 59.
  // NetMessages has to reach both the connection and its wait policy.
  settings.apps[AppSettingsFile()]["VOKA"] = {{"CrdText", std::string(80, 'c')}, {"PayText", "Receipt"}};
  settings.apps[std::string(kNetMessagesFile)]["QNW3"] = {{"NetMessages", "1"}};
  ReadApplicationSettings(connection, settings);
  EXPECT_EQ(connection.ledgerTexts.credit, std::string(59, 'c'));
  EXPECT_EQ(connection.ledgerTexts.payment, "Receipt");
  EXPECT_TRUE(connection.netMessages);
  EXPECT_TRUE(connection.waitPolicy.net_messages);

  // The installation's settings come from the configuration directory.
  Connection installed;
  ReadApplicationSettings(installed, SystemSettings());
  EXPECT_EQ(installed.ledgerTexts.invoice, "Sales");
  EXPECT_EQ(installed.ledgerTexts.credit, "Credit");
  EXPECT_TRUE(installed.netMessages);
}

TEST(Connect, CutsTheDataSourceNameAt131Characters) {
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  const std::string longName(200, 'D');
  Connection connection;
  // The cut name names no data source, so the company comes from DIR=.
  const auto result = DriverConnect(connection, "DSN=" + longName + ";UID=manager;DIR=" + company.path(),
                                    kDriverNoPrompt, settings);
  EXPECT_TRUE(result.connected);
  // The 200 characters are cut to the first 131, and the cut name is what the connection keeps,
  // even though it matches no data source.
  EXPECT_EQ(connection.dataSourceName, longName.substr(0, 131));
}

TEST(DriverConnect, BuildsTheOutStringFromTheKeysGiven) {
  CompanyFixture company;
  const auto settings = test::SettingsFor(company);
  Connection connection;
  auto result = DriverConnect(connection, "DSN=Co;UID=manager;PWD=", kDriverNoPrompt, settings);
  EXPECT_TRUE(result.connected);
  EXPECT_EQ(result.outString, "DSN=Co;UID=manager;PWD=;");

  // The out string has a fixed form: the keyword becomes Driver, and UID and PWD appear empty
  // although neither was given. DIR and the report values follow them.
  result = DriverConnect(connection, "DRIVER={Corvant};DIR=" + company.path() + ";UFID=3;AGEDDATE=20000",
                         kDriverNoPrompt, settings);
  EXPECT_EQ(result.outString, "Driver={Corvant};UID=;PWD=;DIR=" + company.path() + ";UFID=3;AGEDDATE=20000;");
  EXPECT_EQ(connection.report.ufid, 3);
  EXPECT_EQ(connection.report.agedDate, 20000);
  EXPECT_EQ(connection.report.bfcfDate, 0);
}

// The report values are stored before the logon is tried, so a wrong password does not lose them.
TEST(DriverConnect, StoresTheReportValuesEvenWhenTheConnectFails) {
  CompanyFixture company;
  const auto settings = test::SettingsFor(company);
  Connection connection;
  EXPECT_EQ(CodeOf([&] {
              DriverConnect(connection, "DSN=Co;UID=manager;PWD=wrong;BFCFDATE=12;PYMTDATE=70000", kDriverNoPrompt,
                            settings);
            }),
            DiagCode::UserIDOrPasswordInvalid);
  EXPECT_EQ(connection.report.bfcfDate, 12);
  // The value is kept in 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(connection.report.pymtDate, static_cast<std::uint16_t>(70000));
  // SQLConnect leaves them as they were.
  ConnectWithDsn(connection, "Co", "manager", "", settings);
  EXPECT_EQ(connection.report.bfcfDate, 12);
}

// DIR counts as a key only where a new pair begins, after a semicolon. Inside the password the
// same letters are plain text, so the data path must remain that of the data source.
TEST(DriverConnect, APasswordContainingDirStaysThePassword) {
  CompanyFixture company;
  company.SetManagerPassword(Stored("abcDIR=/nowhere"));
  const auto settings = test::SettingsFor(company);
  Connection connection;
  const auto result = DriverConnect(connection, "DSN=Co;UID=manager;PWD=abcDIR=/nowhere", kDriverNoPrompt, settings);
  EXPECT_TRUE(result.connected);
  EXPECT_EQ(connection.dataPath, company.path() + "/");
  // Now a semicolon stands before DIR, which makes it a key that replaces the data source's path.
  // The password is wrong too, but the path fails first.
  EXPECT_EQ(CodeOf([&] { DriverConnect(connection, "DSN=Co;UID=manager;PWD=abc;DIR=/nowhere", kDriverNoPrompt, settings); }),
            DiagCode::CannotFindAllFilesInDataPath);
}

// Where a dialog would be needed, the call returns unconnected without an exception. A password
// that was given and is wrong throws even under kDriverComplete, while a missing one only leaves
// the call unconnected. The unlisted completion value 7 behaves like kDriverNoPrompt.
TEST(DriverConnect, CompletionCasesWithoutADialog) {
  CompanyFixture company;
  company.SetManagerPassword(Stored("boss"));
  const auto settings = test::SettingsFor(company);
  struct Case {
    const char* text;
    std::uint16_t completion;
    DiagCode failure;  // None: no exception
    bool connected;
  };
  const Case cases[] = {
      {"DSN=Co;UID=manager;PWD=boss", kDriverNoPrompt, DiagCode::None, true},
      {"DSN=Co;UID=manager;PWD=boss", 7, DiagCode::None, true},
      {"DSN=Co;UID=manager;PWD=boss", kDriverPrompt, DiagCode::None, false},
      {"DSN=Co;UID=manager;PWD=boss", kDriverComplete, DiagCode::None, true},
      {"DSN=Co;UID=manager;PWD=boss", kDriverCompleteRequired, DiagCode::None, true},
      {"DSN=Co;UID=manager;PWD=bad", kDriverComplete, DiagCode::UserIDOrPasswordInvalid, false},
      {"DSN=Co;UID=manager", kDriverComplete, DiagCode::None, false},  // needs a password: prompt
      {"DSN=Co;PWD=boss", kDriverComplete, DiagCode::None, false},    // no user: prompt
      {"DSN=Co;UID=manager", kDriverNoPrompt, DiagCode::UserIDOrPasswordInvalid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " completion " + std::to_string(c.completion));
    Connection connection;
    DriverConnectResult result;
    // When the call throws, result keeps its default, which must read as not connected for the
    // next check to hold.
    EXPECT_EQ(CodeOf([&] { result = DriverConnect(connection, c.text, c.completion, settings); }), c.failure);
    EXPECT_EQ(result.connected, c.connected);
  }

  // Without a data source name the prompt would ask for the data path as well.
  for (std::uint16_t completion : {kDriverComplete, kDriverCompleteRequired}) {
    Connection connection;
    // The string is complete and would log on, as the kDriverNoPrompt call after it proves on the
    // same connection; only the missing data source name holds it back.
    EXPECT_FALSE(DriverConnect(connection, "Driver={Corvant};DIR=" + company.path() + ";UID=manager;PWD=boss",
                               completion, settings)
                     .connected);
    EXPECT_TRUE(DriverConnect(connection, "Driver={Corvant};DIR=" + company.path() + ";UID=manager;PWD=boss",
                              kDriverNoPrompt, settings)
                    .connected);
  }

  CompanyFixture open;  // no manager password: the first try succeeds
  const auto openSettings = test::SettingsFor(open);
  Connection connection;
  const auto result = DriverConnect(connection, "DSN=Co;UID=manager", kDriverComplete, openSettings);
  EXPECT_TRUE(result.connected);
  // PWD is added empty although the connection string had none, so the out string can be used
  // again as it stands.
  EXPECT_EQ(result.outString, "DSN=Co;UID=manager;PWD=;");
}

// Each attempt stops at a different step or gives the password in a different form, so that the
// search below covers the success path and the failures at logon, version check and file set-up.
TEST(Connect, TracesTheStepsButNeverThePassword) {
  CompanyFixture company;
  company.SetManagerPassword(Stored("Sw0rdfish"));
  const auto settings = test::SettingsFor(company);
  Connection connection;
  DriverConnect(connection, "DSN=Co;UID=manager;PWD=Sw0rdfish", kDriverNoPrompt, settings);
  // The braces make the semicolon part of the password, so this is a wrong password and fails at
  // the logon. CodeOf takes up the exception, and its result is not needed.
  CodeOf([&] { DriverConnect(connection, "DSN=Co;UID=manager;PWD={Sw0rdfish;x}", kDriverNoPrompt, settings); });
  CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "Sw0rdfish!", settings); });
  company.SetVersion(0x11, 0x02);
  CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "Sw0rdfish", settings); });
  // Has to come last: SetVersion patches SETUP.DTA and needs it to be there.
  company.RemoveFile("SETUP.DTA");
  CodeOf([&] { ConnectWithDsn(connection, "Co", "manager", "Sw0rdfish", settings); });

  const std::string trace = test::TracedText();
  EXPECT_EQ(trace.find("Sw0rdfish"), std::string::npos);
  EXPECT_NE(trace.find("DSN=Co;UID=manager"), std::string::npos);
  EXPECT_NE(trace.find("\r\n{InternalConnect, DSN=Co, UID=manager, DIR=."), std::string::npos);
  EXPECT_NE(trace.find(" InternalConnect}\r\n"), std::string::npos);
  EXPECT_NE(trace.find("\r\nInternalConnect: DnmLogon failed}"), std::string::npos);
  EXPECT_NE(trace.find("\r\nInternalConnect: DnmVerCheck failed}"), std::string::npos);
  EXPECT_NE(trace.find("\r\nInternalConnect: InitVornFiles failed}"), std::string::npos);
}

// An empty password needs no cipher, so it still logs on where the company has none. Any other is
// refused, even the right one, because it cannot be compared with the stored form.
TEST(Connect, WithoutACipherKeyOnlyEmptyPasswordsLogOn) {
  CompanyFixture company;
  auto settings = test::SettingsFor(company);
  settings.drivers["Corvant"].erase("LogonCipherKey");
  EXPECT_EQ(CodeOf([&] { Connection c; ConnectWithDsn(c, "Co", "manager", "", settings); }), DiagCode::None);
  EXPECT_EQ(CodeOf([&] { Connection c; ConnectWithDsn(c, "Co", "manager", "x", settings); }),
            DiagCode::UserIDOrPasswordInvalid);
  company.SetManagerPassword(Stored("boss"));
  EXPECT_EQ(CodeOf([&] { Connection c; ConnectWithDsn(c, "Co", "manager", "boss", settings); }),
            DiagCode::UserIDOrPasswordInvalid);
}

}  // namespace
}  // namespace corvant
