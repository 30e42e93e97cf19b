// The row context: the VAT mode, the financial calendar, work buffers and the report dates,
// the control accounts and when NOMINAL.DTA is needed, and buffers reused by a second
// preparation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/company_data.h"
#include "accounts/computed_column.h"
#include "accounts/row_context.h"
#include "catalog/file_table_setup.h"
#include "diag/error.h"
#include "unit/exec/hand_company.h"

namespace corvant {
namespace {

using exec_test::HandCompany;

// Puts the low byte first whatever the host's byte order. Both at and at + 1 must lie inside the
// buffer.
std::uint16_t LoadU16(const std::vector<std::byte>& b, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | std::to_integer<unsigned>(b[at + 1]) << 8);
}

TEST(VatMode, FromTheSchemeTheSettingAndTheLocale) {
  struct Case { std::uint8_t vatCash; int setting; bool ireland; std::uint16_t mode; };
  // A vatCash of 4 gives mode 3 whatever the setting and locale, while 0 and 2 give 0. For 1 and 3
  // the mode is 2 only with the setting on and outside Ireland; otherwise it is 1.
  const Case cases[] = {
      {0, 1, false, 0}, {2, 1, false, 0}, {4, 1, false, 3}, {4, 0, true, 3},
      {1, 1, false, 2}, {1, 1, true, 1},  {3, 1, false, 2}, {1, 0, false, 1}, {3, 0, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VatModeFor(c.vatCash, {c.setting, c.ireland}), c.mode) << int(c.vatCash) << " " << c.setting;
  }
  // The name must end after en_IE or go on with a dot or an at sign, so a longer country part such
  // as en_IEX does not match.
  EXPECT_TRUE(IsEnglishIrelandLocale("en_IE"));
  EXPECT_TRUE(IsEnglishIrelandLocale("en_IE.UTF-8"));
  EXPECT_TRUE(IsEnglishIrelandLocale("en_IE@euro"));
  EXPECT_FALSE(IsEnglishIrelandLocale("en_GB.UTF-8"));
  EXPECT_FALSE(IsEnglishIrelandLocale("en_IEX"));
  EXPECT_FALSE(IsEnglishIrelandLocale(""));
}

TEST(RowsPerRecord, FixedFactors) {
  // The second argument is a record count and the result is the total of rows: 10 journal records
  // at 3 rows each make 30.
  auto rows = [](const char* table, std::uint32_t n) { return RowsPerRecord(*FindCatalogTable(table), n); };
  EXPECT_EQ(rows("AUDIT_JOURNAL", 10), 30u);
  EXPECT_EQ(rows("AUDIT_VAT", 10), 30u);
  EXPECT_EQ(rows("CAT_TITLE", 2), 18u);
  EXPECT_EQ(rows("TAX_CODE", 1), 100u);
  EXPECT_EQ(rows("PERIOD", 1), 1u);
  EXPECT_EQ(rows("STOCK_COMP", 7), 7u);
  // 4294967295 times 100 does not fit 32 bits, so the result stays at the maximum instead of
  // wrapping to a small count.
  EXPECT_EQ(rows("TAX_CODE", 0xFFFFFFFF), 0xFFFFFFFFu);  // saturates
}

class RowContextTest : public ::testing::Test {
 protected:
  // The test's name and the process id keep tests that run at the same time out of each other's
  // directory. Leftovers under the same name go first.
  RowContextTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("corv_rowctx_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  ~RowContextTest() override { std::filesystem::remove_all(dir_); }

  // Writes the company to disk, so a test must finish its changes to the company before calling
  // this, and call it before Prepare. ASSERT_TRUE returns from the function, which therefore has
  // to be void and cannot be a constructor.
  void Open() {
    company.Write(dir_);
    connection.dataPath = dir_.string() + "/";
    ASSERT_TRUE(BuildFileTable(connection.files, connection.dataPath));
  }

  // Contexts for tables with every column of each as a field.
  void Prepare(std::initializer_list<const char*> names) {
    // Starts from new contexts on each call, so buffers do not survive it. A test of reuse has to
    // call PrepareTableContexts itself.
    tables.clear();
    fields.clear();
    for (const char* name : names) {
      TableContext t;
      t.table = FindCatalogTable(name);
      tables.push_back(std::move(t));
      for (const CatalogColumn& c : ColumnsOf(*tables.back().table)) {
        FieldContext f;
        // An index stays valid when tables grows and moves its elements, where a pointer into it
        // would not.
        f.table = static_cast<std::uint16_t>(tables.size() - 1);
        f.column = &c;
        fields.push_back(std::move(f));
      }
    }
    // The pair is the VAT setting and the Ireland flag, and 20000 serves as today's day number.
    PrepareTableContexts(tables, fields, connection, data, {1, false}, 20000);
  }

  HandCompany company;
  Connection connection;
  CompanyData data;
  std::vector<TableContext> tables;
  std::vector<FieldContext> fields;

 private:
  std::filesystem::path dir_;
};

TEST_F(RowContextTest, FinancialCalendarFromTheCompanyRecord) {
  // The stored month counts from zero: 3 makes period 1 April 2010. Period 10 is nine months
  // later, which passes December and so falls in January 2011.
  company.Setup().Put<std::uint8_t>(3504, 3).Put<std::uint16_t>(3505, 2010);
  Open();
  Prepare({"COMPANY"});
  auto month = [&](int p) {
    const CalendarMonth m = PeriodMonth(connection, p);
    return std::pair{m.month, m.year};
  };
  EXPECT_EQ(month(1), (std::pair{4, 2010}));
  EXPECT_EQ(month(9), (std::pair{12, 2010}));
  EXPECT_EQ(month(10), (std::pair{1, 2011}));
}

TEST_F(RowContextTest, ReportDatesInTheAgedBalancesBlock) {
  Open();
  Prepare({"AUDIT_HEADER"});
  // Stops the test if the block has another size, before the dates at offsets 0 and 2 are read
  // from it.
  ASSERT_EQ(tables[0].work[1].size(), 228u);
  EXPECT_EQ(LoadU16(tables[0].work[1], 0), 20000);  // today without AGEDDATE
  // In day numbers 14700 is 31 March 2010, so 14611, 89 days earlier, is 1 January 2010.
  connection.report.agedDate = 14611;
  connection.report.pymtDate = 14700;
  // The dates reach the work buffer during preparation, so changing the report settings has no
  // effect on it until this second call.
  Prepare({"AUDIT_HEADER"});
  EXPECT_EQ(LoadU16(tables[0].work[1], 0), 14611);
  EXPECT_EQ(LoadU16(tables[0].work[1], 2), 14700);
}

TEST_F(RowContextTest, ControlAccountsFromNominalRecords) {
  // This becomes nominal record 1, to which the first control number points. The space after 1100
  // is not part of the expected account text.
  company.AppendToFile(10).Put<char>(0, '1').Put<char>(1, '1').Put<char>(2, '0').Put<char>(3, '0').Put<char>(4, ' ');
  // The numbers 0 and 99 name no usable record; both must yield an empty text and not an error.
  company.Control().Put<std::uint32_t>(0, 1).Put<std::uint32_t>(4, 0).Put<std::uint32_t>(12, 99);
  Open();
  Prepare({"COMPANY"});
  EXPECT_EQ(data.ControlAccount(0), "1100");
  EXPECT_EQ(data.ControlAccount(1), "");  // record 0
  EXPECT_EQ(data.ControlAccount(2), "");  // beyond the end of NOMINAL.DTA
}

TEST_F(RowContextTest, NominalFileIsNeededOnlyForTheControlAccounts) {
  // The file has to be left out before Open writes the company. Opening still succeeds; the error
  // comes only when a prepared table needs the control accounts.
  company.Omit(10);
  Open();
  EXPECT_NO_THROW(Prepare({"STOCK"}));
  // Caught by hand because the error's code is checked as well as its type.
  try {
    Prepare({"COMPANY"});
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.code(), DiagCode::CannotOpenDataFile);
  }
}

TEST_F(RowContextTest, SecondPreparationReusesClearedBuffers) {
  Open();
  Prepare({"STOCK", "STOCK_COMP"});
  // Kept to show that the second preparation clears the same memory and does not allocate anew.
  const std::byte* record = tables[0].record.data();
  tables[0].record[5] = std::byte{7};
  tables[0].work[0][3] = std::byte{9};
  tables[1].multiplier = 4;
  tables[0].itemMemoOffset = 3;
  // Called directly, as Prepare would throw away the contexts whose reuse is tested. Each value
  // dirtied above must be back at its starting state.
  PrepareTableContexts(tables, fields, connection, data, {1, false}, 20000);
  EXPECT_EQ(tables[0].record.data(), record);
  EXPECT_EQ(tables[0].record[5], std::byte{0});
  EXPECT_EQ(tables[0].work[0][3], std::byte{0});
  EXPECT_EQ(tables[0].work[0].size(), 10802u);
  EXPECT_EQ(tables[1].multiplier, 1.0);
  EXPECT_EQ(tables[0].itemMemoOffset, 0u);
}

TEST_F(RowContextTest, ComputedFieldsGetTheirOwnStorageAndStateWords) {
  Open();
  Prepare({"AUDIT_SPLIT", "INVOICE"});
  for (const FieldContext& f : fields) {
    // A stored column is read straight from its source, while a computed one needs a separate
    // place for its result so that the source is not overwritten.
    if (f.column->IsComputed()) {
      EXPECT_NE(f.value, f.source) << f.column->name;
    } else {
      EXPECT_EQ(f.value, f.source) << f.column->name;
    }
  }
  EXPECT_EQ(tables[0].state[0], 1);  // INV_REF of the split: its header read for each record
  EXPECT_EQ(tables[0].state[1], 1);  // aged balances
  EXPECT_EQ(tables[1].state[2], 1);  // tax-rate analysis
}

TEST(ComputedColumns, EveryCodeOfTheCatalogHasItsComputation) {
  for (const CatalogTable& table : CatalogTables()) {
    for (const CatalogColumn& column : ColumnsOf(table)) {
      if (!column.IsComputed()) continue;
      const ComputationEntry* entry = FindComputation(column.code);
      // Ends the test on a missing entry, since the next check dereferences it. The table, column
      // and code in the message tell which one lacks its computation.
      ASSERT_NE(entry, nullptr) << table.name << "." << column.name << " " << column.code;
      EXPECT_NE(entry->compute, nullptr) << column.code;
    }
  }
  EXPECT_EQ(FindComputation(0), nullptr);
  EXPECT_EQ(FindComputation(55), nullptr);  // no column carries it
}

}  // namespace
}  // namespace corvant
