// Companies from JSON and the corvant-mkcompany command: a fixture file becomes the same
// files as the builder calls it stands for, bad input is named with its member path, and a
// refused command leaves nothing behind.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "company_writer/company_json.h"
#include "company_writer/writer_error.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

const std::filesystem::path kFixtures = std::filesystem::path(CORVANT_SOURCE_DIR) / "tests/unit/writer/fixtures";

TEST(CompanyJson, TheFixtureWritesItsRecords) {
  ScratchDir scratch;
  CompanyBuilder company;
  std::ifstream in(kFixtures / "small_company.json");
  std::stringstream text;
  text << in.rdbuf();
  BuildCompanyFromJsonText(company, text.str());
  company.Write(scratch / "co");
  const auto dir = scratch / "co";
  EXPECT_EQ(TextAt(RecordAt(dir / "SETUP.DTA", 13100, 1), 3, 61), "Fixture Traders Ltd");
  EXPECT_EQ(RecordAt(dir / "SETUP.DTA", 13100, 1)[3504], 3);
  EXPECT_EQ(U16At(RecordAt(dir / "SALES.DTA", 3683, 1), 1691), 14611);
  EXPECT_EQ(U32At(RecordAt(dir / "SALES.DTA", 3683, 1), 3532), 1u);
  EXPECT_EQ(U32At(RecordAt(dir / "HEADER.DTA", 669, 1), 216), 2u);
  EXPECT_EQ(U32At(RecordAt(dir / "SPLITS.DTA", 388, 1), 187), 1u);      // the allocation
  EXPECT_DOUBLE_EQ(DoubleAt(RecordAt(dir / "SPLITS.DTA", 388, 2), 135), 0);
  EXPECT_EQ(U32At(RecordAt(dir / "ACCOUNT.DTA", 10467, 1), 0), 1u);     // debtors control
  EXPECT_EQ(TextAt(RecordAt(dir / "STOCK.DTA", 5401, 1), 153, 31), "PART");
  EXPECT_EQ(U32At(RecordAt(dir / "STOCK.DTA", 5401, 2), 5364), 1u);
  EXPECT_EQ(U32At(RecordAt(dir / "INVOICE.DTA", 1962, 1), 1383), 2u);
  EXPECT_EQ(RecordAt(dir / "INVITEM.DTA", 593, 3)[311], 1);
  EXPECT_EQ(TextAt(RecordAt(dir / "CURRENCY.DTA", 114, 1), 31, 4), "GBP");
  // 0xFB is 0xFF without value 4: the fixture's first user has lost the sales ledger right.
  EXPECT_EQ(RecordAt(dir / "ACCESS.DTA", 3974, 1)[57 + 17], 0xFB);
  EXPECT_TRUE(std::filesystem::exists(dir / "REMITT.001.VKX"));
  EXPECT_TRUE(std::filesystem::exists(dir / "1.COA"));
  EXPECT_FALSE(std::filesystem::exists(dir / "QUEUE.DTA"));
}

// A memo column takes either a text or a number. The text goes to the memo file and the column
// keeps its offset; the number, here -1, is stored as it is and reads back as 0xFFFFFFFF.
TEST(CompanyJson, MemoColumnsTakeTheirTextIntoTheMemoFile) {
  ScratchDir scratch;
  CompanyBuilder company;
  BuildCompanyFromJsonText(company, R"({"tables": {"VAT_RETURN_RECEIPT": [
      {"UNIQUE_ID": 1, "NARRATIVE": "Submitted", "EXTRAINFO": -1}]}})");
  company.Write(scratch / "co");
  auto receipt = RecordAt(scratch / "co" / "VATRETURNRECEIPT.DTA", 176, 1);
  auto memo = ReadAll(scratch / "co" / "VATRTNMEMO.DTA");
  const std::uint32_t at = U32At(receipt, 151);
  EXPECT_EQ(at, 4u);  // after the empty memo at offset 0
  EXPECT_EQ(U16At(memo, at + 2), 9);
  // Comparing up to memo.end() also proves that nothing follows the text: 4 bytes of empty memo, a
  // 4-byte header and 9 characters make 17.
  EXPECT_EQ(std::string(memo.begin() + at + 4, memo.end()), "Submitted");
  EXPECT_EQ(U32At(receipt, 155), 0xFFFFFFFFu);
  EXPECT_EQ(std::filesystem::file_size(scratch / "co" / "CONTMEMO.DTA"), 0u);  // unused memo files stay empty
}

TEST(CompanyJson, BadInputIsNamedByItsPath) {
  struct Case { const char* json; const char* message; };
  const Case cases[] = {
      {R"({"customers": [{"ACCOUNT_REF": "A1", "NAMEX": "x"}]})", "customers[0].NAMEX: table SALES_LEDGER has no column NAMEX"},
      {R"({"customers": [{"ACCOUNT_REF": "A1", "NAME": 5}]})", "customers[0].NAME: SALES_LEDGER.NAME is VARCHAR and takes a text"},
      {R"({"nominal": [{"ACCOUNT_REF": "123456789"}]})", "nominal[0].ACCOUNT_REF: NOMINAL_LEDGER.ACCOUNT_REF: the text \"123456789\" has 9 characters; the field holds 8"},
      {R"({"tables": {"NO_TABLE": []}})", "tables.NO_TABLE: unknown table"},
      {R"({"extras": 1})", "extras: unknown member"},
      {R"({"settings": {"data_version": [17]}})", "settings.data_version: expected [major, minor]"},
      {R"({"nominal": [{"ACCOUNT_REF": "4"}], "transactions": [
          {"id": "a", "type": "JD", "date": "2024-01-01", "splits": [{"nominal": "4"}]},
          {"id": "b", "history": true, "type": "JC", "date": "2024-01-01", "splits": [{"nominal": "4"}]}],
        "allocations": [{"payment": "a", "invoice": "b", "amount": 1, "date": "2024-01-01"}]})",
       "allocations[0]: the payment and the invoice lie in different audit trails"},
      {R"({"transactions": [{"type": "XX", "date": "2024-01-01", "splits": []}]})", "transactions[0].type: \"XX\" is not a transaction type"},
      {R"({"transactions": [{"type": "JD", "date": "2024-13-01", "splits": []}]})", "transactions[0].date: \"2024-13-01\" is not a date"},
      {R"({"transactions": [{"type": "JD", "date": "2024-01-01", "splits": [{"nominal": "9"}]}]})", "transactions[0]: split on nominal account 9, which does not exist"},
      {R"({"allocations": [{"payment": "p", "invoice": "i", "amount": 1, "date": "2024-01-01"}]})", "allocations[0].payment: no transaction has the id \"p\""},
      {R"({"customers": [{"ACCOUNT_REF": "A1", "name": "x"}]})", "customers[0].name: unknown member"},
      {R"({"customers": [{"ACCOUNT_REF": "A1"}, {"ACCOUNT_REF": "A2", "NAME": "x", "NAME": "y"}]})",
       "customers[1].NAME: the member occurs twice"},
      {R"({"customers": [{"ACCOUNT_REF": "A1", "NAME": "中文"}]})",
       "customers[0].NAME: the text \"中文\" holds U+4E2D, which code page 1252 cannot store"},
      {R"({"settings": {"code_page": 437}})", "settings.code_page: the driver knows the code pages 1252, 28591 and 65001"},
      {R"({"settings": {"headers_in_use": 18446744073709551615}})", "settings.headers_in_use: the number 18446744073709551615 is too large"},
      {R"([1])", "the document: expected an object, found an array"},
      {R"({"company": {"NAME": "x",})", "line 1, column 26: syntax error while parsing object key"},
      {"{\n  \"company\": [1,\n  2", "line 3, column 4: syntax error while parsing array"},
      {"{\"company\": {\"NAME\": \"Caf\xE9\"}}", "line 1, column 27: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
  };
  for (const auto& c : cases) {
    CompanyBuilder company;
    try {
      BuildCompanyFromJsonText(company, c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const WriterError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(CompanyJson, TextsAreStoredInTheCompanysCodePage) {
  struct Case { const char* settings; std::string stored; };
  const Case cases[] = {
      {"", "Caf\xE9 \x80 5"},                                  // Windows-1252 unless said otherwise
      {R"("settings": {"code_page": 65001},)", "Café € 5"},      // stored as UTF-8
      {R"("settings": {"code_page": 28591},)", ""},            // ISO 8859-1 has no euro sign
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    CompanyBuilder company;
    const std::string json = std::string("{") + c.settings + R"( "customers": [{"ACCOUNT_REF": "A1", "NAME": "Café € 5"}],
        "users": [{"name": "JOSÉ", "password": ""}]})";
    if (c.stored.empty()) {
      EXPECT_THROW(BuildCompanyFromJsonText(company, json), WriterError) << c.settings;
      continue;
    }
    BuildCompanyFromJsonText(company, json);
    company.Write(scratch / "co");
    EXPECT_EQ(TextAt(RecordAt(scratch / "co" / "SALES.DTA", 3683, 1), 9, 61), c.stored) << c.settings;
    // User names are compared with the bytes a client sends: they stay as written.
    EXPECT_EQ(TextAt(RecordAt(scratch / "co" / "ACCESS.DTA", 3974, 1), 0, 57), "JOSÉ") << c.settings;
  }
}

// Runs the command with stdout and stderr into a file; the exit status.
int RunMkCompany(const std::string& args, const std::filesystem::path& output) {
  // The file redirection comes before 2>&1, so both streams reach the file, and each run
  // overwrites the output of the last. The arguments go through the shell unquoted, so paths in
  // them must hold no blanks or shell characters.
  const std::string command = std::string(CORVANT_BINARY_DIR) + "/corvant-mkcompany " + args + " >" + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  // system() returns a wait status, not the exit code, so it has to be unpacked. -1 covers a
  // command that did not exit normally and matches none of the codes the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::filesystem::path& path) {
  auto bytes = ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

class MkCompany : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp keeps the test body from running, so a build without the command skips
  // these tests instead of failing them.
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(CORVANT_BINARY_DIR) / "corvant-mkcompany")) {
      GTEST_SKIP() << "corvant-mkcompany is not built";
    }
  }
  // Googletest makes a new fixture object for each test, so each one starts with its own
  // ScratchDir.
  ScratchDir scratch;
};

TEST_F(MkCompany, TheThreeFormsWriteCompanies) {
  const auto out = scratch / "out.txt";
  EXPECT_EQ(RunMkCompany("demo " + (scratch / "demo").string(), out), 0) << Slurp(out);
  EXPECT_GT(std::filesystem::file_size(scratch / "demo" / "HEADER.DTA"), 100u * 669);
  EXPECT_EQ(RunMkCompany("synthetic " + (scratch / "syn").string() + " --splits 2000 --seed 3", out), 0) << Slurp(out);
  // --splits is the exact record count: SPLITS.DTA has no control record to add.
  EXPECT_EQ(std::filesystem::file_size(scratch / "syn" / "SPLITS.DTA"), 2000u * 388);
  EXPECT_EQ(RunMkCompany("from-json " + (kFixtures / "small_company.json").string() + " " + (scratch / "js").string(), out), 0)
      << Slurp(out);
  EXPECT_TRUE(std::filesystem::exists(scratch / "js" / "SETUP.DTA"));
}

// Exit status 1 is for input the command understood and refused: a full target, a bad member, 0
// splits. Status 2 is for a wrong command line: --splits left out or an unknown form.
TEST_F(MkCompany, RefusedInputExitsNonZeroAndLeavesNothing) {
  const auto out = scratch / "out.txt";
  // A non-empty target without --force.
  std::filesystem::create_directories(scratch / "full");
  { std::ofstream(scratch / "full" / "x") << "x"; }
  EXPECT_EQ(RunMkCompany("demo " + (scratch / "full").string(), out), 1);
  EXPECT_NE(Slurp(out).find("is not empty (use --force to replace it)"), std::string::npos) << Slurp(out);
  // A bad JSON file: the message names the file and the member; no directory appears.
  { std::ofstream(scratch / "bad.json") << R"({"customers": [{"ACCOUNT_REF": "A1", "BALANCE": "lots"}]})"; }
  EXPECT_EQ(RunMkCompany("from-json " + (scratch / "bad.json").string() + " " + (scratch / "new").string(), out), 1);
  EXPECT_NE(Slurp(out).find("bad.json: customers[0].BALANCE: SALES_LEDGER.BALANCE is DOUBLE and takes a number, not a text"),
            std::string::npos)
      << Slurp(out);
  EXPECT_EQ(RunMkCompany("synthetic " + (scratch / "new").string() + " --splits 0", out), 1);
  EXPECT_EQ(RunMkCompany("synthetic " + (scratch / "new").string(), out), 2);
  EXPECT_EQ(RunMkCompany("nothing " + (scratch / "new").string(), out), 2);
  // Four refused runs named this directory as their target, and none of them may have created it.
  EXPECT_FALSE(std::filesystem::exists(scratch / "new"));
  // The targets lie directly in the scratch directory, so a working directory left beside one of
  // them would show up in this listing.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".writing-"), std::string::npos) << entry.path();
  }
  // --force replaces the directory.
  EXPECT_EQ(RunMkCompany("demo " + (scratch / "full").string() + " --force", out), 0) << Slurp(out);
  // The old content must be gone: --force replaces the directory rather than writing into it.
  EXPECT_FALSE(std::filesystem::exists(scratch / "full" / "x"));
}

}  // namespace
}  // namespace corvant
