/*
 * Readies what computed columns read beyond their own record, in two stages. While a statement is
 * set up, the table's own rules and then each computation's flags are gathered into the table's
 * needs. While records are read, PrepareRecord acts on those needs, and computations fetch a
 * split's audit header through SplitHeader. The needs must therefore be complete before the first
 * record is prepared.
 */
#include "accounts/record_preparation.h"

#include <algorithm>
#include <cstring>

#include "accounts/aged_balances.h"
#include "accounts/computed_column.h"
#include "accounts/documents.h"
#include "accounts/vat_analysis.h"
#include "catalog/file_registry.h"
#include "files/record_field.h"

namespace corvant {
namespace {

namespace tn = table_number;

constexpr std::size_t kSplitHeaderOffset = 175;

bool IsSplitTable(std::uint16_t n) {
  return n == tn::kAuditSplit || n == tn::kAuditJournal || n == tn::kAuditVat || n == tn::kAuditHistorySplit ||
         n == tn::kAuditHistoryJournal;
}

bool IsDocumentTable(std::uint16_t n) { return n == tn::kInvoice || n == tn::kSalesOrder || n == tn::kPurchaseOrder; }
bool IsItemTable(std::uint16_t n) { return n == tn::kInvoiceItem || n == tn::kSopItem || n == tn::kPopItem; }

// Link kinds by which a split table is reached from its audit header.
bool ReachedFromHeader(std::uint16_t linkKind) {
  return linkKind == 7 || linkKind == 11 || linkKind == 14 || linkKind == 75;
}

std::uint16_t HeaderFileOf(std::uint16_t tableNumber) {
  return tableNumber == tn::kAuditHistorySplit || tableNumber == tn::kAuditHistoryJournal ? file_id::kHistoryHeader
                                                                                          : file_id::kHeader;
}

// Reads the split's audit header into work buffer 1; the header of the previous split is kept
// when it is the same one. A header that cannot be read leaves the buffer all zeros.
void ReadSplitHeader(ComputeContext& cx, TableContext& t) {
  std::vector<std::byte>& buffer = t.work[0];
  // A table without a first work buffer has nowhere to keep a header.
  if (buffer.empty()) return;
  const std::uint32_t header = FieldU32(t.Record(), kSplitHeaderOffset);
  // Consecutive splits of one header cost a single read. Number 0 is excluded because
  // splitHeaderNumber uses 0 for "none held".
  if (header != 0 && header == t.splitHeaderNumber) return;
  std::span<const std::byte> record = ReadRecView(cx.connection->files[HeaderFileOf(t.table->tableNumber)], header);
  // Cleared before the copy, so that a record shorter than the buffer leaves no tail of the
  // previous header.
  std::fill(buffer.begin(), buffer.end(), std::byte{0});
  std::memcpy(buffer.data(), record.data(), std::min(record.size(), buffer.size()));
  // After a failed read 0 is stored, so the next split tries again even if it names the same
  // header.
  t.splitHeaderNumber = record.empty() ? 0 : header;
}

SplitHeaderSource SplitHeaderSourceFor(const TableContext& t) {
  return ReachedFromHeader(t.linkKind) ? SplitHeaderSource::Partner : SplitHeaderSource::OwnRead;
}

}  // namespace

RecordNeeds TableRecordNeeds(const CatalogTable& table, std::uint16_t /*linkKind*/) {
  RecordNeeds needs;
  // The VAT analysis reads one word of the split's header itself; the header is kept for the
  // table only when a column needs it.
  if (table.tableNumber == tn::kAuditVat) needs.vatAnalysis = true;
  return needs;
}

// Needs are only added, so fields may come in any order. A flag that does not fit the table is
// dropped: kNeedsVatAnalysis on AUDIT_SPLIT changes nothing.
void AddRecordNeeds(TableContext& t, std::uint8_t needs) {
  const std::uint16_t n = t.table->tableNumber;
  if ((needs & kNeedsSplitHeader) && IsSplitTable(n)) t.needs.splitHeader = SplitHeaderSourceFor(t);
  if ((needs & kNeedsAgedBalances) && (n == tn::kAuditHeader || n == tn::kAuditSplit)) t.needs.agedBalances = true;
  if ((needs & kNeedsVatAnalysis) && n == tn::kAuditVat) t.needs.vatAnalysis = true;
  if ((needs & kNeedsDocumentTotals) && IsDocumentTable(n)) t.needs.documentTotals = true;
  if ((needs & kNeedsTaxRateAnalysis) && IsDocumentTable(n)) t.needs.taxRateAnalysis = true;
}

bool HasRecordPreparation(const TableContext& t) {
  const std::uint16_t n = t.table->tableNumber;
  // Document and item tables count even with no need set, as PrepareRecord calls their preparation
  // regardless. A header taken from the partner does not count, since nothing is read for it.
  return t.needs.splitHeader == SplitHeaderSource::OwnRead || t.needs.agedBalances || t.needs.vatAnalysis ||
         IsDocumentTable(n) || IsItemTable(n);
}

bool PrepareRecord(ComputeContext& cx, TableContext& t, bool recordStart) {
  const std::uint16_t n = t.table->tableNumber;
  if (recordStart) {
    if (t.needs.splitHeader == SplitHeaderSource::OwnRead) ReadSplitHeader(cx, t);
    if (t.needs.agedBalances) AgedBalances(cx, t);
    if (IsDocumentTable(n)) PrepareDocument(cx, t);
    if (IsItemTable(n)) PrepareDocumentItem(cx, t);
  }
  if (t.needs.vatAnalysis) {
    if (recordStart) {
      VatRowCount(cx, t);
      // The count must come before any value: a record with no VAT rows is dropped here, before
      // VatRowValue runs.
      if (t.subRowCount == 0) return false;
    }
    VatRowValue(cx, t);
  }
  return true;
}

std::span<const std::byte> SplitHeader(const ComputeContext& cx, const TableContext& t) {
  switch (t.needs.splitHeader) {
    case SplitHeaderSource::Partner:
      // The span shows the partner's live buffer, so its content changes when the partner moves to
      // another record.
      if (t.partner < cx.tables.size()) return cx.tables[t.partner].Record();
      return {};
    case SplitHeaderSource::OwnRead: return t.work[0];
    case SplitHeaderSource::None: break;
  }
  return {};
}

}  // namespace corvant
