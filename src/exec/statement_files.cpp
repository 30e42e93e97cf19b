#include "exec/statement_files.h"

#include <span>

#include "accounts/computed_column.h"
#include "accounts/record_preparation.h"
#include "catalog/file_registry.h"
#include "catalog/work_files.h"
#include "diag/error.h"
#include "files/file_group.h"
#include "platform/file_system.h"

namespace corvant {
namespace {

constexpr std::uint16_t kFirstRecordNumberKey = 32768;

// The files the computed columns of a table read, by the table's data file.
std::span<const std::uint16_t> CompanionsOf(std::uint16_t dataFile) {
  static constexpr std::uint16_t kStock[] = {6};
  static constexpr std::uint16_t kHeaders[] = {36, 37, 11, 16, 10, 15};
  static constexpr std::uint16_t kSplits[] = {12, 37, 11, 16, 10, 15};
  static constexpr std::uint16_t kPurchaseItems[] = {83, 92, 85, 94, 6};
  static constexpr std::uint16_t kHistorySplits[] = {131};
  switch (dataFile) {
    case 4: return kStock;
    case 12: return kHeaders;
    case 36: return kSplits;
    case 132: return kHistorySplits;
    case 30: return kPurchaseItems;
    default: return {};
  }
}

// A company file that is optional and absent (or has no name) is not opened at all.
bool Absent(const FileTable& files, std::uint16_t id) {
  if (id >= kRegistryFileCount) return false;  // report files: their setup decides
  const std::string& path = files[id].path();
  // An empty path counts as absent even for a required file, so a table whose data file has no
  // name yields no rows instead of an open error.
  if (path.empty()) return true;
  return !IsRequiredFile(id) && !platform::FileExists(path);
}

// Whether the companion files of table d can be read at all: by a per-record preparation or
// a computation that reads more of the record than its own column. The computations that
// read only their column name whatever else they read (FilesReadBy), so a statement over
// stored columns and such computations holds only its own files.
bool NeedsCompanions(const StatementExecution& ex, std::size_t d) {
  if (HasRecordPreparation(ex.tables[d])) return true;
  for (std::uint16_t index : ex.fieldsOfTable[d]) {
    const FieldContext& f = ex.fields[index];
    if (f.column->IsComputed() && f.reads == RecordBytes::Whole) return true;
  }
  return false;
}

}  // namespace

void PrepareStatementFiles(StatementExecution& ex) {
  if (ex.filesOpen) return;
  Connection& c = ex.connection();
  std::vector<FileListEntry>& list = ex.fileList;
  list.clear();
  auto add = [&](std::uint16_t id) {
    if (!Absent(c.files, id)) list.push_back({id, FileAccess::Read, FileSharing::DenyWrite});
  };
  for (std::size_t d = 0; d < ex.tables.size(); ++d) {
    TableContext& t = ex.tables[d];
    ScanState& s = ex.scans[d];
    s.noRows = false;
    t.report.workFileNumber = c.report.ufid;
    t.report.currentChart = 0;
    t.report.chartRecord = t.work[0];
    const WorkFileSetup setup = PrepareWorkFile(c.files, *t.table, c.dataPath, t.report);
    if (setup == WorkFileSetup::NoRows || Absent(c.files, t.table->dataFile)) {
      s.noRows = true;
      continue;
    }
    // A missing optional index file cannot be read: the table is read in record order, and
    // its conditions, which every row is tested against, still select the same rows.
    s.scanIndex = s.plannedScanIndex;
    if (s.scanIndex != 0 && s.scanIndex < kFirstRecordNumberKey) {
      if (Absent(c.files, s.scanIndex)) s.scanIndex = 0;
      else list.push_back({s.scanIndex, FileAccess::Read, FileSharing::DenyWrite});
    }
    add(t.table->dataFile);
    // STOCK_COMP finds each component in the stock index whatever its columns.
    if (t.table->tableNumber == table_number::kStockComp) add(file_id::kStockIndex);
    if (NeedsCompanions(ex, d)) {
      for (std::uint16_t id : CompanionsOf(t.table->dataFile)) add(id);
    }
  }
  bool companions = false;
  for (std::size_t d = 0; d < ex.tables.size(); ++d) companions = companions || NeedsCompanions(ex, d);
  for (const FieldContext& f : ex.fields) {
    for (std::uint16_t id : FilesReadBy(f.column->code)) add(id);
  }
  // The department names, for whatever computation may look one up.
  if (companions) add(file_id::kDepartment);
  list.push_back({-1, FileAccess::Read, FileSharing::DenyWrite});
  if (!OpenFileGroup(c.files, list)) Fail(DiagCode::CannotOpenDataFile);
  ex.filesOpen = true;
}

void ReleaseStatementFiles(StatementExecution& ex) noexcept {
  if (!ex.filesOpen) return;
  CloseFileGroup(ex.connection().files, ex.fileList);
  ex.filesOpen = false;
}

}  // namespace corvant
