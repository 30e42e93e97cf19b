// The item lines of documents (INVOICE_ITEM, SOP_ITEM, POP_ITEM): a credit note's lines shown
// negated when read with their note, and the item columns that depend on the item's kind —
// 0 a product line, 1 a text line, 2 a product line with a text — and on its tax code.
#include <algorithm>
#include <string>

#include "accounts/amounts.h"
#include "accounts/document_record.h"
#include "accounts/documents.h"

namespace corvant {
namespace {

namespace itf = item_field;
namespace tn = table_number;

constexpr std::uint16_t kInvoiceToItems = 3;  // the link kind from INVOICE to INVOICE_ITEM
constexpr std::size_t kReverseChargeFlag = 73;
constexpr std::uint32_t kNoText = 0xFFFFFFFF;
constexpr std::uint32_t kReverseChargeNoText = 0xFFFFFFFE;
constexpr std::uint32_t kTextFlag = 0x80000000;
constexpr std::size_t kPrefixedDescription = 58;  // characters kept after "* "

constexpr std::size_t kCreditNoteItemAmounts[] = {itf::kQuantity, itf::kForeignFullNet, itf::kForeignNet,
                                                  itf::kForeignTax, itf::kFullNet, itf::kNet, itf::kTax,
                                                  itf::kNegotiationDiscNet, itf::kNegotiationDiscNetBase};

// An item whose tax code names an entry of the tax code table with its reverse-charge flag set.
bool IsReverseCharge(const FieldComputation& c) {
  const std::int16_t code = ItemTaxCode(c.Record());
  if (code < 0 || static_cast<std::size_t>(code) >= kTaxCodeCount) return false;
  return FieldU32(std::as_bytes(c.cx.company->TaxCodeEntry(static_cast<std::size_t>(code))), kReverseChargeFlag) != 0;
}

bool IsProductLine(std::int8_t kind) { return kind == item_kind::kProduct || kind == item_kind::kProductWithText; }
bool HasText(std::int8_t kind) { return kind == item_kind::kText || kind == item_kind::kProductWithText; }

// The item-text offset with the reverse-charge flag in bit 31, which the memo reader shows as
// "* " in front of the text (alone for an item without a text).
std::uint32_t FlaggedTextOffset(std::uint32_t offset, bool reverseCharge) {
  if (reverseCharge) return offset == kNoText ? kReverseChargeNoText : offset | kTextFlag;
  if (offset == kReverseChargeNoText) return kNoText;
  return offset == kNoText ? kNoText : offset & ~kTextFlag;
}

void SetSum(FieldComputation& c, std::size_t a, std::size_t b) {
  const auto item = c.Record();
  if (IsNullDouble(item, a) || IsNullDouble(item, b)) return c.SetNull();
  c.SetDouble(FieldDouble(item, a) + FieldDouble(item, b));
}

// The full net less the net, to the penny; NULL when the net is.
void SetDiscount(FieldComputation& c, std::size_t fullNet, std::size_t net) {
  const auto item = c.Record();
  if (IsNullDouble(item, net)) return c.SetNull();
  c.SetDouble(RoundAmount(FieldDouble(item, fullNet) - FieldDouble(item, net), 2));
}

}  // namespace

void PrepareDocumentItem(ComputeContext& cx, TableContext& t) {
  if (t.table->tableNumber != tn::kInvoiceItem || t.linkKind != kInvoiceToItems || t.partner >= cx.tables.size()) {
    return;
  }
  if (!IsCreditNote(cx.tables[t.partner].Record())) return;
  for (std::size_t offset : kCreditNoteItemAmounts) NegateStoredAmount(t.record, offset);
}

void ItemServiceFlag(FieldComputation& c) { c.SetNumber(c.table.itemKind); }

void ItemStoredField(FieldComputation& c) {
  if (!IsProductLine(c.table.itemKind)) return c.SetNull();
  c.SetStored();
}

void ItemText(FieldComputation& c) {
  if (!HasText(c.table.itemKind)) return c.SetNull();
  c.SetNumber(FlaggedTextOffset(c.table.itemMemoOffset, IsReverseCharge(c)));
}

// A reverse-charge product line of a sale shows "* " before its description.
void ItemDescription(FieldComputation& c) {
  const std::string_view description = FieldText(c.Record(), itf::kDescription, itf::kDescriptionLength);
  const bool sale = c.table.table->tableNumber != tn::kPopItem;
  if (sale && c.table.itemKind == item_kind::kProduct && IsReverseCharge(c)) {
    return c.SetText("* " + std::string(description.substr(0, kPrefixedDescription)));
  }
  c.SetText(description);
}

void ItemForeignGross(FieldComputation& c) { SetSum(c, itf::kForeignNet, itf::kForeignTax); }
void ItemGross(FieldComputation& c) { SetSum(c, itf::kNet, itf::kTax); }

void ItemForeignDiscountAmount(FieldComputation& c) { SetDiscount(c, itf::kForeignFullNet, itf::kForeignNet); }
void ItemDiscountAmount(FieldComputation& c) { SetDiscount(c, itf::kFullNet, itf::kNet); }

// The stored rate when there is one, else the rate the foreign nets imply.
void ItemDiscountRate(FieldComputation& c) {
  const auto item = c.Record();
  if (IsNullDouble(item, itf::kDiscountRate) || IsNullDouble(item, itf::kForeignNet) ||
      IsNullDouble(item, itf::kForeignFullNet)) {
    return c.SetNull();
  }
  const double stored = FieldDouble(item, itf::kDiscountRate);
  if (std::fabs(stored) > kAmountTolerance) return c.SetDouble(stored);
  const double full = FieldDouble(item, itf::kForeignFullNet);
  const double net = FieldDouble(item, itf::kForeignNet);
  if (net == 0) return c.SetNull();
  if (std::fabs(full - net) <= 0.01 || std::fabs(full) <= 0.01) return c.SetDouble(0);
  c.SetDouble(RoundAmount((full - net) * 100 / full, 2));
}

}  // namespace corvant
