/*
 * Decides which file a report table reads and prepares its slot in the connection's file table.
 * Most report tables take a numbered work file, while CATEGORY walks the chart records for one
 * that has a layout file. The position of that walk lives in the caller's context, so repeated
 * calls to FindChartFile move on from chart to chart, and PointChartSlot must follow each move.
 */
#include "catalog/work_files.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "catalog/directory_names.h"
#include "catalog/file_registry.h"
#include "platform/file_system.h"

namespace corvant {
namespace {

constexpr std::uint32_t kChartLayoutRecordLength = 96;

// The chart name at the start of a CATEGORY.DTA record; a name without a terminator ends
// with the record.
std::string_view ChartName(std::span<const std::byte> record) {
  // The view points into the record's own bytes, so it must be used before those bytes change.
  const char* text = reinterpret_cast<const char*>(record.data());
  const void* nul = std::memchr(text, 0, record.size());
  return std::string_view(text, nul ? static_cast<const char*>(nul) - text : record.size());
}

}  // namespace

std::string WorkFilePath(std::string_view dataDirectory, std::string_view prefix,
                         std::uint32_t number) {
  return PathInDirectory(dataDirectory, WorkFileName(prefix, number));
}

void PointChartSlot(FileTable& files, std::string_view dataDirectory, std::uint32_t chart) {
  DataFile& slot = files[file_id::kChartLayout];
  InitialiseFile(slot);
  SetRecordLength(slot, kChartLayoutRecordLength);
  SetFilePath(slot, PathInDirectory(dataDirectory, ChartFileName(static_cast<std::int32_t>(chart))));
}

std::uint32_t FindChartFile(FileTable& files, std::string_view dataDirectory,
                            ReportTableContext& context) {
  DataFile& charts = files[file_id::kCategory];
  // One hold for the whole walk, so that the records cost no open each.
  FileHold hold(charts, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return 0;
  const std::uint32_t count = RecordCount(charts);
  std::optional<DirectoryNames> names;  // listed once, when an exact name is not found
  // The walk resumes after the current chart. If adding one wraps to 0, the test for 0 ends the
  // loop before any record is read.
  for (std::uint32_t n = context.currentChart + 1; n != 0 && n <= count; ++n) {
    std::span<const std::byte> record = ReadRecView(charts, n);
    if (record.empty()) return 0;
    if (!context.chartRecord.empty()) {
      // The copy is made before the deleted and layout tests, so after a result of 0 the buffer
      // may hold a record that was passed over. A shorter record is padded with zeros, so nothing
      // of the previous one remains.
      const std::size_t bytes = std::min(record.size(), context.chartRecord.size());
      std::copy_n(record.begin(), bytes, context.chartRecord.begin());
      std::fill(context.chartRecord.begin() + static_cast<std::ptrdiff_t>(bytes),
                context.chartRecord.end(), std::byte{0});
    }
    if (ChartName(record) == kDeletedChartName) continue;
    const std::string layout = ChartFileName(static_cast<std::int32_t>(n));
    bool exists = platform::FileExists(platform::JoinPath(dataDirectory, layout));
    if (!exists) {
      if (!names) names.emplace(dataDirectory);
      exists = names->Contains(layout);
    }
    if (exists) {
      // With chart 1 deleted, no 2.COA and a 3.COA present, a walk from 0 returns 3, and the next
      // call starts at record 4.
      context.currentChart = n;
      return n;
    }
  }
  return 0;
}

WorkFileSetup PrepareWorkFile(FileTable& files, const CatalogTable& table,
                              std::string_view dataDirectory, ReportTableContext& context) {
  const WorkFileSlot* slot = FindWorkFileSlot(table.dataFile);
  if (slot == nullptr) return WorkFileSetup::NotReportTable;

  if (table.tableNumber == table_number::kCategory) {
    // Starting over at 0 lets a repeated preparation read from the first chart again.
    context.currentChart = 0;
    const std::uint32_t chart = FindChartFile(files, dataDirectory, context);
    // Without a chart the slot still names chart 0's layout file, which is read if it exists.
    PointChartSlot(files, dataDirectory, chart);
    return platform::FileExists(files[file_id::kChartLayout].path()) ? WorkFileSetup::Ready
                                                                     : WorkFileSetup::NoRows;
  }

  DataFile& file = files[slot->fileId];
  InitialiseFile(file);
  SetRecordLength(file, table.recordLength);
  // The slot is already reset here, so the path of an earlier report does not survive in it.
  if (context.workFileNumber == 0) return WorkFileSetup::NoRows;
  SetFilePath(file, WorkFilePath(dataDirectory, slot->prefix, context.workFileNumber));
  return WorkFileSetup::Ready;
}

}  // namespace corvant
