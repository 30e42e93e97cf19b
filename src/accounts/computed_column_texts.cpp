/*
 * Turns a coded byte or 16-bit word of a record into its text, or into a numeric order state.
 * CodedColumnValue decodes from bytes and the VAT mode alone, without touching the statement's
 * state; CodedText feeds it from the current row and writes the result to the field. StatementText
 * bypasses that switch, because its text comes from the connection's own ledger texts.
 */
#include "accounts/computed_column_texts.h"

#include <optional>

#include "accounts/computations.h"

#include "enumtexts/enum_text.h"
#include "files/record_field.h"

namespace corvant {
namespace {

// Keeps a view, not a copy, so the characters must outlive the returned value.
CodedValue Text(std::string_view text) { return {CodedValue::Kind::Text, text, 0}; }
CodedValue Number(std::int64_t n) { return {CodedValue::Kind::Number, {}, n}; }
// A missing text becomes NULL, which stays distinct from a text that is empty.
CodedValue TextOrNull(std::optional<std::string_view> text) {
  return text ? Text(*text) : CodedValue{CodedValue::Kind::Null, {}, 0};
}

// Box indexes of the VAT headings: boxes 1, 2, 4, 6, 7, 8 and 9; 0xFFFF for any other box.
std::uint16_t HeadingBoxIndex(std::uint16_t box) {
  switch (box) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    case 9: return 6;
    default: return 0xFFFF;
  }
}

// Box 7 with kind 2 asks for VatTransactionName(vatMode, 4, 2). Box 3 or 5 has no index and gives
// an empty text, not NULL, so 0xFFFF never reaches the look-up.
CodedValue Heading(std::uint16_t box, std::uint16_t kind, std::uint16_t vatMode) {
  const std::uint16_t index = HeadingBoxIndex(box);
  if (index == 0xFFFF) return Text("");
  return Text(VatTransactionName(vatMode, index, kind));
}

}  // namespace

// The range is tested before the cast to 16 bits: 65537 would otherwise wrap to 1 and pass for the
// first month.
std::string_view MonthNameText(int month) {
  return month >= 1 && month <= 12 ? MonthName(static_cast<std::uint16_t>(month)) : std::string_view{};
}

CodedValue CodedColumnValue(std::uint16_t code, std::span<const std::byte> source, std::span<const std::byte> record,
                            std::uint16_t vatMode) {
  // An empty source decodes as code 0, not as NULL.
  const auto byte = static_cast<std::uint8_t>(source.empty() ? 0 : std::to_integer<std::uint8_t>(source[0]));
  // The same byte read as signed: 0xFF is 255 in byte but -1 here, so each case must pass the form
  // its look-up expects.
  const auto signedByte = static_cast<std::int8_t>(byte);
  const std::uint16_t word = FieldU16(source, 0);
  switch (code) {
    case 1: return TextOrNull(AuditTypeText(byte));
    case 5: return Text(StockTypeText(byte));
    case 11: return Text(DocumentTypeText(signedByte));
    case 12: return Text(InvoiceOrCreditText(signedByte));
    case 13: return Text(SalesOrderOrQuoteText(signedByte));
    case 14: return Text(PurchaseOrderOrQuoteText(signedByte));
    // For codes 131 to 138 the number and its text go through the same status function, so the two
    // columns cannot disagree about a row.
    case 131: return Number(SalesAllocationStatusCode(signedByte));
    case 132: return Text(OrderStatusText(SalesAllocationStatusCode(signedByte)));
    case 133: return Number(SalesDespatchStatusCode(signedByte));
    case 134: return Text(DeliveryStatusText(SalesDespatchStatusCode(signedByte)));
    case 135: return Number(PurchaseOrderStatusCode(signedByte));
    case 136: return Text(OrderStatusText(PurchaseOrderStatusCode(signedByte)));
    case 137: return Number(PurchaseDeliveryStatusCode(signedByte));
    case 138: return Text(DeliveryStatusText(PurchaseDeliveryStatusCode(signedByte)));
    case 181: return Text(DepreciationMethodText(word));
    case 203: return Text(VatBoxDescription(word));
    case 211: return Heading(word, 1, vatMode);
    case 212: return Heading(word, 2, vatMode);
    case 213: return Heading(word, 3, vatMode);
    case 214: return Heading(word, 4, vatMode);
    case 395: return Heading(word, 5, vatMode);
    // Here the heading kind comes from the record itself, at offset 138, while the box still comes
    // from the column's source.
    case 396: return Heading(word, FieldU16(record, 138), vatMode);
    case 373: return Text(LetterStyleText(word));
    case 374: return Text(QuoteStatusText(byte));
    case 383: return Text(CisCompanyTypeText(signedByte));
    case 384: return Text(CisVerificationStatusText(signedByte));
    case 385: return Text(CisPaymentFrequencyText(signedByte));
    case 386: return Text(CisCardTypeText(signedByte));
    case 387: return Text(CisTypeText(signedByte));
    case 388: return Text(CisTaxTreatmentText(signedByte));
    case 391: return Text(PaymentAccountTypeText(word));
    case 399: return Text(BankTypeText(word));
    case 400: return TextOrNull(RecurringTypeText(byte));
    case 401: return Text(AddressTypeText(byte));
    default: return {};
  }
}

// The company is read for every code, even those that ignore the VAT mode, so it must be set
// before any of these columns is computed.
void CodedText(FieldComputation& c) {
  const CodedValue value = CodedColumnValue(c.Code(), c.Source(), c.Record(), c.cx.company->vatMode);
  switch (value.kind) {
    case CodedValue::Kind::Text: c.SetText(value.text); return;
    case CodedValue::Kind::Number: c.SetNumber(value.number); return;
    case CodedValue::Kind::Null:
    case CodedValue::Kind::NotCoded: c.SetNull(); return;
  }
}

// Looks at the record's first byte, whatever the column's source is; an empty record counts as
// type 0.
void StatementText(FieldComputation& c) {
  c.SetText(LedgerText(c.Record().empty() ? 0 : std::to_integer<std::uint8_t>(c.Record()[0]),
                       c.cx.connection->ledgerTexts));
}

}  // namespace corvant
