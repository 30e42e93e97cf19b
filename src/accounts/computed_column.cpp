/*
 * Ties a catalog column's computation code to the function that computes its value, to what must
 * be prepared for each record and to how much of the record it reads. A second table names the
 * company files that some codes read. Both tables are constant data, so the look-ups change no
 * state and need no order of calls. FindComputation searches the first by halves, which rests on
 * its code order, checked at compile time; FilesReadBy walks the second from the top. Codes may
 * share a function, as 121 to 125 do, and the field passed to it carries the code.
 */
#include "accounts/computed_column.h"

#include <algorithm>
#include <array>

#include "accounts/aged_balances.h"
#include "accounts/computations.h"
#include "accounts/documents.h"
#include "accounts/projects_assets.h"
#include "accounts/stock.h"
#include "accounts/vat_analysis.h"
#include "catalog/file_registry.h"

namespace corvant {
namespace {

// Every computation code a column of the catalog carries: the code, its computation, what
// each record of its table must have prepared for it, and what it reads of the record when
// that is less than the whole (the commonest columns of the largest tables, so that a scan
// copies less of each record). In code order, one code a line.
constexpr ComputationEntry kComputations[] = {
    {1, CodedText, kNeedsNothing, RecordBytes::Source},
    {2, RecordNumber, kNeedsNothing, RecordBytes::Source},
    {3, RecordNumber16, kNeedsNothing, RecordBytes::Source},
    {4, DepartmentNumber, kNeedsNothing, RecordBytes::Source},
    {5, CodedText},
    {8, ItemServiceFlag},
    {9, ItemDescription},
    {11, CodedText},
    {12, CodedText},
    {13, CodedText},
    {14, CodedText},
    {15, AccountStatusText, kNeedsNothing, RecordBytes::Source},
    {21, CategoryChart},
    {22, CategoryNumber},
    {23, SubRowPlusOne},
    {24, CategoryTitle},
    {25, CategoryAssetLiability},
    {31, JournalNominalCode, kNeedsSplitHeader},
    {35, JournalAmount},
    {36, JournalAmount},
    {41, ItemStoredField},
    {43, ItemText},
    {44, VatFlagColumn, kNeedsSplitHeader | kNeedsControlAccounts},
    {45, HeaderBankFlag},
    {46, YesNoFlag, kNeedsNothing, RecordBytes::Source},
    {47, HeaderPaidStatus, kNeedsAgedBalances},
    {48, SplitHeaderInvRef, kNeedsSplitHeader},
    {49, SplitHeaderAccountRef, kNeedsSplitHeader},
    {50, SplitHeaderBankCode, kNeedsSplitHeader},
    {51, SplitBankFlag, kNeedsSplitHeader},
    {52, StatementText},
    {53, YesBlankFlag, kNeedsNothing, RecordBytes::Source},
    {54, NoComputation},
    {56, SplitPaidStatus, kNeedsAgedBalances},
    {59, SplitSignedAmount, kNeedsNothing, RecordBytes::TypeAndSource},
    {63, SplitGross},
    {65, HeaderBankName},
    {66, HeaderOutstanding},
    {67, HeaderPayment},
    {68, SplitOutstanding},
    {69, SplitPayment, kNeedsSplitHeader},
    {73, HeaderSignedAmount, kNeedsNothing, RecordBytes::TypeAndSource},
    {77, HeaderGross},
    {79, HeaderBankAmount},
    {80, HeaderAccountRef},
    {81, AgedBalanceColumn, kNeedsAgedBalances},
    {82, AgedBalanceColumn, kNeedsAgedBalances},
    {83, AgedBalanceColumn, kNeedsAgedBalances},
    {91, AgedBalanceColumn, kNeedsAgedBalances},
    {92, AgedBalanceColumn, kNeedsAgedBalances},
    {93, AgedBalanceColumn, kNeedsAgedBalances},
    {94, AgedBalanceColumn, kNeedsAgedBalances},
    {95, AgedBalanceColumn, kNeedsAgedBalances},
    {96, AgedBalanceColumn, kNeedsAgedBalances},
    {97, AgedBalanceColumn, kNeedsAgedBalances},
    {98, AgedBalanceColumn, kNeedsAgedBalances},
    {101, SubRowTaxCode},
    {102, SubRowNumber},
    {103, TaxCodeRate},
    {104, TaxCodeFlag},
    {105, TaxCodeFlag},
    {106, TaxCodeFlag},
    {107, TaxCodeRelatedCode},
    {108, TaxCodeRelatedRate},
    {109, TaxCodeDescription},
    {110, TaxCodeText, kNeedsNothing, RecordBytes::Source},
    {111, AssemblyCode},
    {112, ComponentCode},
    {113, ComponentCodeIndent},
    {114, ComponentQuantity},
    {115, ComponentLevel},
    {116, HasNoComponent},
    {118, QtyMakeupColumn},
    {119, DepartmentName, kNeedsNothing, RecordBytes::Source},
    {121, CompactAddress},
    {122, CompactAddress},
    {123, CompactAddress},
    {124, CompactAddress},
    {125, CompactAddress},
    {131, CodedText},
    {132, CodedText},
    {133, CodedText},
    {134, CodedText},
    {135, CodedText},
    {136, CodedText},
    {137, CodedText},
    {138, CodedText},
    {141, ItemForeignGross},
    {142, DocumentTotal, kNeedsDocumentTotals},
    {143, DocumentTotal, kNeedsDocumentTotals},
    {144, DocumentTotal, kNeedsDocumentTotals},
    {145, DocumentTotal, kNeedsDocumentTotals},
    {146, DocumentTotal, kNeedsDocumentTotals},
    {147, DocumentTotal, kNeedsDocumentTotals},
    {148, DocumentTotal, kNeedsDocumentTotals},
    {149, ItemGross},
    {150, DocumentTotal, kNeedsDocumentTotals},
    {151, DocumentTotal, kNeedsDocumentTotals},
    {152, DocumentTotal, kNeedsDocumentTotals},
    {153, DocumentTotal, kNeedsDocumentTotals},
    {154, DocumentTotal, kNeedsDocumentTotals},
    {155, DocumentTotal, kNeedsDocumentTotals},
    {156, DocumentTotal, kNeedsDocumentTotals},
    {161, SubRowNumber},
    {162, PeriodDescription},
    {163, HeaderDateFlag},
    {164, ReportDateFrom},
    {165, ReportDateTo},
    {166, StockCategoryName},
    {167, AverageCostPrice},
    {168, SplitDateFlag},
    {169, DateBroughtForward},
    {171, EndOfReport},
    {176, StartMonth},
    {177, FinancialYear},
    {181, CodedText},
    {182, DepNextColumn},
    {183, CurrencyNumber, kNeedsNothing, RecordBytes::Source},
    {201, VatRowAmount, kNeedsVatAnalysis},
    {202, VatRowBox, kNeedsVatAnalysis},
    {203, CodedText},
    {204, VatRowCategory, kNeedsVatAnalysis},
    {205, VatRowName, kNeedsVatAnalysis},
    {206, VatRowCategoryAmount, kNeedsVatAnalysis},
    {207, VatRowCategoryAmount, kNeedsVatAnalysis},
    {208, VatRowCategoryAmount, kNeedsVatAnalysis},
    {209, VatRowCategoryAmount, kNeedsVatAnalysis},
    {210, VatRowInclude, kNeedsVatAnalysis},
    {211, CodedText},
    {212, CodedText},
    {213, CodedText},
    {214, CodedText},
    {251, LayoutName},
    {252, LayoutAddress},
    {253, LayoutAddress},
    {254, LayoutAddress},
    {255, LayoutAddress},
    {256, LayoutAddress},
    {261, ItemForeignDiscountAmount},
    {262, ItemDiscountRate},
    {263, ItemDiscountAmount},
    {271, StockTranQuantity},
    {281, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {282, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {283, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {284, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {285, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {291, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {292, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {293, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {294, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {295, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {301, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {302, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {303, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {304, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {305, TaxRateAnalysisColumn, kNeedsTaxRateAnalysis},
    {306, WithoutLeadingBlanks},
    {307, FirstCharacter},
    {308, HasBom},
    {310, ControlAccountColumn},
    {311, ControlAccountColumn},
    {312, ControlAccountColumn},
    {313, ControlAccountColumn},
    {314, ControlAccountColumn},
    {315, ControlAccountColumn},
    {316, ControlAccountColumn},
    {317, ControlAccountColumn},
    {318, ControlAccountColumn},
    {319, ControlAccountColumn},
    {320, ControlAccountColumn},
    {321, ControlAccountColumn},
    {322, ControlAccountColumn},
    {323, ControlAccountColumn},
    {324, ControlAccountColumn},
    {330, CourierName},
    {350, EmuMember},
    {351, BaseCurrency},
    {352, HeaderForeignGross},
    {353, SplitForeignGross},
    {354, HeaderForeignBankAmount},
    {360, AgedBalanceColumn, kNeedsAgedBalances},
    {361, AgedBalanceColumn, kNeedsAgedBalances},
    {362, AgedBalanceColumn, kNeedsAgedBalances},
    {363, AgedBalanceColumn, kNeedsAgedBalances},
    {364, AgedBalanceColumn, kNeedsAgedBalances},
    {365, AgedBalanceColumn, kNeedsAgedBalances},
    {366, AgedBalanceColumn, kNeedsAgedBalances},
    {367, AgedBalanceColumn, kNeedsAgedBalances},
    {368, AgedBalanceColumn, kNeedsAgedBalances},
    {369, AgedBalanceColumn, kNeedsAgedBalances},
    {370, AgedBalanceColumn, kNeedsAgedBalances},
    {371, HeaderTranNumber},
    {372, HeaderTranNumber},
    {373, CodedText},
    {374, CodedText},
    {375, ProjectSignedAmount},
    {376, BankStatementAmount},
    {377, QtyCommittedToProject},
    {378, ProjectReference},
    {379, ProjectName},
    {380, CostCodeReference},
    {381, LeadingNumber},
    {382, CisReconciled},
    {383, CodedText},
    {384, CodedText},
    {385, CodedText},
    {386, CodedText},
    {387, CodedText},
    {388, CodedText},
    {389, InvertedFlag},
    {390, EmployerReference},
    {391, CodedText},
    {392, TaxCodeReverseCharge},
    {395, CodedText},
    {396, CodedText},
    {397, ReconciledFlag},
    {398, WithoutBraces},
    {399, CodedText},
    {400, CodedText},
    {401, CodedText},
};

// The files the look-ups and chains of a code read: one code a line.
struct FilesRead {
  // The same code as in kComputations. Nothing ties the two tables together, so a code that is
  // renumbered there has to be changed here as well.
  std::uint16_t code;
  // Four is the most an entry can hold, and a code that reads more files needs a longer array.
  // Unused places must be filled with the end mark: a place left out of the initializer would
  // become 0 and count as a file id.
  std::array<std::uint16_t, 4> files;  // file ids, 0xFFFF past the last
};
// No file listed may have this id, because the search in FilesReadBy stops at the first place that
// holds it and would drop the files after it.
constexpr std::uint16_t kEnd = 0xFFFF;
// Keyed by code and not by function, since one function may read different files for different
// codes: 371 and 372 both run HeaderTranNumber, but one lists the current splits and the other the
// history splits. Codes that read the same files still need an entry each, as 281 to 305 show. The
// search takes the first match, so a second entry for a code would never be seen; unlike the
// computations, this table has no check for that.
constexpr FilesRead kFilesRead[] = {
    {15, {file_id::kAccountStatus, kEnd, kEnd, kEnd}},
    {65, {file_id::kNominal, file_id::kNominalIndex, kEnd, kEnd}},
    {118, {file_id::kStockIndex, kEnd, kEnd, kEnd}},  // the components of an assembly
    {119, {file_id::kDepartment, kEnd, kEnd, kEnd}},
    {166, {file_id::kStockCategory, kEnd, kEnd, kEnd}},
    {281, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},  // the document's items
    {282, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {283, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {284, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {285, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {291, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {292, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {293, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {294, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {295, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {301, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {302, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {303, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {304, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {305, {file_id::kInvoiceItem, file_id::kSalesOrderItem, file_id::kPurchaseOrderItem, kEnd}},
    {330, {file_id::kCourier, kEnd, kEnd, kEnd}},
    {371, {file_id::kSplit, kEnd, kEnd, kEnd}},
    {372, {file_id::kHistorySplit, kEnd, kEnd, kEnd}},
    {376, {file_id::kSplitIndex, file_id::kSplit, file_id::kHeader, kEnd}},
    {377, {file_id::kPurchaseOrder, file_id::kPurchaseOrderIndex, file_id::kStock, file_id::kStockIndex}},
};

// Being constexpr, it can run inside the static_assert below, over a table that is itself
// constant, and costs nothing at run time.
constexpr bool InCodeOrder() {
  // Starts at the second entry because each one is compared with the entry before it.
  for (std::size_t i = 1; i < std::size(kComputations); ++i) {
    // Equal codes fail as well as falling ones: 5, 8, 9 passes, while 5, 9, 8 and 5, 5, 8 do not.
    // With a duplicate, the search would return the first of the two and the second could never be
    // reached.
    if (kComputations[i - 1].code >= kComputations[i].code) return false;
  }
  return true;
}
// An entry added in the wrong place stops the build here. Without this, the binary search in
// FindComputation could miss codes that are in the table, and their columns would appear to have
// no computation.
static_assert(InCodeOrder(), "the computations are listed in code order, each code once");

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and the caller
// owns nothing. The entries come in ascending code order.
std::span<const ComputationEntry> Computations() { return kComputations; }

// Returns a pointer into the constant table, which the caller must not free and may keep, or null
// for a code that has no entry. Callers have to test for null, as the codes have gaps: there is no
// 6, 7 or 10, for example.
const ComputationEntry* FindComputation(std::uint16_t code) {
  const auto* end = std::end(kComputations);
  // Finds the first entry whose code is not below the one asked for, which is not yet a match: for
  // 6 it stops at the entry for 8. The comparison takes an entry on the left and a bare code on
  // the right, the order in which lower_bound passes them.
  const auto* at = std::lower_bound(std::begin(kComputations), end, code,
                                    [](const ComputationEntry& e, std::uint16_t c) { return e.code < c; });
  // The test against the end must come first, since a code above the last one, such as 402, leaves
  // nothing to dereference. The equality test then turns a stop on a neighbour, such as 8 for 6,
  // into null.
  return at != end && at->code == code ? at : nullptr;
}

// Gives the file ids listed for a code, without the end marks, as a view of the constant table
// that stays valid for the whole run. The entries are tried one after another, so unlike
// kComputations this table works in whatever order it is written.
std::span<const std::uint16_t> FilesReadBy(std::uint16_t code) {
  for (const FilesRead& entry : kFilesRead) {
    if (entry.code != code) continue;
    // The end mark gives the length. For 376 it is found at the fourth place, which leaves three
    // files; 377 fills all four places and has no mark, so find returns the array's end and all
    // four are kept.
    const auto end = std::find(entry.files.begin(), entry.files.end(), kEnd);
    // Safe to return only because the loop variable is a reference to the table's entry; with a
    // copy, the span would point into a local that is gone after the return.
    return {entry.files.data(), static_cast<std::size_t>(end - entry.files.begin())};
  }
  // An empty span means only that no entry is listed here. It is the same for a code unknown to
  // kComputations and for one such as 48, which is listed there with kNeedsSplitHeader, so it
  // cannot be used to test whether a code exists.
  return {};
}

}  // namespace corvant
