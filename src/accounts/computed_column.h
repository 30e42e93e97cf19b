// The dispatch of the computed columns. A column whose catalog definition carries a
// computation code gets its value for every row from the computation of that code, written
// into the field's own storage in the storage form of its SQL type; computations report no
// errors. The dispatch is one table, code -> computation (computed_column.cpp), and each
// computation is a small function of its concern:
//
//   computations.h      record numbers, charts, company settings, tax codes, look-ups, flags
//                       and transforms, coded texts, and the audit trail's amounts, header
//                       fields, journal lines and bank statement lines
//   vat_analysis.h      the VAT analysis of audit splits (AUDIT_VAT, VAT_FLAG)
//   aged_balances.h     aged balances, paid status and bank reconciliation flags
//   documents.h         documents and their items
//   stock.h             stock, assemblies and stock transactions
//   projects_assets.h   project transactions, purchase order items' projects, fixed assets
//
// A field's computation is looked up once, when the statement's execution is prepared
// (PrepareComputedField); the scan then calls it for every row of the field's table. What a
// computation needs prepared for each record (the split's audit header, the aged balances,
// the VAT rows, the document totals, the tax-rate analysis) is in its table row too, so that
// a statement that uses none of those columns prepares none of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "accounts/audit_trail.h"
#include "accounts/compute_context.h"
#include "accounts/row_context.h"

namespace corvant {

// What a computation needs prepared for each record of its table (RecordNeeds).
enum RecordNeed : std::uint8_t {
  kNeedsNothing = 0,
  kNeedsSplitHeader = 1,      // the split's audit header (split tables)
  kNeedsAgedBalances = 2,     // the aged balances block (AUDIT_HEADER, AUDIT_SPLIT)
  kNeedsVatAnalysis = 4,      // the VAT rows (AUDIT_VAT)
  kNeedsDocumentTotals = 8,   // the document totals (INVOICE, SALES_ORDER, PURCHASE_ORDER)
  kNeedsTaxRateAnalysis = 16, // the tax-rate analysis of the same
  kNeedsControlAccounts = 32, // for the execution: the tax code table and the control accounts
};

struct ComputationEntry {
  std::uint16_t code;
  Computation compute;
  std::uint8_t needs = kNeedsNothing;         // RecordNeed flags
  RecordBytes reads = RecordBytes::Whole;     // what it reads of its table's record
};

// Every computation, in code order.
std::span<const ComputationEntry> Computations();

// The entry of a computation code; nullptr for a code that no column of the catalog carries.
const ComputationEntry* FindComputation(std::uint16_t code);

// The files a computation reads besides its table's own (look-ups, chains into other files),
// which the statement holds open while it runs; empty for most codes.
std::span<const std::uint16_t> FilesReadBy(std::uint16_t code);

// Whether the field is its column's stored amount with the sign of its record's type byte
// alone (NET_AMOUNT of a split or header outside the journal tables, whose lines change the
// sign): its value is then SignedByType of the record's bytes, as the computation gives it.
bool IsSignedByType(const TableContext& table, const FieldContext& field);
// (SignedAmount of line 0 of the record's type, taken on a record that holds the amount.)
inline double SignedByType(const std::byte* record, std::size_t offset) {
  double v;
  std::memcpy(&v, record + offset, sizeof v);
  const auto type = std::to_integer<std::uint8_t>(record[0]);
  const bool credit = type < 32 && ((kCreditTypes >> type) & 1) != 0;
  return (credit ? -v : v) + 0.0;  // never a -0
}

// Computes the field for its table's current row. A field without a computation is NULL.
inline void ComputeField(ComputeContext& cx, FieldContext& field) {
  if (field.compute == nullptr) {
    field.length = kNullValue;
    return;
  }
  FieldComputation c(cx, cx.tables[field.table], field);
  field.compute(c);
}

}  // namespace corvant
