// Logon against the company record and the user file, and the table rights that follow.
#include "connect/logon.h"

#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "unit/connect/connect_test_support.h"
#include "unit/error_code_of.h"

namespace corvant {
namespace {

using testing::CodeOf;
using test::CompanyFixture;
using test::Stored;
using test::UserRecord;

// Logs on to a temporary company through ConnectWithDsn and reduces the outcome to a code,
// DiagCode::None meaning accepted. Each call builds its settings afresh from the fixture, with the
// same test cipher that Stored uses, so the passwords written to the company and user records can
// match. Tests change the fixture first and connect afterwards. Those interested in the result
// pass a Connection, whose rights CheckTableRights then reads; the others use a local one that is
// thrown away.
DiagCode ConnectAs(const CompanyFixture& company, const std::string& user, const std::string& password,
                   Connection* out = nullptr) {
  Connection local;
  Connection& connection = out ? *out : local;
  const auto settings = test::SettingsFor(company);
  return CodeOf([&] { ConnectWithDsn(connection, "Co", user, password, settings); });
}

// Gives a full set of 624 rights bytes with the table right removed from one of them. The other
// bits of that byte stay set, so a refusal can come from this bit alone. The index must be below
// 624, as it is not checked.
std::vector<std::uint8_t> RightsWithout(std::size_t byte) {
  std::vector<std::uint8_t> rights(624, 0xFF);
  rights[byte] = static_cast<std::uint8_t>(~kTableRightBit);
  return rights;
}

TEST(Logon, ManagerAndNamedUsersFollowTheAccessSwitch) {
  CompanyFixture company;
  company.SetManagerPassword(Stored("boss"));
  // Bob's stored name keeps its trailing blanks and his password is empty, so only an empty
  // password logs him on.
  company.WriteUsers({{"ALICE", Stored("a1"), {}}, {"Bob   ", "", {}}});

  struct Case {
    std::uint16_t accessSwitch;
    const char* user;
    const char* password;
    bool accepted;
  };
  // Switch 0 admits the manager alone, while 1 and 2 admit named users too. The empty name changes
  // meaning with it: "boss" is accepted for it at 0 and refused at 1.
  const Case cases[] = {
      {0, "manager", "boss", true},
      {0, "MANAGER", "BOSS", false},  // passwords are enciphered as typed
      {0, "Manager", "", false},
      {0, "", "boss", true},  // an empty name is the manager while only the manager may log on
      {0, "alice", "a1", false},
      {1, "alice", "a1", true},
      {1, "ALICE", "a1", true},
      {1, "alice", "a2", false},
      {1, "bob", "", true},  // trailing blanks of the stored name do not count
      {1, "bob", "x", false},
      {1, "carol", "", false},
      {1, "manager", "boss", true},
      {1, "", "boss", false},
      {2, "alice", "a1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password + " switch " + std::to_string(c.accessSwitch));
    // The switch is rewritten before each logon, so the rows do not depend on their order.
    company.SetAccessSwitch(c.accessSwitch);
    // An unknown user such as carol and a wrong password such as a2 give the same code, so the
    // caller cannot tell which of the two was wrong.
    EXPECT_EQ(ConnectAs(company, c.user, c.password),
              c.accepted ? DiagCode::None : DiagCode::UserIDOrPasswordInvalid);
  }
}

TEST(Logon, ManagerWithoutPasswordAcceptsOnlyAnEmptyOne) {
  CompanyFixture company;
  // No manager password has been set in this fixture, so the stored one is empty.
  EXPECT_EQ(ConnectAs(company, "manager", ""), DiagCode::None);
  EXPECT_EQ(ConnectAs(company, "manager", "guess"), DiagCode::UserIDOrPasswordInvalid);
}

TEST(Logon, EmptyNameNeverMatchesABlankUserRecord) {
  CompanyFixture company;
  company.SetManagerPassword(Stored("boss"));
  // With the switch at 1 the empty name is no longer taken for the manager, which leaves the blank
  // records as the only possible match.
  company.SetAccessSwitch(1);
  // Both records would fit an empty name once blanks are trimmed, and their empty passwords would
  // fit as well. The refusal must therefore come from the name being empty.
  company.WriteUsers({{"", "", {}}, {"   ", "", {}}});
  EXPECT_EQ(ConnectAs(company, "", ""), DiagCode::UserIDOrPasswordInvalid);
}

TEST(Logon, MalformedOrMissingUserFileRejectsNamedUsersOnly) {
  CompanyFixture company;
  company.SetAccessSwitch(1);
  const std::vector<UserRecord> users = {{"ALICE", "", {}}};
  struct Case {
    const char* what;
    std::size_t extraBytes;
    bool present;
  };
  for (const Case c : {Case{"one byte too many", 1, true}, Case{"no user file", 0, false}}) {
    SCOPED_TRACE(c.what);
    if (c.present) {
      company.WriteUsers(users, c.extraBytes);
    } else {
      company.RemoveFile("ACCESS.DTA");
    }
    Connection connection;
    EXPECT_EQ(ConnectAs(company, "alice", "", &connection), DiagCode::UserIDOrPasswordInvalid);
    // After a refused logon, file slot 31 must have record length 0, whether the file was
    // malformed or absent.
    EXPECT_EQ(connection.files[31].record_length(), 0u);
    // The manager is checked without the user file, so damage to that file does not lock the
    // manager out.
    EXPECT_EQ(ConnectAs(company, "manager", ""), DiagCode::None);
  }
  // A file that exists but holds no bytes is refused in the same way.
  company.WriteFile("ACCESS.DTA", {});
  EXPECT_EQ(ConnectAs(company, "alice", ""), DiagCode::UserIDOrPasswordInvalid);
  // The same user is accepted once the file is well formed, which shows that the refusals above
  // came from the file and not from the name or password.
  company.WriteUsers(users);
  EXPECT_EQ(ConnectAs(company, "alice", ""), DiagCode::None);
}

TEST(Logon, DuplicateNamesLogOnWithTheRightsOfTheRecordWhosePasswordMatches) {
  CompanyFixture company;
  company.SetAccessSwitch(1);
  // The search has to go on after a name whose password fails, or "two" would never reach the
  // second record. Byte 17 guards the sales ledger and byte 91 the purchase ledger, so the refused
  // ledger tells which record was used.
  company.WriteUsers({{"SAM", Stored("one"), RightsWithout(17)}, {"SAM", Stored("two"), RightsWithout(91)}});
  Connection first;
  ASSERT_EQ(ConnectAs(company, "sam", "one", &first), DiagCode::None);
  EXPECT_FALSE(CheckTableRights(first, table_number::kSalesLedger));
  EXPECT_TRUE(CheckTableRights(first, table_number::kPurchaseLedger));
  Connection second;
  ASSERT_EQ(ConnectAs(company, "sam", "two", &second), DiagCode::None);
  EXPECT_TRUE(CheckTableRights(second, table_number::kSalesLedger));
  EXPECT_FALSE(CheckTableRights(second, table_number::kPurchaseLedger));
  EXPECT_EQ(ConnectAs(company, "sam", "three"), DiagCode::UserIDOrPasswordInvalid);
}

TEST(Logon, RightsBytesGuardTheirTables) {
  struct Case {
    std::uint16_t table;
    std::size_t byte;
  };
  // Several tables can hang on one byte: both stock tables use 195, and the chart list, category
  // title and category tables share 138.
  const Case guarded[] = {
      {table_number::kSalesLedger, 17}, {table_number::kPurchaseLedger, 91}, {table_number::kNominalLedger, 139},
      {32, 169},                        {table_number::kStock, 195},          {table_number::kStockComp, 195},
      {table_number::kInvoice, 31},     {table_number::kSalesOrder, 58},      {table_number::kPurchaseOrder, 111},
      {62, 290},                        {table_number::kChartList, 138},      {table_number::kCatTitle, 138},
      {table_number::kCategory, 138},
  };
  for (const Case& c : guarded) {
    SCOPED_TRACE(c.table);
    Connection connection;
    connection.rights.fill(0xFF);
    EXPECT_TRUE(CheckTableRights(connection, c.table));
    // Only the table right is cleared, in one byte of an otherwise full set, so the refusal ties
    // the table to exactly this byte.
    connection.rights[c.byte] = static_cast<std::uint8_t>(~kTableRightBit);
    EXPECT_FALSE(CheckTableRights(connection, c.table));
    // The callable made from the connection must give the same answer as the direct check.
    EXPECT_FALSE(TableRightsCheck(connection)(c.table));
    EXPECT_TRUE(CheckTableRights(connection, table_number::kCompany));
  }
  Connection none;  // no right at all: unlisted tables stay open
  EXPECT_TRUE(CheckTableRights(none, table_number::kAuditHeader));
  EXPECT_FALSE(CheckTableRights(none, table_number::kSalesLedger));
}

TEST(Logon, TheManagerHoldsEveryRight) {
  CompanyFixture company;
  company.SetAccessSwitch(1);
  company.WriteUsers({{"ALICE", "", RightsWithout(17)}});
  Connection connection;
  ASSERT_EQ(ConnectAs(company, "manager", "", &connection), DiagCode::None);
  // The manager's rights are filled in without regard to any user record, including the restricted
  // one written above.
  for (std::uint8_t byte : connection.rights) ASSERT_EQ(byte, 0xFF);
  // The same connection is used again on purpose: the second logon must replace the manager's full
  // rights, or the sales ledger would stay open to alice.
  ASSERT_EQ(ConnectAs(company, "alice", "", &connection), DiagCode::None);
  EXPECT_FALSE(CheckTableRights(connection, table_number::kSalesLedger));
  // The name is kept as typed, not as stored in the record ("ALICE").
  EXPECT_EQ(connection.userName, "alice");
}

}  // namespace
}  // namespace corvant
