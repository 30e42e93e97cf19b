#include "enumtexts/enum_text.h"

#include <array>
#include <cstddef>

#include "connect/connection.h"

namespace corvant {
namespace {

// A text for one stored number.
struct CodeText {
  int code;
  std::string_view text;
};

// First row with the code, or the fallback. The tables are short, so a scan is the clearest.
template <std::size_t N>
constexpr std::string_view Find(const std::array<CodeText, N>& table, int code, std::string_view fallback) {
  for (const CodeText& row : table) {
    if (row.code == code) return row.text;
  }
  return fallback;
}

constexpr std::array kAuditTypes = {
    CodeText{1, "SI"},
    CodeText{2, "SC"},
    CodeText{3, "SR"},
    CodeText{4, "SA"},
    CodeText{5, "SD"},
    CodeText{6, "PI"},
    CodeText{7, "PC"},
    CodeText{8, "PP"},
    CodeText{9, "PA"},
    CodeText{10, "PD"},
    CodeText{11, "BP"},
    CodeText{12, "BR"},
    CodeText{13, "CP"},
    CodeText{14, "CR"},
    CodeText{15, "JD"},
    CodeText{16, "JC"},
    CodeText{17, "VP"},
    CodeText{18, "VR"},
    CodeText{19, "CC"},
    CodeText{20, "CD"},
    CodeText{21, "CAI"},
    CodeText{22, "CAO"},
    CodeText{23, "CO"},
    CodeText{24, "SP"},
    CodeText{25, "PR"},
};

constexpr std::array kStockTypes = {
    CodeText{1, "AI"},
    CodeText{2, "AO"},
    CodeText{3, "GI"},
    CodeText{4, "GO"},
    CodeText{5, "MI"},
    CodeText{6, "MO"},
    CodeText{7, "GR"},
    CodeText{8, "DI"},
    CodeText{9, "DO"},
    CodeText{10, "WO"},
};

constexpr std::array kRecurringTypes = {
    CodeText{0, "BP"},
    CodeText{1, "BR"},
    CodeText{2, "JD"},
    CodeText{3, "SA"},
    CodeText{4, "JD"},
    CodeText{5, "JC"},
    CodeText{6, "PA"},
    CodeText{7, "DN"},
};

constexpr std::array kDocumentTypes = {
    CodeText{0, "Product Invoice"},
    CodeText{1, "Product Invoice (from SOP)"},
    CodeText{2, "Service Invoice"},
    CodeText{3, "Product Credit Note"},
    CodeText{4, "Service Credit Note"},
    CodeText{5, "Product Proforma"},
    CodeText{6, "Product Quotation"},
    CodeText{7, "Service Proforma"},
    CodeText{8, "Service Quotation"},
    CodeText{9, "Sales Order Quotation"},
    CodeText{10, "Purchase Order Quotation"},
};

constexpr std::array kInvoiceOrCredit = {
    CodeText{0, "Invoice"},
    CodeText{1, "Invoice"},
    CodeText{2, "Invoice"},
    CodeText{3, "Credit Note"},
    CodeText{4, "Credit Note"},
    CodeText{5, "Proforma"},
    CodeText{7, "Proforma"},
    CodeText{6, "Quotation"},
    CodeText{8, "Quotation"},
    CodeText{9, "Quotation"},
    CodeText{10, "Quotation"},
};

// Shared by the sales and purchase order labels; each has its own fallback.
constexpr std::array kOrderOrQuote = {
    CodeText{5, "Proforma"},
    CodeText{7, "Proforma"},
    CodeText{11, "Proforma"},
    CodeText{12, "Proforma"},
    CodeText{6, "Quotation"},
    CodeText{8, "Quotation"},
    CodeText{9, "Quotation"},
    CodeText{10, "Quotation"},
};

constexpr std::array kOrderStatus = {
    CodeText{0, ""},
    CodeText{1, "Part"},
    CodeText{2, "Full"},
    CodeText{3, "Cancelled"},
    CodeText{4, "Held"},
    CodeText{5, "On Order"},
};

constexpr std::array kDeliveryStatus = {
    CodeText{0, ""},
    CodeText{1, "Part"},
    CodeText{2, "Complete"},
};

constexpr std::array kQuoteStatus = {
    CodeText{0, ""},
    CodeText{1, "Open"},
    CodeText{2, "Won"},
    CodeText{3, "Lost"},
    CodeText{4, "Expired"},
};

constexpr std::array kDepreciationMethods = {
    CodeText{0, ""},
    CodeText{1, "Straight"},
    CodeText{2, "Reducing"},
    CodeText{3, "Write Off"},
};

constexpr std::array kLetterStyles = {
    CodeText{0, "Good"},
    CodeText{1, "Reminder"},
    CodeText{2, "Warning"},
    CodeText{3, "Legal"},
};

constexpr std::array kMonths = {
    CodeText{1, "January"},
    CodeText{2, "February"},
    CodeText{3, "March"},
    CodeText{4, "April"},
    CodeText{5, "May"},
    CodeText{6, "June"},
    CodeText{7, "July"},
    CodeText{8, "August"},
    CodeText{9, "September"},
    CodeText{10, "October"},
    CodeText{11, "November"},
    CodeText{12, "December"},
};

constexpr std::array kCisCompanyTypes = {
    CodeText{0, "Sole Trader"},
    CodeText{1, "Partnership"},
    CodeText{2, "Company"},
    CodeText{3, "Trust"},
};

constexpr std::array kCisVerificationStates = {
    CodeText{0, "To Be Determined"},
    CodeText{1, "Verified"},
    CodeText{2, "Not Required"},
};

constexpr std::array kCisPaymentFrequencies = {
    CodeText{0, "Monthly"},
    CodeText{1, "Weekly"},
};

constexpr std::array kCisCardTypes = {
    CodeText{0, "CIS 4 (Permanent) registration card"},
    CodeText{1, "CIS 4 (Temporary) registration card"},
    CodeText{2, "CIS 5 tax certificate"},
    CodeText{3, "CIS 5 (Partner) tax certificate"},
    CodeText{4, "CIS 6 tax certificate"},
};

constexpr std::array kCisTypes = {
    CodeText{0, "CIS 4"},
    CodeText{1, "CIS 5"},
    CodeText{2, "CIS 6"},
    CodeText{3, "Exempt"},
};

constexpr std::array kCisTaxTreatments = {
    CodeText{0, "Gross"},
    CodeText{1, "Standard Rate"},
    CodeText{2, "Higher Rate"},
};

constexpr std::array kPaymentAccountTypes = {
    CodeText{0, "Customer"},
    CodeText{1, "Supplier"},
    CodeText{2, "Bank"},
};

constexpr std::array kBankTypes = {
    CodeText{1, "Cheque Account"},
    CodeText{2, "Cash Account"},
    CodeText{4, "Credit Card Account"},
};

constexpr std::array kAddressTypes = {
    CodeText{0, "Delivery"},
    CodeText{1, "Contact"},
    CodeText{2, "Registered Address"},
};

constexpr std::array kVatBoxes = {
    CodeText{0, "Unknown box number"},
    CodeText{1, "VAT due in this period on sales"},
    CodeText{2, "VAT due in this period on EC acquisitions"},
    CodeText{3, "Total VAT due (sum of boxes 1 and 2)"},
    CodeText{4, "VAT reclaimed in this period on purchases"},
    CodeText{5, "Net VAT to be paid to Customs or reclaimed by you"},
    CodeText{6, "Total value of sales, excluding VAT"},
    CodeText{7, "Total value of purchases, excluding VAT"},
    CodeText{8, "Total value of EC sales, excluding VAT"},
    CodeText{9, "Total value of EC purchases, excluding VAT"},
};

// VAT headings, one row per box index. The invoice and credit headings depend on the VAT
// accounting mode (0–3); the other kinds do not.
struct VatHeadingRow {
  std::array<std::string_view, 4> invoices;  // by mode
  std::array<std::string_view, 4> credits;   // by mode
  std::string_view bank;
  std::string_view journals;
  std::string_view refunds;
};

constexpr VatHeadingRow kSalesStandard{
    {"Sales Invoice", "SalesReceipt", "SalesReceipt", "SalesReceipt"},
    {"Sales Credit", "Sales On Acc", "Sales On Acc", "Sales On Acc"},
    "Receipts", "Journal Crd", "Sales Payment"};
constexpr VatHeadingRow kSalesEc{
    {"Sales Invoice", "SalesReceipt", "Sales Invoice", "SalesReceipt"},
    {"Sales Credit", "Sales On Acc", "Sales Credit", "Sales On Acc"},
    "Receipts", "Journal Crd", "Sales Payment"};
constexpr VatHeadingRow kPurchaseEc{
    {"Purchase Inv", "Purchase Pay", "Purchase Inv", "Purchase Inv"},
    {"Purchase Crd", "Purchase On Acc", "Purchase Crd", "Purchase Crd"},
    "Payments", "Journal Dbt", "Purchase Receipt"};
constexpr VatHeadingRow kPurchaseStandard{
    {"Purchase Inv", "Purchase Pay", "Purchase Pay", "Purchase Inv"},
    {"Purchase Crd", "Purchase On Acc", "Purchase On Acc", "Purchase Crd"},
    "Payments", "Journal Dbt", "Purchase Receipt"};

// Box index → heading row (boxes 1, 2, 4, 6, 7, 8, 9).
constexpr std::array<const VatHeadingRow*, 7> kVatHeadings = {
    &kSalesStandard,     // 0: box 1
    &kPurchaseEc,        // 1: box 2
    &kPurchaseStandard,  // 2: box 4
    &kSalesStandard,     // 3: box 6
    &kPurchaseStandard,  // 4: box 7
    &kSalesEc,           // 5: box 8
    &kPurchaseEc,        // 6: box 9
};

}  // namespace

std::optional<std::string_view> AuditTypeText(std::uint8_t type) {
  if (type == 255) return std::nullopt;
  return Find(kAuditTypes, type, "XX");
}

std::string_view StockTypeText(std::uint8_t type) { return Find(kStockTypes, type, "XX"); }

std::optional<std::string_view> RecurringTypeText(std::uint8_t type) {
  if (type == 255) return std::nullopt;
  return Find(kRecurringTypes, type, "XX");
}

std::string_view DocumentTypeText(std::int8_t type) { return Find(kDocumentTypes, type, "Unknown type"); }
std::string_view InvoiceOrCreditText(std::int8_t type) { return Find(kInvoiceOrCredit, type, ""); }
std::string_view SalesOrderOrQuoteText(std::int8_t type) { return Find(kOrderOrQuote, type, "Sales Order"); }
std::string_view PurchaseOrderOrQuoteText(std::int8_t type) { return Find(kOrderOrQuote, type, "Purchase Order"); }

// A negative status byte (a damaged or unknown state) gives index 0, the empty text, rather
// than a negative remainder.
std::uint8_t SalesAllocationStatusCode(std::int8_t status) {
  if (status >= 0 && status < 9) return static_cast<std::uint8_t>(status % 4);
  if (status == 9 || status == 10) return 4;
  return 0;
}

std::uint8_t SalesDespatchStatusCode(std::int8_t status) {
  if (status == 9) return 1;
  if (status >= 0 && status < 9) return static_cast<std::uint8_t>(status / 4);
  return 0;
}

std::uint8_t PurchaseOrderStatusCode(std::int8_t status) {
  const int j = (status >= 0 && status < 9) ? status % 4 : 0;
  if (j == 2) return 5;
  if (j == 3) return 3;
  return 0;
}

std::uint8_t PurchaseDeliveryStatusCode(std::int8_t status) {
  if (status == 6 || status == 7) return 1;
  if (status == 8) return 2;
  return 0;
}

std::string_view OrderStatusText(std::uint8_t index) { return Find(kOrderStatus, index, ""); }
std::string_view DeliveryStatusText(std::uint8_t index) { return Find(kDeliveryStatus, index, ""); }

std::string_view QuoteStatusText(std::uint8_t status) { return Find(kQuoteStatus, status, ""); }
std::string_view DepreciationMethodText(std::uint16_t method) { return Find(kDepreciationMethods, method, ""); }
std::string_view LetterStyleText(std::uint16_t style) { return Find(kLetterStyles, style, ""); }
std::string_view MonthName(std::uint16_t month) { return Find(kMonths, month, ""); }

std::string_view CisCompanyTypeText(std::int8_t value) { return Find(kCisCompanyTypes, value, "Unknown"); }
std::string_view CisVerificationStatusText(std::int8_t value) { return Find(kCisVerificationStates, value, "Unknown"); }
std::string_view CisPaymentFrequencyText(std::int8_t value) { return Find(kCisPaymentFrequencies, value, "Unknown"); }
std::string_view CisCardTypeText(std::int8_t value) { return Find(kCisCardTypes, value, "Unknown"); }
std::string_view CisTypeText(std::int8_t value) { return Find(kCisTypes, value, "Unknown"); }
std::string_view CisTaxTreatmentText(std::int8_t value) { return Find(kCisTaxTreatments, value, "Unknown"); }

std::string_view PaymentAccountTypeText(std::uint16_t type) { return Find(kPaymentAccountTypes, type, ""); }
std::string_view BankTypeText(std::uint16_t type) { return Find(kBankTypes, type, "Unknown"); }
std::string_view AddressTypeText(std::uint8_t type) { return Find(kAddressTypes, type, "Unknown"); }

std::string_view VatBoxDescription(std::uint16_t box) {
  return Find(kVatBoxes, box > 9 ? 0 : box, kVatBoxes[0].text);
}

std::string_view VatTransactionName(std::uint16_t mode, std::uint16_t boxIndex, std::uint16_t kind) {
  if (boxIndex >= kVatHeadings.size()) return {};
  const VatHeadingRow& row = *kVatHeadings[boxIndex];
  // Mode 3 takes the "otherwise" heading in every row, as does any mode above it.
  const std::size_t m = mode < 4 ? mode : 3;
  switch (static_cast<VatHeadingKind>(kind)) {
    case VatHeadingKind::Invoices: return row.invoices[m];
    case VatHeadingKind::Credits: return row.credits[m];
    case VatHeadingKind::Bank: return row.bank;
    case VatHeadingKind::Journals: return row.journals;
    case VatHeadingKind::Refunds: return row.refunds;
  }
  return {};
}

std::string_view LedgerText(std::uint8_t type, const LedgerTexts& texts) {
  switch (type) {
    case 1: case 6: return texts.invoice;                                      // SI, PI
    case 2: case 7: return texts.credit;                                       // SC, PC
    case 3: case 4: case 8: case 9: case 24: case 25: return texts.payment;    // SR, SA, PP, PA, SP, PR
    case 5: case 10: return texts.discount;                                    // SD, PD
    default: return {};
  }
}

}  // namespace corvant
