// Enumerated texts: the fixed English texts that the computed columns show for coded bytes
// of the company's records (transaction types, document kinds, order states, VAT boxes …).
//
// Every look-up is total: a number outside its table gives the table's fallback text (often
// empty), never an error, because computed columns report no errors. The few codes that stand
// for "no value" return std::nullopt; the caller then stores a NULL.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvant {

// Transaction types of the audit trail (headers, splits, usages, update-ledger rows, project
// transactions): 1 "SI" … 25 "PR"; 255 → no value; anything else "XX".
std::optional<std::string_view> AuditTypeText(std::uint8_t type);

// Stock transaction types: 1 "AI" … 10 "WO"; anything else "XX".
std::string_view StockTypeText(std::uint8_t type);

// Recurring entry types: 0 "BP" … 7 "DN"; 255 → no value; anything else "XX".
std::optional<std::string_view> RecurringTypeText(std::uint8_t type);

// Document types of the invoice file, from the signed type byte; anything else "Unknown type".
std::string_view DocumentTypeText(std::int8_t type);

// Document labels from the same signed type byte.
std::string_view InvoiceOrCreditText(std::int8_t type);     // empty when not listed
std::string_view SalesOrderOrQuoteText(std::int8_t type);   // "Sales Order" when not listed
std::string_view PurchaseOrderOrQuoteText(std::int8_t type);  // "Purchase Order" when not listed

// Order states. The *Code functions turn the signed order status byte into the index that the
// numeric status columns show; the *Text functions turn an index into its text.
std::uint8_t SalesAllocationStatusCode(std::int8_t status);
std::uint8_t SalesDespatchStatusCode(std::int8_t status);
std::uint8_t PurchaseOrderStatusCode(std::int8_t status);
std::uint8_t PurchaseDeliveryStatusCode(std::int8_t status);
// 0 empty, 1 "Part", 2 "Full", 3 "Cancelled", 4 "Held", 5 "On Order"; others empty.
std::string_view OrderStatusText(std::uint8_t index);
// 0 empty, 1 "Part", 2 "Complete"; others empty.
std::string_view DeliveryStatusText(std::uint8_t index);

std::string_view QuoteStatusText(std::uint8_t status);          // empty when not listed
std::string_view DepreciationMethodText(std::uint16_t method);  // empty when not listed
std::string_view LetterStyleText(std::uint16_t style);          // empty when not listed
std::string_view MonthName(std::uint16_t month);                // 1 "January" …; empty otherwise

// Construction Industry Scheme texts, each from a signed byte; "Unknown" when not listed.
std::string_view CisCompanyTypeText(std::int8_t value);
std::string_view CisVerificationStatusText(std::int8_t value);
std::string_view CisPaymentFrequencyText(std::int8_t value);
std::string_view CisCardTypeText(std::int8_t value);
std::string_view CisTypeText(std::int8_t value);
std::string_view CisTaxTreatmentText(std::int8_t value);

std::string_view PaymentAccountTypeText(std::uint16_t type);  // empty when not listed
std::string_view BankTypeText(std::uint16_t type);            // "Unknown" when not listed
std::string_view AddressTypeText(std::uint8_t type);          // "Unknown" when not listed

// Description of a VAT return box 0–9; a box above 9 gets the text of box 0.
std::string_view VatBoxDescription(std::uint16_t box);

// Heading kinds of the VAT analysis.
enum class VatHeadingKind : std::uint16_t { Invoices = 1, Credits = 2, Bank = 3, Journals = 4, Refunds = 5 };

// The VAT heading for a VAT accounting mode (0–3), a box index (0–6 for the boxes 1, 2, 4, 6,
// 7, 8 and 9) and a heading kind (1–5). A box index or kind outside those ranges gives an empty
// text.
std::string_view VatTransactionName(std::uint16_t mode, std::uint16_t boxIndex, std::uint16_t kind);

// The four configurable ledger texts, read from the application's settings at connect
// (connect/connection.h).
struct LedgerTexts;

// Statement text of an audit split by its transaction type; empty for types without one.
std::string_view LedgerText(std::uint8_t type, const LedgerTexts& texts);

}  // namespace corvant
