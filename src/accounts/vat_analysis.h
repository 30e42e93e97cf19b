// The VAT analysis of audit-trail splits: whether a split takes part in the VAT return, the
// rows it gives in AUDIT_VAT (each naming a box of the return and an amount), and the VAT
// reconciliation flag of the split tables.
//
// Codes served: 44 VAT_FLAG (AUDIT_SPLIT, AUDIT_JOURNAL, AUDIT_VAT, AUDIT_HISTORY_SPLIT,
// AUDIT_HISTORY_JOURNAL); on AUDIT_VAT 201 AMOUNT, 202 VAT_BOX, 204 VAT_TRAN, 205 VAT_TRAN_NAME,
// 206-209 AMOUNT_INVOICE, AMOUNT_CREDIT, AMOUNT_BANK, AMOUNT_JOURNAL, 210 VAT_INCLUDE.
//
// Per record (record_preparation.cpp calls them for AUDIT_VAT, whatever its columns, since the
// analysis decides its rows): VatRowCount at a split's first row, then VatRowValue for every
// row, the first one included. A row rebuilt from its record locator (keyset cursors) gets
// VatRowCount and then VatRowValue at its own sub-row. The analysis block is the table's work
// buffer 2 (72 bytes); the split's audit header is SplitHeader(cx, table)
// (record_preparation.h); the tax code table, the control accounts and the VAT accounting
// mode are in cx.company, the company record in cx.CompanyRecord(); RoundAmount is in
// amounts.h.
#pragma once

#include "accounts/compute_context.h"

namespace corvant {

// Sets the split's sub-row count (0: the split gives no AUDIT_VAT row and is passed over).
void VatRowCount(ComputeContext& cx, TableContext& vat);
// The number of rows VatRowCount gives the split whose bytes are `split`, with nothing kept for
// the table's columns: for a split read only to be counted. Not for a table that keeps its
// splits' headers (a header need): the header read is the split's own.
std::uint32_t VatRowsOf(ComputeContext& cx, const TableContext& vat, std::span<const std::byte> split);
// The bytes of a split that VatRowsOf reads: [0, kVatSplitBytes).
inline constexpr std::size_t kVatSplitBytes = 209;
// Sets the box, amount and description of the current sub-row in the block.
void VatRowValue(ComputeContext& cx, TableContext& vat);

void VatFlagColumn(FieldComputation& c);          // 44
void VatRowAmount(FieldComputation& c);           // 201
void VatRowBox(FieldComputation& c);              // 202
void VatRowCategory(FieldComputation& c);         // 204
void VatRowName(FieldComputation& c);             // 205
void VatRowCategoryAmount(FieldComputation& c);   // 206-209
void VatRowInclude(FieldComputation& c);          // 210

}  // namespace corvant
