// The builder's directory: every registry file with its record length, values set by column
// name where the layouts put them, bad values refused, nothing left behind by a failure.
#include <unistd.h>

#include "company_writer/company_builder.h"
#include "company_writer/writer_error.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

TEST(BuilderBasics, WritesEveryRequiredFileWithWholeRecords) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.Write(scratch / "co");
  // id, name, record length: transcribed from the file list.
  struct Expect { const char* name; std::size_t length; std::size_t records; };
  // With nothing added, the ledger and audit files exist with no records at all. Each index
  // already holds one record, its end entry, and the setup and control files hold their single
  // record.
  const Expect files[] = {
      {"SETUP.DTA", 13100, 1}, {"ACCOUNT.DTA", 10467, 1}, {"INVITEM.DTA", 593, 1}, {"SAOITEM.DTA", 593, 1},
      {"PUOITEM.DTA", 593, 1}, {"SALES.DTA", 3683, 0},   {"HEADER.DTA", 669, 0},  {"SPLITS.DTA", 388, 0},
      {"USAGE.DTA", 218, 0},   {"MISCWWW.DTA", 590, 0},  {"STKINDEX.DTA", 35, 1}, {"SALINDEX.DTA", 13, 1},
  };
  for (const auto& f : files) {
    auto path = scratch / "co" / f.name;
    // file_size throws for a missing file, so the existence check has to stop the test first.
    ASSERT_TRUE(std::filesystem::exists(path)) << f.name;
    EXPECT_EQ(std::filesystem::file_size(path), f.length * f.records) << f.name;
  }
  // No temporary directory stays beside the company.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    // The company directory must be the only entry next to where it was written.
    EXPECT_EQ(entry.path().filename(), "co");
  }
}

TEST(BuilderBasics, SetValuePutsStoredColumnsAtTheirOffsets) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.Company().SetValue("NAME", std::string("Acme Trading Ltd"));
  company.Company().SetValue("QTY_DECIMAL_PLACE", std::int64_t{3});
  company.Company().SetValue("FLAT_RATE_VAT_PERCENT", 12.5);
  // The returned reference is used to fill in further columns of the stored record, which has to
  // happen before Write.
  Record& customer = company.AddCustomer("A001", "Alpha Stores");
  customer.SetValue("DATE_ACCOUNT_OPENED", CalendarDate{2010, 1, 1});
  // A whole number is accepted for this DOUBLE column and converted; it reads back below as
  // 5000.0.
  customer.SetValue("CREDIT_LIMIT", std::int64_t{5000});
  company.Write(scratch / "co");

  auto setup = RecordAt(scratch / "co" / "SETUP.DTA", 13100, 1);
  EXPECT_EQ(setup[0], 17);  // the data version the driver accepts
  EXPECT_EQ(setup[1], 1);
  EXPECT_EQ(TextAt(setup, 3, 61), "Acme Trading Ltd");
  EXPECT_EQ(U16At(setup, 1096), 3);
  EXPECT_DOUBLE_EQ(DoubleAt(setup, 12976), 12.5);
  auto sales = RecordAt(scratch / "co" / "SALES.DTA", 3683, 1);
  EXPECT_EQ(TextAt(sales, 0, 9), "A001");
  EXPECT_EQ(TextAt(sales, 9, 61), "Alpha Stores");
  // 1970-01-01 would be day 1, so a date 14610 days later is stored as 14611.
  EXPECT_EQ(U16At(sales, 1691), 14611);  // 2010-01-01
  EXPECT_DOUBLE_EQ(DoubleAt(sales, 1637), 5000.0);
}

TEST(BuilderBasics, RefusesBadValuesWithAClearMessage) {
  CompanyBuilder company;
  Record& customer = company.AddCustomer("A001", "Alpha");
  // The message is only a part of the text expected in the error; a null message marks a value
  // that must be accepted.
  struct Case { const char* column; FieldValue value; const char* message; };
  // The limits are tried just past their edge where they have one: 61 characters go into a field
  // that holds 60. The range for DEPT_NUMBER spans both signed and unsigned 16-bit values, so
  // 70000 is outside either.
  const Case cases[] = {
      {"NO_SUCH_COLUMN", std::int64_t{1}, "table SALES_LEDGER has no column NO_SUCH_COLUMN"},
      {"NAME", std::int64_t{1}, "SALES_LEDGER.NAME is VARCHAR and takes a text, not a whole number"},
      {"NAME", std::string(61, 'x'), "has 61 characters; the field holds 60"},
      {"CREDIT_LIMIT", std::string("lots"), "SALES_LEDGER.CREDIT_LIMIT is DOUBLE and takes a number, not a text"},
      {"DEPT_NUMBER", std::int64_t{70000}, "70000 lies outside -32768 ... 65535"},
      {"DATE_ACCOUNT_OPENED", std::string("2010-02-30"), "is not a date YYYY-MM-DD"},
      {"DEPT_NAME", std::string("Sales"), "SALES_LEDGER.DEPT_NAME is computed"},
      {"DISCOUNT_TYPE", std::int64_t{1}, nullptr},  // exists for SALES_LEDGER
  };
  for (const auto& c : cases) {
    if (c.message == nullptr) {
      EXPECT_NO_THROW(customer.SetValue(c.column, c.value)) << c.column;
      continue;
    }
    try {
      customer.SetValue(c.column, c.value);
      // Reached only when SetValue did not throw; without it a value wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.column << " accepted";
    } catch (const WriterError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  Record& supplier = company.AddSupplier("S001", "Supplies");
  EXPECT_THROW(supplier.SetValue("DISCOUNT_TYPE", std::int64_t{1}), WriterError);  // SALES_LEDGER only
  EXPECT_THROW(company.Append("NO_TABLE"), WriterError);
  EXPECT_THROW(company.Append("REMITTANCE"), WriterError);
}

TEST(BuilderBasics, ANonEmptyTargetNeedsForceAndAFailureLeavesNothing) {
  ScratchDir scratch;
  std::filesystem::create_directories(scratch / "co");
  { std::ofstream(scratch / "co" / "keep.txt") << "mine"; }
  CompanyBuilder company;
  // The target already holds a file, so without force the write is refused and that file stays.
  EXPECT_THROW(company.Write(scratch / "co"), WriterError);
  EXPECT_TRUE(std::filesystem::exists(scratch / "co" / "keep.txt"));

  // A failure while writing (a control account that names no nominal account) leaves the
  // target untouched and no temporary directory behind.
  CompanyBuilder broken;
  // The unknown account is accepted at this point; the code is checked against the nominal
  // accounts only during Write.
  broken.SetControlAccount(ControlAccount::Debtors, "1100");
  // Force is set so that the non-empty target can't be the cause of the error, leaving the control
  // account as the only one.
  EXPECT_THROW(broken.Write(scratch / "co", {.force = true}), WriterError);
  EXPECT_TRUE(std::filesystem::exists(scratch / "co" / "keep.txt"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(scratch.path())) ++entries;
  // The one entry is the target itself; a leftover temporary directory would make it two.
  EXPECT_EQ(entries, 1);

  // With force the old directory is replaced as a whole, not merged into, so files that don't
  // belong to the company disappear.
  company.Write(scratch / "co", {.force = true});
  EXPECT_FALSE(std::filesystem::exists(scratch / "co" / "keep.txt"));
  EXPECT_TRUE(std::filesystem::exists(scratch / "co" / "SETUP.DTA"));
}

}  // namespace
}  // namespace corvant
