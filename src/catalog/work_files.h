// The files of the report tables. The application writes a numbered work file for a report
// (REMITT.007.VKX for REMITTANCE and report file 7) and names it to us through the
// connection's UFID; CATEGORY reads the chart-of-accounts layout files ("3.COA") of the
// charts listed in CATEGORY.DTA. The driver only reads these files and never creates one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "files/data_file.h"

namespace corvant {

// Per-statement state of a report table.
struct ReportTableContext {
  std::uint32_t workFileNumber = 0;  // the connection's UFID; 0 when none was given
  std::uint32_t currentChart = 0;    // CATEGORY: the chart being read, 0 before the first
  std::span<std::byte> chartRecord;  // CATEGORY: receives the chart's CATEGORY.DTA record
                                     // (798 bytes); may be empty
};

// A chart's layout file: nine categories of 80 lines, 720 records in all.
inline constexpr std::uint32_t kChartLinesPerCategory = 80;
inline constexpr std::uint32_t kChartLayoutLines = 9 * kChartLinesPerCategory;

enum class WorkFileSetup {
  NotReportTable,  // the table reads a company file; nothing was done
  Ready,           // the slot names the file to read; opening it is the caller's business
  NoRows,          // there is no file to read: the table has no rows; do not open the slot
};

// Sets up the slot of a report table (its data file id, 244-256) before the statement opens
// its files: resets it with the table's record length and names its file.
//  - A report work table with a work-file number reads "<prefix>.<nnn>.VKX" of the data
//    directory (at least three digits: REMITT.005.VKX, REMITT.1000.VKX); the file is expected
//    to exist, and an open that fails is the caller's "Cannot open data file".
//  - Without a work-file number there is no report to read: NoRows, and nothing is created.
//  - CATEGORY starts at the first chart that has a live CATEGORY.DTA record and a layout file
//    (FindChartFile) and reads its layout file; without one it names chart 0's layout file,
//    and NoRows when that does not exist either.
WorkFileSetup PrepareWorkFile(FileTable& files, const CatalogTable& table,
                              std::string_view dataDirectory, ReportTableContext& context);

// Finds the next chart after context.currentChart whose CATEGORY.DTA record is not marked
// deleted and whose layout file exists; makes it current and returns its number. 0 when there
// is none (the current chart stays as it was). Every record read is copied to chartRecord.
std::uint32_t FindChartFile(FileTable& files, std::string_view dataDirectory,
                            ReportTableContext& context);

// Resets the chart layout slot (246, record length 96) and points it at the layout file of
// the chart; the scan calls it after FindChartFile has moved on to the next chart.
void PointChartSlot(FileTable& files, std::string_view dataDirectory, std::uint32_t chart);

// Path of a report work file in the data directory, its name matched without regard to case.
std::string WorkFilePath(std::string_view dataDirectory, std::string_view prefix,
                         std::uint32_t number);

}  // namespace corvant
