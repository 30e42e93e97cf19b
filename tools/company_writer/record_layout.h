// Byte offsets of the fields the writer sets without a column name: record-number links,
// coded bytes behind computed columns, and the fields of files that no table reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvant::layout {

// File ids the writer fills.
inline constexpr std::uint16_t kSetupFile = 0, kInvoiceFile = 1, kInvoiceItemFile = 3, kStockFile = 4,
                               kStockTranFile = 6, kStockCatFile = 7, kSalesFile = 8, kPurchaseFile = 9,
                               kNominalFile = 10, kBankFile = 11, kHeaderFile = 12, kCategoryFile = 17,
                               kAccountFile = 18, kDepartmentFile = 19, kCurrencyFile = 20, kSalesOrderFile = 25,
                               kSalesOrderItemFile = 27, kPurchaseOrderFile = 28, kPurchaseOrderItemFile = 30,
                               kAccessFile = 31, kAssetFile = 34, kAssetCatFile = 35, kSplitFile = 36,
                               kUsageFile = 37, kItemTextFile = 47, kAccountStatusFile = 49,
                               kCourierFile = 50, kDisputeReasonFile = 82, kProjectFile = 83,
                               kCostCodeFile = 92, kSplitIndexFile = 108, kHistoryHeaderFile = 131,
                               kHistorySplitFile = 132, kHistorySplitIndexFile = 133, kHistoryUsageFile = 134;

// Company record (SETUP.DTA record 1).
inline constexpr std::size_t kCompanyDataVersion = 0;  // two bytes: 17, then 0 or 1
// Major goes in the byte at kCompanyDataVersion and minor in the byte after it, so the pair has to
// be written as two bytes in that order.
inline constexpr std::uint8_t kDataVersionMajor = 17, kDataVersionMinor = 1;
// The width counts the terminating NUL when the field is set with PutText, so at most 127
// characters fit.
inline constexpr std::size_t kCompanyManagerPassword = 397, kCompanyManagerPasswordWidth = 128;
inline constexpr std::size_t kCompanyEndOfReport = 1052;   // u16
inline constexpr std::size_t kCompanyAccessRights = 1056;  // u16
// Zero-based, unlike the 1 to 12 of a calendar date: April is stored as 3.
inline constexpr std::size_t kCompanyStartMonth = 3504;    // byte, 0 = January
// Follows the month byte directly, so it starts at an odd offset. Write it with PutU16 rather than
// through a cast pointer, which would be misaligned.
inline constexpr std::size_t kCompanyFinancialYear = 3505; // u16
inline constexpr std::size_t kCompanyLayoutFlag = 5241;    // byte

// Control record (ACCOUNT.DTA record 1).
inline constexpr std::size_t kControlAccountOffsets[15] = {0, 4, 12, 16, 20, 24, 8, 32, 28, 56, 44, 36, 40, 48, 52};
// Both lie past the fifteen account offsets above, which cover every multiple of 4 from 0 to 56
// but not in ascending order. An account's offset must therefore be looked up in the table, not
// computed from its index.
inline constexpr std::size_t kControlHeadersInUse = 72, kControlSplitsInUse = 80;
// Entry n starts at kTaxTable + n * kTaxEntrySize, with n from 0 to 99. Code 9 starts at 92 + 9 *
// 98 = 974, and the table ends at 92 + 100 * 98 = 9892.
inline constexpr std::size_t kTaxTable = 92, kTaxEntrySize = 98, kTaxCodes = 100;
// These offsets count from the start of a tax entry, not of the record, so the entry's own offset
// must be added. The description of code 1 is at 92 + 98 + 12 = 202. Its 61 bytes end at 73 within
// the entry, where the next field begins, so a longer text would overwrite that field.
inline constexpr std::size_t kTaxRate = 0, kTaxVatInclude = 8, kTaxEuroSales = 9, kTaxEuroPurchase = 10,
                             kTaxRelated = 11, kTaxDescription = 12, kTaxDescriptionWidth = 61,
                             kTaxReverseCharge = 73, kTaxFlag77 = 77;

// Ledger accounts (SALES.DTA, PURCHASE.DTA).
inline constexpr std::size_t kLedgerCode = 0, kLedgerName = 9, kLedgerBalance = 3176, kLedgerFirstHeader = 3532;
// Nominal accounts.
inline constexpr std::size_t kNominalCode = 0, kNominalName = 9, kNominalType = 91, kNominalBalance = 679,
                             kNominalFirstSplit = 1027;
// Bank accounts.
inline constexpr std::size_t kBankCode = 0, kBankName = 9, kBankType = 534, kBankSuppressed = 535;

// Audit headers (HEADER.DTA).
inline constexpr std::size_t kHeaderType = 0, kHeaderAccount = 1, kHeaderBank = 10, kHeaderInvRef = 19,
                             kHeaderDetails = 50, kHeaderBankFlag = 111, kHeaderPaidFlag = 113, kHeaderUser = 115, kHeaderDate = 148,
                             kHeaderDateEntered = 150, kHeaderNet = 152, kHeaderTax = 160, kHeaderPaid = 168,
                             kHeaderForeignNet = 176, kHeaderForeignTax = 184, kHeaderForeignPaid = 192,
                             kHeaderFirstSplit = 204, kHeaderItemCount = 212, kHeaderNextOfAccount = 216,
                             kHeaderNext = 224, kHeaderDeleted = 236, kHeaderDueDate = 241, kHeaderDisputed = 317,
                             kHeaderSuppressed = 498;
// Audit splits (SPLITS.DTA).
inline constexpr std::size_t kSplitType = 0, kSplitNominal = 1, kSplitDetails = 10, kSplitUser = 71,
                             kSplitPaidFlag = 104, kSplitVatReconciled = 105, kSplitDate = 107, kSplitDateEntered = 109, kSplitDept = 111,
                             kSplitTaxCode = 115, kSplitNet = 119, kSplitTax = 127, kSplitPaid = 135,
                             kSplitForeignNet = 143, kSplitForeignTax = 151, kSplitForeignPaid = 159,
                             kSplitHeader = 175, kSplitNext = 179, kSplitFirstUsage = 187,
                             kSplitNextOfNominal = 195, kSplitDeleted = 207, kSplitDisputed = 210, kSplitExtraRef = 212,
                             kSplitDisputeCode = 275, kSplitTranNumber = 277;
// Bank statement lines (BANK_STATEMENT_LINE): the split's transaction number, the group flag.
inline constexpr std::size_t kStatementLineSplit = 13, kStatementLineGrouped = 17;
// Allocations (USAGE.DTA).
inline constexpr std::size_t kUsageType = 0, kUsageReference = 1, kUsageDetails = 32, kUsageUser = 93,
                             kUsageDate = 126, kUsageAmount = 128, kUsageForeignAmount = 136,
                             kUsageCrossRef = 160, kUsageSplit = 164, kUsageNext = 168;

// Stock items and transactions.
inline constexpr std::size_t kStockCode = 0, kStockCodeWidth = 31, kStockDescription = 31,
                             kStockComponents = 153, kStockComponentWidth = 31, kStockComponentQty = 2550,
                             kStockComponentSlots = 50, kStockFirstTran = 5364;
// The fields are packed without alignment: the date at 165 takes two bytes and the link follows at
// 167, an odd offset. Access them bytewise, as the Put helpers of Record do.
inline constexpr std::size_t kStockTranCode = 0, kStockTranDetails = 31, kStockTranReference = 92,
                             kStockTranQuantity = 123, kStockTranCost = 131, kStockTranType = 163,
                             kStockTranDate = 165, kStockTranNext = 167;

// Documents (INVOICE.DTA, SAORDER.DTA, PUORDER.DTA) and their items.
inline constexpr std::size_t kDocumentNumber = 0, kDocumentFirstItem = 1383;
// Packed like the stock transactions: four bytes separate kItemDocument from kItemNumber, two
// separate that from kItemKind, and kItemKind has a single byte before the memo. A wider write to
// any of them spills into its neighbour.
inline constexpr std::size_t kItemDiscountRate = 279, kItemDocument = 305, kItemNumber = 309, kItemKind = 311,
                             kItemMemo = 312, kItemTaxCode = 392, kItemNext = 398, kItemProject = 506,
                             kItemCostCode = 510;

// Charts of accounts: CATEGORY.DTA records and the 96-byte lines of the layout files.
inline constexpr std::size_t kChartName = 0, kChartTitles = 61, kChartTitleWidth = 80;
inline constexpr std::size_t kChartLineLength = 96, kChartLinesPerCategory = 80, kChartLines = 720;
// Offsets within one 96-byte line. The low and high fields are nine bytes apart, the same room as
// a nominal code has before kNominalName, which leaves eight characters and a NUL.
inline constexpr std::size_t kChartLineName = 0, kChartLineLow = 61, kChartLineHigh = 70;

// User file (ACCESS.DTA).
inline constexpr std::size_t kUserName = 0, kUserNameWidth = 57, kUserRights = 57, kUserRightsSize = 624,
                             kUserPassword = 3829, kUserPasswordWidth = 145;

// Plain-text list files: the text at offset 0.
inline constexpr std::size_t kListText = 0;

}  // namespace corvant::layout
