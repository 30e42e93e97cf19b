// Report work files and chart layout files: which file a report table reads, and that the
// driver never creates one.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"
#include "catalog/file_table_setup.h"
#include "catalog/work_files.h"
#include "scratch_directory.h"

namespace corvant {
namespace {

using testing::ScratchDirectory;

const CatalogTable& Table(const char* name) {
  const CatalogTable* table = FindCatalogTable(name);
  EXPECT_NE(table, nullptr) << name;
  return *table;
}

TEST(PrepareWorkFile, WithoutAReportFileTheTableIsEmptyAndNothingIsCreated) {
  ScratchDirectory dir;
  // Both files fit the REMITT prefix, yet with no number in the context neither may be picked.
  dir.Write("REMITT.001.VKX");
  dir.Write("REMITT.002.VKX");
  const auto before = dir.Names();
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  ReportTableContext context;
  // NoRows tells the caller to treat the table as empty; it is not an error.
  EXPECT_EQ(PrepareWorkFile(files, Table("REMITTANCE"), dir.path(), context), WorkFileSetup::NoRows);
  EXPECT_EQ(dir.Names(), before);
  // The record length is set even without a file, so the layout of the empty table is known. The
  // open count shows that nothing was opened.
  EXPECT_EQ(files[file_id::kRemittanceWork].record_length(), 729u);
  EXPECT_EQ(files[file_id::kRemittanceWork].open_count(), 0);
}

TEST(PrepareWorkFile, AReportFileNumberNamesTheNumberedWorkFile) {
  ScratchDirectory dir;
  dir.Write("remitt.005.vkx");
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  ReportTableContext context;
  context.workFileNumber = 5;
  // Number 5 is formatted as REMITT.005.VKX and then matched to the lower-case file on disk.
  EXPECT_EQ(PrepareWorkFile(files, Table("REMITTANCE"), dir.path(), context), WorkFileSetup::Ready);
  EXPECT_EQ(files[244].path(), dir.File("remitt.005.vkx"));

  // A number without a file still names it; the open then fails for the caller to report.
  context.workFileNumber = 1000;
  EXPECT_EQ(PrepareWorkFile(files, Table("VAT_REV_CHARGE_HEADER"), dir.path(), context),
            WorkFileSetup::Ready);
  // No such file exists, so the path keeps the built spelling, with the four-digit number uncut.
  EXPECT_EQ(files[253].path(), dir.File("VAT_RC_HEADER.1000.VKX"));
  EXPECT_EQ(files[253].record_length(), 279u);
  // Only remitt.005.vkx is left in the directory, so naming a missing work file didn't create it.
  EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(PrepareWorkFile, CompanyTablesAreLeftAlone) {
  ScratchDirectory dir;
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  ReportTableContext context;
  // The number is set on purpose: a table that isn't a report table must ignore it and keep the
  // path from BuildFileTable.
  context.workFileNumber = 5;
  EXPECT_EQ(PrepareWorkFile(files, Table("SALES_LEDGER"), dir.path(), context),
            WorkFileSetup::NotReportTable);
  EXPECT_EQ(files[8].path(), dir.File("SALES.DTA"));
}

// CATEGORY.DTA with one 798-byte record per chart, named as given.
std::string ChartRecords(std::initializer_list<const char*> names) {
  std::string bytes;
  for (const char* name : names) {
    // The record starts as zeros and only the name's characters are copied, so the rest of the 798
    // bytes ends the name and pads the record. A name must be shorter than that.
    std::string record(798, '\0');
    std::memcpy(record.data(), name, std::strlen(name));
    bytes += record;
  }
  return bytes;
}

TEST(FindChartFile, SkipsDeletedChartsAndChartsWithoutALayoutFile) {
  ScratchDirectory dir;
  // A chart's number is its record position counted from 1. Record 1 is deleted, record 2 has no
  // 2.COA, and records 3 and 4 have layout files, so the search should give 3 and then 4.
  dir.Write("CATEGORY.DTA", ChartRecords({"@@DELETED-CHART@@", "No layout", "Live", "Last"}));
  dir.Write("1.COA");  // deleted chart: skipped although its layout exists
  dir.Write("3.coa");
  dir.Write("4.COA");
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  std::array<std::byte, 798> record{};
  ReportTableContext context;
  // chartRecord refers to this array instead of copying it, so the record of the chart found can
  // be read from it below.
  context.chartRecord = record;

  EXPECT_EQ(PrepareWorkFile(files, Table("CATEGORY"), dir.path(), context), WorkFileSetup::Ready);
  EXPECT_EQ(context.currentChart, 3u);
  EXPECT_EQ(files[file_id::kChartLayout].path(), dir.File("3.coa"));
  EXPECT_EQ(files[file_id::kChartLayout].record_length(), 96u);
  // Five bytes include the zero after "Live", so a longer name starting with Live would not pass.
  EXPECT_EQ(std::memcmp(record.data(), "Live", 5), 0);

  // The search goes on after context.currentChart, so a repeated call moves from chart 3 to 4. The
  // next call returns 0, meaning no more charts.
  EXPECT_EQ(FindChartFile(files, dir.path(), context), 4u);
  EXPECT_EQ(FindChartFile(files, dir.path(), context), 0u);
  EXPECT_EQ(context.currentChart, 4u);  // no further chart: the current one stays
}

TEST(FindChartFile, NoChartLeavesCategoryEmpty) {
  ScratchDirectory dir;
  // The 14 bytes after the one full record are too short to be a record and must not count as
  // chart 2.
  dir.Write("CATEGORY.DTA", ChartRecords({"@@DELETED-CHART@@"}) + "partial record");
  dir.Write("1.COA");
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  // No chartRecord is set here, so the search has to work without a buffer from the caller.
  ReportTableContext context;
  EXPECT_EQ(PrepareWorkFile(files, Table("CATEGORY"), dir.path(), context), WorkFileSetup::NoRows);
  EXPECT_EQ(context.currentChart, 0u);
  // With no chart found the path is built from chart number 0, and the directory has no such file.
  EXPECT_EQ(files[file_id::kChartLayout].path(), dir.File("0.COA"));

  // Without CATEGORY.DTA at all there is no chart either.
  dir.Remove("CATEGORY.DTA");
  EXPECT_EQ(FindChartFile(files, dir.path(), context), 0u);
}

}  // namespace
}  // namespace corvant
