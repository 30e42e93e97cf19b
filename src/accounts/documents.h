// The sales and purchase documents (INVOICE, SALES_ORDER, PURCHASE_ORDER) and their item lines
// (INVOICE_ITEM, SOP_ITEM, POP_ITEM): credit notes' signs, document totals, the analysis by tax
// rate (documents.cpp), and the item columns (document_items.cpp).
//
// Codes served: 8 SERVICE_FLAG, 9 DESCRIPTION, 41 the INVOICE_ITEM columns delivered by item
// kind, 43 TEXT, 141 FOREIGN_GROSS_AMOUNT, 149 GROSS_AMOUNT, 261 FOREIGN_DISCOUNT_AMOUNT, 262
// DISCOUNT_RATE, 263 DISCOUNT_AMOUNT (items); 142-156 the document totals and 281-285,
// 291-295, 301-305 the tax-rate analysis (documents). The order status codes and texts
// (131-138) are coded texts (computed_column_texts.cpp).
//
// Per record (record_preparation.cpp calls them): PrepareDocument for each record of the
// three document tables — an INVOICE credit note (type 3 or 4) shown negated always, the
// totals when table.needs.documentTotals (work buffer 2) and the tax-rate analysis when
// table.needs.taxRateAnalysis (work buffer 3); PrepareDocumentItem for each record of the
// three item tables, before the scan's item rule (item kind, message lines, memo offset:
// exec/scan.cpp): a line of a credit note read with its INVOICE through link kind 3 is shown
// negated, a line read on its own as stored.
#pragma once

#include <cstdint>

#include "accounts/compute_context.h"

namespace corvant {

// Item line kinds (the kind byte; a value above 2 reads as 0).
namespace item_kind {
inline constexpr std::int8_t kProduct = 0;
inline constexpr std::int8_t kText = 1;
inline constexpr std::int8_t kProductWithText = 2;
}  // namespace item_kind

void PrepareDocument(ComputeContext& cx, TableContext& document);
void PrepareDocumentItem(ComputeContext& cx, TableContext& item);

void ItemServiceFlag(FieldComputation& c);            // 8
void ItemDescription(FieldComputation& c);            // 9
void ItemStoredField(FieldComputation& c);            // 41
void ItemText(FieldComputation& c);                   // 43
void ItemForeignGross(FieldComputation& c);           // 141
void ItemGross(FieldComputation& c);                  // 149
void ItemForeignDiscountAmount(FieldComputation& c);  // 261
void ItemDiscountRate(FieldComputation& c);           // 262
void ItemDiscountAmount(FieldComputation& c);         // 263
void DocumentTotal(FieldComputation& c);              // 142-156
void TaxRateAnalysisColumn(FieldComputation& c);      // 281-285, 291-295, 301-305

}  // namespace corvant
