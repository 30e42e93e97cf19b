// Connecting through unixODBC: SQLConnect and SQLDriverConnect against written companies,
// the failures with their states and messages, logon rules, the out string, and a trace
// that never holds a password.
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "company_writer/company_builder.h"
#include "company_writer/password_cipher.h"
#include "connect/logon_cipher.h"
#include "integration/odbc_env.h"
#include "unit/connect/company_fixture.h"

namespace {

using corvant::test::CompanyFixture;
using corvant::test::UserRecord;
using corvant::testing::OdbcDataSource;
using corvant::testing::OdbcEnvironment;

// The same key and IV serve three places: Stored enciphers the hand-made passwords with them,
// WriteWithCompanyWriter builds its cipher from them, and World appends them to odbcinst.ini. The
// three must agree, or correct passwords would be refused.
constexpr const char* kKey = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
constexpr const char* kIv = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";

// value() throws when enciphering yields nothing, so a failure stops World from being built
// instead of storing a wrong password. Empty passwords do not pass through here; the fixtures
// store them as a plain "".
std::string Stored(const std::string& plain) {
  return corvant::EncipherPassword(corvant::CipherSettings{kKey, kIv, "", ""}, plain).value();
}

// Sets all bits of the 624 rights bytes, then clears the bit of value 4 in one of them: 0xFF -
// 0x04 = 0xFB. The index is not checked and must stay below 624.
std::vector<std::uint8_t> RightsWithout(std::size_t byte) {
  std::vector<std::uint8_t> rights(624, 0xFF);
  rights[byte] = 0xFB;
  return rights;
}

// The companies and data sources of this test process, in a directory of its own (ctest
// runs the tests of this program as parallel processes).
struct World {
  std::filesystem::path dir = std::filesystem::path(CORVANT_IT_DIR) / std::to_string(getpid());
  std::map<std::string, std::unique_ptr<CompanyFixture>> companies;
  std::unique_ptr<OdbcEnvironment> odbc;
  std::string traceFile;

  // The order matters: the companies must exist before their paths go into the data sources, and
  // the data sources before OdbcEnvironment is made. The cipher lines are appended last, and all
  // of it is done before the first connect.
  World() {
    std::filesystem::create_directories(dir / "config");
    traceFile = (dir / "trace.log").string();
    std::ofstream(dir / "config" / "QNWODBC.INI") << "[Debug]\nOutputTo=" << traceFile << "\nConnect=Yes\n";
    // The driver is loaded into this process and shares its environment, so the variable is set
    // before any connect. The 1 replaces a value inherited from the shell.
    setenv("CORVANT_CONFIG_DIR", (dir / "config").c_str(), 1);

    auto& named = Add("Named");
    named.SetManagerPassword(Stored("boss"));
    named.SetAccessSwitch(1);
    // Each record serves a row of the logon test: ALICE lacks one right, SAM appears twice with
    // different passwords, and BOB has an empty password.
    named.WriteUsers({{"ALICE", Stored("a1"), RightsWithout(17)},
                      {"SAM", Stored("one"), {}},
                      {"SAM", Stored("two"), {}},
                      {"BOB", "", {}}});
    // The access switch is not set here, unlike in Named. ALICE's record is there and her password
    // is right, yet the logon test expects her to be refused and an empty user to be let in.
    auto& switch0 = Add("Switch0");
    switch0.WriteUsers({{"ALICE", Stored("a1"), {}}});
    Add("Old").SetVersion(0x11, 0x02);
    Add("Missing").RemoveFile("SALES.DTA");
    auto& optional = Add("Optional");
    optional.RemoveFile("ACCESS.DTA");
    optional.RemoveFile("QUEUE.DTA");
    // ALICE's empty password would log on if her record were usable, as BOB's does in Named. The
    // logon test expects her to be refused here while the manager still gets in.
    auto& badUsers = Add("BadUsers");
    badUsers.SetAccessSwitch(1);
    badUsers.WriteUsers({{"ALICE", "", {}}}, 100);
    // The password itself contains the text of a DIR key, so a connection string that is cut at
    // the wrong place changes both the password and the data path.
    Add("DirPwd").SetManagerPassword(Stored("abcDIR=/nowhere"));
    WriteWithCompanyWriter();

    std::vector<OdbcDataSource> sources;
    // Each key of the map becomes a data source name, so the first argument of Add is what a test
    // passes as DSN. "Written" has no fixture and is added by hand from writtenPath, which
    // WriteWithCompanyWriter must have set by then.
    for (const auto& [name, company] : companies) sources.push_back({name, {{"DataPathname", company->path()}}});
    sources.push_back({"Written", {{"DataPathname", writtenPath}}});
    odbc = std::make_unique<OdbcEnvironment>(dir / "odbc", CORVANT_DRIVER_PATH, sources);
    // The cipher settings belong to the driver's section, the last one of odbcinst.ini.
    std::ofstream(odbc->dir() / "odbcinst.ini", std::ios::app)
        << "LogonCipherKey=" << kKey << "\nLogonCipherIV=" << kIv << "\n";
  }
  // The fixtures go first, then the whole directory. The overload with an error_code reports a
  // failed removal there instead of throwing, since an exception leaving a destructor would end
  // the process.
  ~World() {
    companies.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // A company as the company writer leaves it: manager password, named users, one of them
  // without the sales ledger.
  void WriteWithCompanyWriter() {
    writtenPath = (dir / "written").string();
    corvant::CompanyBuilder company;
    company.SetPasswordCipher(corvant::MakeLogonCipher(kKey, kIv));
    company.SetManagerPassword("boss");
    company.SetAccessRights(true);
    company.AddUser("ALICE", "wonder");
    corvant::Record& bob = company.AddUser("BOB", "");
    // Right 11 in the writer's numbering closes SALES_LEDGER to BOB, the same table that
    // RightsWithout(17) closes to ALICE. The rights test depends on the two matching.
    company.SetUserRight(bob, 11, false);
    // The data version the driver reads: the first two bytes of the company record.
    company.Company().bytes()[0] = std::byte{0x11};
    // 0x11 0x01 is accepted; the Old company differs in the second byte alone, 0x02, and is
    // refused with 08001. Both bytes must be set before Write puts the record on disk.
    company.Company().bytes()[1] = std::byte{0x01};
    company.Write(writtenPath);
  }
  std::string writtenPath;

  // The fixture lives on the heap, so the returned reference stays valid while more companies are
  // added. Adding a name a second time would destroy the first fixture and leave references to it
  // dangling.
  CompanyFixture& Add(const std::string& name) { return *(companies[name] = std::make_unique<CompanyFixture>()); }
  // at() throws for a name that was never added, where operator[] would insert a null pointer.
  // "Written" is not in the map either.
  std::string PathOf(const std::string& name) { return companies.at(name)->path(); }
};

// Built on the first call and destroyed at process exit, so the tests of one process share its
// companies and its trace file.
World& TheWorld() {
  static World world;
  return world;
}

// state, message and more are filled when rc is SQL_ERROR. After SQL_NO_DATA or
// SQL_SUCCESS_WITH_INFO they stay empty, even if the Driver Manager holds a record.
struct Outcome {
  SQLRETURN rc = SQL_ERROR;
  std::string state;
  std::string message;
  std::string out;  // SQLDriverConnect's out string
  std::vector<std::string> more;  // the messages of the records after the first
};

class Connect : public ::testing::Test {
 protected:
  // The world comes first so that the ini files are complete before the Driver Manager is used.
  // The ODBC version must be set before a connection handle is allocated, or that allocation fails
  // with a sequence error.
  void SetUp() override {
    TheWorld();
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_SUCCESS);
    ASSERT_EQ(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_SUCCESS);
  }
  void TearDown() override { SQLFreeHandle(SQL_HANDLE_ENV, env_); }

  // Runs work on a fresh connection handle, collects the diagnostics of a failure, then
  // disconnects and frees the handle. What work returns becomes rc and decides both of those
  // steps; through the Outcome reference it can hand back more. Several threads may call it at
  // once, each with its own handle under the shared env_.
  template <class Work>
  Outcome WithConnection(Work&& work) {
    SQLHDBC dbc = SQL_NULL_HDBC;
    EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc), SQL_SUCCESS);
    Outcome outcome;
    outcome.rc = work(dbc, outcome);
    // Diagnostics belong to the handle and are lost when it is freed, so they are copied out
    // first.
    if (outcome.rc == SQL_ERROR) {
      SQLCHAR state[6] = {};
      SQLCHAR message[512] = {};
      SQLINTEGER native = 0;
      SQLSMALLINT length = 0;
      SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, message, sizeof message, &length);
      outcome.state = reinterpret_cast<char*>(state);
      outcome.message = reinterpret_cast<char*>(message);
      // Records count from 1; the loop starts at 2 and ends when SQLGetDiagRec has no further
      // record. It reuses the buffers, which is why the first record is copied before it.
      for (SQLSMALLINT i = 2; SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, i, state, &native, message, sizeof message, &length)); ++i) {
        outcome.more.emplace_back(reinterpret_cast<char*>(message));
      }
    }
    // A handle that is still connected cannot be freed, so a successful connect is undone first.
    // After a failed one there is nothing to disconnect.
    if (SQL_SUCCEEDED(outcome.rc)) SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return outcome;
  }

  Outcome ConnectDsn(const std::string& dsn, const std::string& uid, const std::string& pwd) {
    return WithConnection([&](SQLHDBC dbc, Outcome&) {
      return SQLConnect(dbc, Text(dsn), SQL_NTS, Text(uid), SQL_NTS, Text(pwd), SQL_NTS);
    });
  }

  Outcome DriverConnect(const std::string& in, SQLUSMALLINT completion = SQL_DRIVER_NOPROMPT) {
    return WithConnection([&](SQLHDBC dbc, Outcome& outcome) {
      // Zeroed, so that out reads as an empty string when a connect fails or ends without writing
      // to it.
      SQLCHAR out[1024] = {};
      SQLSMALLINT length = 0;
      // The Driver Manager refuses SQL_DRIVER_PROMPT without a window; the driver never uses it.
      int window = 0;
      const SQLHWND hwnd = completion == SQL_DRIVER_NOPROMPT ? nullptr : reinterpret_cast<SQLHWND>(&window);
      const SQLRETURN rc = SQLDriverConnect(dbc, hwnd, Text(in), SQL_NTS, out, sizeof out, &length, completion);
      outcome.out = reinterpret_cast<char*>(out);
      return rc;
    });
  }

  // ODBC takes non-const text even for input, hence the cast. The pointer lives as long as the
  // string: a temporary made from a literal lasts to the end of the full expression, which covers
  // the ODBC call it is passed to.
  static SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

  SQLHENV env_ = SQL_NULL_HENV;
};

// Every connect of an ODBC 3 application succeeds with 01000 from the Driver Manager, which
// sees an ODBC 2 driver.
#define EXPECT_CONNECTED(outcome)                                                      \
  do {                                                                                 \
    const Outcome& o_ = (outcome);                                                     \
    EXPECT_TRUE(SQL_SUCCEEDED(o_.rc)) << o_.rc << " " << o_.state << " " << o_.message; \
  } while (0)

// Looks for the text inside the message, because the Driver Manager puts bracketed component names
// in front of it. It compares the first record; later ones are in Outcome::more.
void ExpectFailure(const Outcome& outcome, const std::string& state, const std::string& message) {
  EXPECT_EQ(outcome.rc, SQL_ERROR);
  EXPECT_EQ(outcome.state, state) << outcome.message;
  EXPECT_NE(outcome.message.find(message), std::string::npos) << outcome.message;
}

TEST_F(Connect, ChecksVersionAndRequiredFiles) {
  EXPECT_CONNECTED(ConnectDsn("Optional", "manager", ""));  // no ACCESS.DTA, no QUEUE.DTA
  // Both failures carry 08001, so the message text is what tells a wrong version from a missing
  // file.
  ExpectFailure(ConnectDsn("Old", "manager", ""), "08001", "Data files are wrong version");
  ExpectFailure(ConnectDsn("Missing", "manager", ""), "08001", "Cannot find all files in data path");
}

// The record after the message names what is missing; an application that reads every
// record (isql does) shows it.
TEST_F(Connect, TheRecordAfterAFailureNamesWhatIsMissing) {
  const Outcome missing = ConnectDsn("Missing", "manager", "");
  ASSERT_EQ(missing.more.size(), 1u) << missing.message;
  EXPECT_NE(missing.more[0].find(TheWorld().companies["Missing"]->path() + "/: SALES.DTA is missing"), std::string::npos)
      << missing.more[0];
  // The library is named directly and no data source is involved, so DIR is the one source of the
  // path. The driver's message shows that path with a "/" added.
  const Outcome nowhere = DriverConnect(std::string("DRIVER={") + CORVANT_DRIVER_PATH + "};DIR=/no/such/company;UID=MANAGER");
  EXPECT_EQ(nowhere.state, "08001");
  ASSERT_EQ(nowhere.more.size(), 1u);
  EXPECT_NE(nowhere.more[0].find("Data path /no/such/company/: no such directory"), std::string::npos) << nowhere.more[0];
}

TEST_F(Connect, LogsOnManagerAndNamedUsers) {
  struct Case {
    const char* dsn;
    const char* uid;
    const char* pwd;
    bool accepted;
  };
  // The rows of SAM show that the search goes on past a first record with the right name and the
  // wrong password. "alice" matches the stored ALICE, so case does not count in names. An empty
  // user is refused in Named even with the manager's password but accepted in Switch0.
  const Case cases[] = {
      {"Named", "manager", "boss", true}, {"Named", "Manager", "", false},  {"Named", "", "boss", false},
      {"Named", "alice", "a1", true},     {"Named", "alice", "a2", false},  {"Named", "sam", "one", true},
      {"Named", "sam", "two", true},      {"Named", "bob", "", true},       {"Named", "carol", "", false},
      {"Switch0", "", "", true},          {"Switch0", "manager", "", true}, {"Switch0", "alice", "a1", false},
      {"BadUsers", "alice", "", false},   {"BadUsers", "manager", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dsn) + " " + c.uid + "/" + c.pwd);
    const Outcome outcome = ConnectDsn(c.dsn, c.uid, c.pwd);
    if (c.accepted) {
      EXPECT_CONNECTED(outcome);
    } else {
      // An unknown user, a wrong password and unusable user records give the same answer, so the
      // reply does not tell which part was wrong.
      ExpectFailure(outcome, "28000", "User ID or Password invalid");
    }
  }
}

TEST_F(Connect, LogsOnToAWrittenCompany) {
  EXPECT_CONNECTED(ConnectDsn("Written", "manager", "boss"));
  EXPECT_CONNECTED(ConnectDsn("Written", "alice", "wonder"));
  EXPECT_CONNECTED(ConnectDsn("Written", "Bob", ""));
  // Case counts in passwords though not in user names: "Wonder" fails for "wonder", while "Bob"
  // above finds BOB.
  ExpectFailure(ConnectDsn("Written", "alice", "Wonder"), "28000", "User ID or Password invalid");
  ExpectFailure(ConnectDsn("Written", "manager", ""), "28000", "User ID or Password invalid");
}

TEST_F(Connect, OutStringHoldsTheKeysGivenAndAlwaysUidAndPwd) {
  Outcome outcome = DriverConnect("DSN=Switch0;UID=manager;PWD=");
  ASSERT_TRUE(SQL_SUCCEEDED(outcome.rc)) << outcome.message;
  EXPECT_EQ(outcome.out, "DSN=Switch0;UID=manager;PWD=;");

  const std::string dir = TheWorld().PathOf("Named");
  outcome = DriverConnect(TheWorld().odbc->DriverConnectionString("dir=" + dir + ";uid=alice;pwd=a1;UFID=4"));
  ASSERT_TRUE(SQL_SUCCEEDED(outcome.rc)) << outcome.message;
  // The keys come back in a fixed order and spelling, whatever the input had: dir, uid, pwd, UFID
  // went in, and Driver, UID, PWD, DIR, UFID come out.
  EXPECT_EQ(outcome.out, "Driver={" + TheWorld().odbc->driverPath() + "};UID=alice;PWD=a1;DIR=" + dir + ";UFID=4;");

  // A library path with a blank and a ";" comes back in the braces it was given in, so the
  // out string connects again.
  const std::filesystem::path odd = TheWorld().dir / "my drivers;x";
  std::filesystem::create_directories(odd);
  // create_symlink throws if the name exists, as it does when the test is repeated within one
  // process.
  std::filesystem::remove(odd / "libcorvantodbc.so");
  std::filesystem::create_symlink(TheWorld().odbc->driverPath(), odd / "libcorvantodbc.so");
  const std::string driver = "{" + (odd / "libcorvantodbc.so").string() + "}";
  outcome = DriverConnect("DRIVER=" + driver + ";DIR=" + dir + ";UID=alice;PWD=a1");
  ASSERT_TRUE(SQL_SUCCEEDED(outcome.rc)) << outcome.message;
  EXPECT_EQ(outcome.out, "Driver=" + driver + ";UID=alice;PWD=a1;DIR=" + dir + ";");
  EXPECT_CONNECTED(DriverConnect(outcome.out));
}

TEST_F(Connect, APasswordContainingDirStaysThePassword) {
  EXPECT_CONNECTED(DriverConnect("DSN=DirPwd;UID=manager;PWD=abcDIR=/nowhere"));
  // With the ";" the password ends at "abc" and DIR replaces the path of the data source. The
  // answer is 08001 and not 28000, although "abc" is also a wrong password: the files are checked
  // before the logon.
  ExpectFailure(DriverConnect("DSN=DirPwd;UID=manager;PWD=abc;DIR=/nowhere"), "08001",
                "Cannot find all files in data path");
}

TEST_F(Connect, PromptsEndWithNoDataWhereThereIsNoDialog) {
  // SQL_DRIVER_PROMPT demands a dialog even when every key is given, so this ends with no data
  // although the same string connects under SQL_DRIVER_COMPLETE below.
  const Outcome prompt = DriverConnect("DSN=Named;UID=manager;PWD=boss", SQL_DRIVER_PROMPT);
  EXPECT_EQ(prompt.rc, SQL_NO_DATA) << prompt.state << " " << prompt.message;
  EXPECT_EQ(DriverConnect("DSN=Named;UID=manager", SQL_DRIVER_COMPLETE).rc, SQL_NO_DATA);
  EXPECT_EQ(DriverConnect("DSN=Named;PWD=boss", SQL_DRIVER_COMPLETE_REQUIRED).rc, SQL_NO_DATA);
  EXPECT_CONNECTED(DriverConnect("DSN=Named;UID=manager;PWD=boss", SQL_DRIVER_COMPLETE));
  // PWD is missing here too, but the manager of Switch0 logs on with an empty password, so nothing
  // has to be asked.
  EXPECT_CONNECTED(DriverConnect("DSN=Switch0;UID=manager", SQL_DRIVER_COMPLETE));
}

TEST_F(Connect, ALongDataSourceNameStillConnects) {
  // The Driver Manager finds the driver through DRIVER=; the name itself names no source.
  // It answers SQL_DATA_SOURCE_NAME of such a connection itself (the driver's cut of a long
  // name is a unit test's).
  const std::string name(200, 'N');
  const Outcome outcome = WithConnection([&](SQLHDBC dbc, Outcome&) {
    const std::string in = TheWorld().odbc->DriverConnectionString("DSN=" + name + ";UID=manager;DIR=" +
                                                                   TheWorld().PathOf("Switch0"));
    // No buffer and no length pointer are given for the out string; the connect must succeed
    // without them.
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, Text(in), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (rc != SQL_SUCCESS) return rc;
    SQLCHAR got[300] = {};
    SQLSMALLINT length = 0;
    return SQLGetInfo(dbc, SQL_DATA_SOURCE_NAME, got, sizeof got, &length);
  });
  EXPECT_TRUE(SQL_SUCCEEDED(outcome.rc)) << outcome.state << " " << outcome.message;
}

TEST_F(Connect, AUserWithoutTheRightCannotNameTheTable) {
  // Both users lack the read bit of rights byte 17: SALES_LEDGER is closed to them, other
  // tables are not. ALICE's record is made by hand, BOB's by the company writer.
  struct User {
    const char* dsn;
    const char* uid;
    const char* pwd;
  };
  for (const User user : {User{"Named", "alice", "a1"}, User{"Written", "bob", ""}}) {
    SCOPED_TRACE(user.dsn);
    std::map<std::string, std::string> states;
    const Outcome outcome = WithConnection([&](SQLHDBC dbc, Outcome&) {
      SQLRETURN rc = SQLConnect(dbc, Text(user.dsn), SQL_NTS, Text(user.uid), SQL_NTS, Text(user.pwd), SQL_NTS);
      if (!SQL_SUCCEEDED(rc)) return rc;
      // The statements are prepared and never executed, so the refusal has to come from
      // SQLPrepare. PURCHASE_LEDGER is the control that shows the user can name other tables.
      for (const char* sql : {"SELECT * FROM SALES_LEDGER", "SELECT * FROM PURCHASE_LEDGER"}) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_SUCCESS);
        const SQLRETURN prepared = SQLPrepare(stmt, Text(sql), SQL_NTS);
        SQLCHAR state[6] = {};
        SQLCHAR message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (prepared == SQL_ERROR) SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, message, sizeof message, &length);
        // Keeps "ok" or the state, a blank and the message. The first five characters are then the
        // state, which the checks below cut out with substr(0, 5).
        states[sql] = prepared == SQL_ERROR
                          ? std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message)
                          : "ok";
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      }
      // Still the result of SQLConnect, whatever the statements gave, so that WithConnection
      // disconnects.
      return rc;
    });
    ASSERT_TRUE(SQL_SUCCEEDED(outcome.rc)) << outcome.state << " " << outcome.message;
    // IM001 says that the driver does not support the function. rfind with position 0 tests the
    // start of the text alone.
    if (states["SELECT * FROM PURCHASE_LEDGER"].rfind("IM001", 0) == 0) GTEST_SKIP() << "prepare is not built yet";
    EXPECT_EQ(states["SELECT * FROM PURCHASE_LEDGER"], "ok");
    const std::string& denied = states["SELECT * FROM SALES_LEDGER"];
    EXPECT_EQ(denied.substr(0, 5), "42000") << denied;
    EXPECT_NE(denied.find("User does not have access rights"), std::string::npos) << denied;
  }
}

TEST_F(Connect, ConnectsOnSeveralThreadsAtOnce) {
  // Each connection reads the company and user files into buffers of its own: logons that
  // run side by side get each their own answer.
  struct Attempt {
    const char* uid;
    const char* pwd;
    bool accepted;
  };
  // Accepted and refused logons are mixed, two of them for the same user, so an answer that
  // reaches the wrong connection shows up as a wrong count.
  const Attempt attempts[] = {{"alice", "a1", true}, {"alice", "bad", false}, {"sam", "two", true}, {"manager", "x", false}};
  std::vector<std::thread> threads;
  // One counter for each thread, written by that thread alone and read after the joins, so no lock
  // is needed.
  std::vector<int> wrong(std::size(attempts), 0);
  for (std::size_t t = 0; t < std::size(attempts); ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives them, as they are joined before the function ends.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        const Outcome outcome = ConnectDsn("Named", attempts[t].uid, attempts[t].pwd);
        if (SQL_SUCCEEDED(outcome.rc) != attempts[t].accepted) ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t t = 0; t < std::size(attempts); ++t) EXPECT_EQ(wrong[t], 0) << attempts[t].uid << "/" << attempts[t].pwd;
}

TEST_F(Connect, TheTraceNeverHoldsThePassword) {
  DriverConnect("DSN=Named;UID=manager;PWD=boss");
  // ALICE's password is "a1", so this logon fails and leaves the "DnmLogon failed" entry looked
  // for below. The braces keep the ";" inside the value, which must be left out of the trace as a
  // whole.
  DriverConnect("DSN=Named;UID=alice;PWD={a1;x}");
  ConnectDsn("Named", "sam", "two");
  std::ifstream in(TheWorld().traceFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string trace = text.str();
  // The input string is shown with the password's value left out.
  EXPECT_NE(trace.find("{SQLDriverConnect DSN=Named;UID=manager;PWD=\r\n"), std::string::npos);
  EXPECT_NE(trace.find("{SQLDriverConnect DSN=Named;UID=alice;PWD=\r\n"), std::string::npos);
  EXPECT_NE(trace.find("InternalConnect: DnmLogon failed}"), std::string::npos);
  // Searches everything this process has traced so far. "two" was passed as an argument of
  // SQLConnect, the other two inside connection strings. A new secret must be a text that does not
  // turn up in the trace for another reason, such as in a path.
  for (const char* secret : {"boss", "a1;x", "two"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

}  // namespace
