// The data file registry: for every file id of a company directory, the file's name, its
// record length and, for index files, the key type and whether keys may repeat. Ids 244 and
// up name no company file; the report tables read temporary work files in those slots.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/data_file.h"

namespace corvant {

// Ids 0-243 (kRegistryFileCount) are the application's files; the connection's file table
// has kFileTableSize (280) slots.
inline constexpr std::size_t kFileTableSlots = kFileTableSize;

// Index key types.
inline constexpr std::uint8_t kKeyText = 0;
inline constexpr std::uint8_t kKeyU32 = 1;
inline constexpr std::uint8_t kKeyU16 = 2;
inline constexpr std::uint8_t kKeyDouble = 3;

// File ids other layers name.
namespace file_id {
inline constexpr std::uint16_t kSetup = 0;         // SETUP.DTA, the company record
inline constexpr std::uint16_t kInvoice = 1;       // INVOICE.DTA
inline constexpr std::uint16_t kInvoiceItem = 3;   // INVITEM.DTA, record 1 a control record
inline constexpr std::uint16_t kStock = 4;         // STOCK.DTA
inline constexpr std::uint16_t kStockIndex = 5;    // STKINDEX.DTA, stock items by code
inline constexpr std::uint16_t kStockTran = 6;     // STKTRANS.DTA, stock transactions
inline constexpr std::uint16_t kStockCategory = 7; // STKCAT.DTA
inline constexpr std::uint16_t kNominal = 10;      // NOMINAL.DTA
inline constexpr std::uint16_t kNominalIndex = 15; // NOMINDEX.DTA, the nominal ledger by account
inline constexpr std::uint16_t kHeader = 12;       // HEADER.DTA, the audit trail's headers
inline constexpr std::uint16_t kCategory = 17;     // CATEGORY.DTA, one record per chart
inline constexpr std::uint16_t kAccount = 18;      // ACCOUNT.DTA, the control record
inline constexpr std::uint16_t kDepartment = 19;   // DEPARTM.DTA
inline constexpr std::uint16_t kSalesOrderItem = 27;     // SAOITEM.DTA, record 1 a control record
inline constexpr std::uint16_t kPurchaseOrder = 28;      // PUORDER.DTA
inline constexpr std::uint16_t kPurchaseOrderIndex = 29; // PUOINDEX.DTA, purchase orders by number
inline constexpr std::uint16_t kPurchaseOrderItem = 30;  // PUOITEM.DTA, record 1 a control record
inline constexpr std::uint16_t kAccess = 31;       // ACCESS.DTA, the user file
inline constexpr std::uint16_t kQueue = 32;        // QUEUE.DTA
inline constexpr std::uint16_t kSplit = 36;        // SPLITS.DTA, the audit trail's splits
inline constexpr std::uint16_t kUsage = 37;        // USAGE.DTA, the splits' allocations
inline constexpr std::uint16_t kItemText = 47;     // SRVTEXT.DTA, item-text memos
inline constexpr std::uint16_t kAccountStatus = 49;  // ACCSTAT.DTA
inline constexpr std::uint16_t kCourier = 50;        // COURWWW.DTA
inline constexpr std::uint16_t kPriceListIndex = 57;  // PRLSTIDX.DTA
inline constexpr std::uint16_t kPriceIndex = 59;      // PRICEIDX.DTA
inline constexpr std::uint16_t kProject = 83;        // PROJECT.DTA
inline constexpr std::uint16_t kProjectIdIndex = 85; // PRJUNQIX.DTA, projects by id
inline constexpr std::uint16_t kCostCode = 92;       // PCCOSTCD.DTA, project cost codes
inline constexpr std::uint16_t kCostCodeIdIndex = 94; // PCCUNQIX.DTA, cost codes by id
inline constexpr std::uint16_t kSplitIndex = 108;     // SPLITIDX.DTA, splits by transaction number
inline constexpr std::uint16_t kHistoryHeader = 131;  // HEADERHI.DTH, the audit history's headers
inline constexpr std::uint16_t kHistorySplit = 132;   // SPLITSHI.DTH, the audit history's splits
inline constexpr std::uint16_t kCisSettings = 185;    // CISSETUP.DTA
inline constexpr std::uint16_t kVatReturnMemo = 200;  // VATRTNMEMO.DTA
inline constexpr std::uint16_t kRemittanceWork = 244;
inline constexpr std::uint16_t kUpdateLedgerWork = 245;
inline constexpr std::uint16_t kChartLayout = 246;  // CATEGORY's chart-of-accounts layout file
inline constexpr std::uint16_t kVatSummaryWork = 247;
inline constexpr std::uint16_t kVatReturnWork = 248;
inline constexpr std::uint16_t kEcSalesHeaderWork = 249;
inline constexpr std::uint16_t kEcSalesSplitWork = 250;
inline constexpr std::uint16_t kEcSalesFillWork = 251;
inline constexpr std::uint16_t kVatAdjustmentWork = 252;
inline constexpr std::uint16_t kVatRevChargeHeaderWork = 253;
inline constexpr std::uint16_t kVatRevChargeReturnWork = 254;
inline constexpr std::uint16_t kVatRevChargeDetailWork = 255;
inline constexpr std::uint16_t kVatDetailsWork = 256;
}  // namespace file_id

// One registry entry.
struct FileRegistryEntry {
  std::uint16_t id;
  std::string_view name;       // empty for ids without a file (242, 243)
  std::uint32_t recordLength;  // bytes per record or key entry; 4 for memo files
  bool duplicateKeys;          // index whose keys may repeat
  std::uint8_t keyType;        // kKey*; kept for data files too, without effect there

  bool HasFile() const noexcept { return !name.empty(); }
};

// The 244 entries of ids 0-243, indexed by id.
std::span<const FileRegistryEntry> FileRegistry();
// Entry of an id 0-243; nullptr beyond.
const FileRegistryEntry* FindRegistryEntry(std::uint16_t id);

// Files every company directory must hold: ids 0-53 except 31 (ACCESS.DTA, set up by the
// logon) and 32 (QUEUE.DTA).
constexpr bool IsRequiredFile(std::uint16_t id) noexcept {
  return id <= 53 && id != file_id::kAccess && id != file_id::kQueue;
}

// A report table's work-file slot.
struct WorkFileSlot {
  std::uint16_t fileId;      // 244-256
  std::uint16_t tableNumber;
  std::string_view tableName;
  std::string_view prefix;   // work-file name prefix; empty for CATEGORY (chart files)
};

// The thirteen slots 244-256 in id order.
std::span<const WorkFileSlot> WorkFileSlots();
// Slot of a file id or of a table number; nullptr when it is none.
const WorkFileSlot* FindWorkFileSlot(std::uint16_t fileId);
const WorkFileSlot* FindWorkFileSlotByTable(std::uint16_t tableNumber);

// The prefix table keyed by prefix number (1 "REMITT", 2 "UPDATE", 6 "VATSUM", ...); an
// unknown number gives an empty name.
std::string_view WorkFilePrefix(int prefixNumber);

// File names of report work files and chart layout files, without the directory.
// WorkFileName("REMITT", 7) is "REMITT.007.VKX"; ChartFileName(3) is "3.COA".
std::string WorkFileName(std::string_view prefix, std::uint32_t number);
std::string ChartFileName(std::int32_t chartNumber);

// Chart name that marks a deleted chart in CATEGORY.DTA.
inline constexpr std::string_view kDeletedChartName = "@@DELETED-CHART@@";

}  // namespace corvant
