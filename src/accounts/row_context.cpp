/*
 * Lays out the memory a statement runs on and ties its fields to it. A first pass over the tables
 * resets their state, sizes their buffers and merges what company data they want; the company data
 * is then refreshed once, and a last pass points each field at its bytes. Fields hold raw pointers
 * into the record buffers, so a record buffer must not be resized after that pass.
 */
#include "accounts/row_context.h"

#include "accounts/computed_column.h"
#include "accounts/record_preparation.h"

#include <algorithm>
#include <cstring>

#include "catalog/file_registry.h"
#include "files/memo_file.h"

namespace corvant {
namespace {

namespace tn = table_number;

bool IsOneOf(std::uint16_t n, std::initializer_list<std::uint16_t> list) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// Control accounts bring the control record with them: AUDIT_JOURNAL gets both.
CompanyDataNeeds NeedsOf(const CatalogTable& table) {
  const std::uint16_t n = table.tableNumber;
  const std::uint16_t file = table.dataFile;
  CompanyDataNeeds needs;
  const bool journalOrVat = IsOneOf(n, {tn::kAuditJournal, tn::kAuditHistoryJournal, tn::kAuditVat});
  needs.controlAccounts = journalOrVat || file == file_id::kSetup;
  // POP_ITEM's texts read the tax code table too, so it refreshes the control record as well.
  needs.controlRecord = needs.controlAccounts ||
                        IsOneOf(n, {tn::kInvoiceItem, tn::kSopItem, tn::kPopItem, tn::kInvoice, tn::kSalesOrder,
                                    tn::kPurchaseOrder}) ||
                        file == file_id::kHeader || file == file_id::kSplit;
  return needs;
}

// Low byte first: 0x1234 is stored as 34 12. A buffer too short for both bytes is left untouched.
void StoreU16(std::vector<std::byte>& buffer, std::size_t offset, std::uint16_t v) {
  if (buffer.size() < offset + 2) return;
  buffer[offset] = static_cast<std::byte>(v & 0xFF);
  buffer[offset + 1] = static_cast<std::byte>(v >> 8);
}

// Covers the furthest end of the table's used columns as well as the record: a column of 20 bytes
// at offset 200 over a 210-byte record gives 220, so its source bytes stay inside the buffer.
std::size_t RecordBufferSize(const TableContext& t, std::span<const FieldContext> fields, std::size_t index) {
  std::size_t size = t.table->recordLength;
  for (const FieldContext& f : fields) {
    if (f.table == index && f.column != nullptr) {
      size = std::max<std::size_t>(size, std::size_t{f.column->offset} + f.column->length);
    }
  }
  return size;
}

}  // namespace

// Sizes are indexed from 0, so sizes[0] belongs to what RecordNeeds calls work buffer 1.
WorkBufferPlan WorkBuffersOf(const CatalogTable& table) {
  WorkBufferPlan plan;
  switch (table.tableNumber) {
    case tn::kInvoiceItem:
    case tn::kSopItem:
    case tn::kPopItem:
    case tn::kVatReturnReceipt:
      plan.sizes[0] = kMemoBufferSize;
      plan.resetsMemo = true;
      break;
    case tn::kCategory: plan.sizes[0] = 798; break;
    case tn::kAuditHeader:
      plan.sizes[1] = 228;
      plan.storesReportDates = true;
      break;
    case tn::kAuditSplit:
      // Holds the split's audit header; ReadSplitHeader copies no more than this many bytes.
      plan.sizes[0] = 669;
      plan.sizes[1] = 228;
      plan.storesReportDates = true;
      break;
    case tn::kAuditJournal:
    case tn::kAuditHistorySplit:
    case tn::kAuditHistoryJournal: plan.sizes[0] = 669; break;
    case tn::kAuditVat:
      plan.sizes[0] = 669;
      plan.sizes[1] = 72;
      break;
    case tn::kStock: plan.sizes[0] = 10802; break;
    case tn::kStockComp: plan.resetsMultiplier = true; break;
    case tn::kInvoice:
    case tn::kSalesOrder:
    case tn::kPurchaseOrder:
      plan.sizes[1] = 112;
      plan.sizes[2] = 120;
      break;
    default: break;
  }
  return plan;
}

std::uint32_t RowsPerRecord(const CatalogTable& table, std::uint32_t records) {
  // Held in 64 bits so that the product cannot wrap before it is capped: 50,000,000 records at
  // factor 100 make 5,000,000,000, reported as 4,294,967,295.
  std::uint64_t factor = 1;
  switch (table.tableNumber) {
    case tn::kAuditJournal:
    case tn::kAuditVat:
    case tn::kAuditHistoryJournal: factor = 3; break;
    case tn::kCatTitle: factor = 9; break;
    case tn::kTaxCode: factor = 100; break;
    default: break;
  }
  // A progress total saturates rather than wrapping round to a small number.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(records * factor, 0xFFFFFFFFu));
}

void PrepareComputedField(TableContext& table, FieldContext& field) {
  const std::uint16_t c = field.column->code;
  // Code 0 is a plain column, whose value stays in the record buffer.
  if (c == 0) return;
  // At least kFieldValueSize bytes, so a value may be longer than its column. The pointer is taken
  // afterwards because assign can move the storage.
  field.own.assign(std::max<std::size_t>(kFieldValueSize, field.column->length), std::byte{0});
  field.value = field.own.data();
  const ComputationEntry* computation = FindComputation(c);
  // A code with no entry keeps a null compute and zeroed storage, and is taken to read the whole
  // record.
  field.compute = computation != nullptr ? computation->compute : nullptr;
  field.reads = computation != nullptr ? computation->reads : RecordBytes::Whole;
  if (computation != nullptr) AddRecordNeeds(table, computation->needs);
  if (c >= 48 && c <= 50) {
    const std::uint16_t k = table.linkKind;
    // Replaces the buffer size PrepareTableContexts put in this word: 0 for a table reached by one
    // of these links, else 1.
    table.state[0] = (k == 7 || k == 11 || k == 14) ? 0 : 1;
  }
  // Codes 201 to 210 count only on AUDIT_VAT; the other ranges count on every table.
  if ((c >= 81 && c <= 98) || (c >= 360 && c <= 370) || (c >= 142 && c <= 145) ||
      (c >= 201 && c <= 210 && table.table->tableNumber == tn::kAuditVat)) {
    table.state[1] = 1;
  }
  if (c >= 281 && c <= 305) table.state[2] = 1;
}

void PrepareTableContexts(std::span<TableContext> tables, std::span<FieldContext> fields, Connection& connection,
                          CompanyData& company, const VatModeSettings& vat, std::uint16_t today) {
  CompanyDataNeeds needs;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    TableContext& t = tables[i];
    t.itemMemoOffset = t.chartLayoutOf = 0;
    t.recordsRead = 0;
    t.recordNumber = 0;
    t.subRow = t.subRowCount = 0;
    t.state = {};
    t.itemKind = 0;
    // Starts again from the table's own needs, dropping those of an earlier execution; the field
    // pass below adds the rest.
    t.needs = TableRecordNeeds(*t.table, t.linkKind);
    // The buffers are zeroed below, so a remembered number would make ReadSplitHeader skip a read
    // it needs.
    t.splitHeaderNumber = 0;
    t.record.assign(RecordBufferSize(t, fields, i), std::byte{0});

    const WorkBufferPlan plan = WorkBuffersOf(*t.table);
    // The state words begin as the work buffer sizes; the third is cleared further down, and
    // computed fields may overwrite any of them.
    t.state = plan.sizes;
    if (plan.resetsMemo) InitialiseFile(t.memo);
    if (plan.resetsMultiplier) {
      t.multiplier = 1.0;
      t.explosion.above.clear();
      t.explosion.row = 0;
    }
    for (std::size_t w = 0; w < 3; ++w) {
      if (plan.sizes[w] != 0) t.work[w].assign(plan.sizes[w], std::byte{0});
    }
    t.state[2] = 0;

    const CompanyDataNeeds n = NeedsOf(*t.table);
    // One table's need is enough for the whole statement.
    needs.controlRecord |= n.controlRecord;
    needs.controlAccounts |= n.controlAccounts;

    if (plan.storesReportDates) {
      // An aged date of 0 means none is set, so today's stands in; the payment date is stored as
      // it is.
      StoreU16(t.work[1], 0, connection.report.agedDate != 0 ? connection.report.agedDate : today);
      StoreU16(t.work[1], 2, connection.report.pymtDate);
    }
  }

  // A computation may read the tax code table and the control accounts on any table (the VAT
  // flag of the split tables and of the audit history).
  for (const FieldContext& f : fields) {
    const ComputationEntry* computation = FindComputation(f.column->code);
    if (computation != nullptr && (computation->needs & kNeedsControlAccounts)) {
      needs.controlRecord = needs.controlAccounts = true;
    }
  }
  RefreshCompanyData(connection, company, needs, vat);

  // Runs only once every record buffer has its final size, as the addresses taken here would
  // otherwise dangle.
  for (FieldContext& f : fields) {
    TableContext& t = tables[f.table];
    std::byte* at = t.record.data() + f.column->offset;
    f.source = at;
    // A plain column is read straight from the record, so each new record shows without a copy;
    // PrepareComputedField redirects computed ones.
    f.value = at;
    f.length = f.column->length;
    PrepareComputedField(t, f);
  }
}

}  // namespace corvant
