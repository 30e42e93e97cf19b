/*
 * Checks the lookups that turn stored codes into display texts, with most weight on the edges of
 * each table. Codes without an entry are answered differently from one lookup to the next: "XX",
 * an empty text, an "Unknown" wording or no value, so the fallback is part of what each test
 * fixes. Order states take two steps: a status byte is first decoded into an order or allocation
 * code and a delivery code, and those codes are then looked up in text tables that sales and
 * purchase orders share. VAT names depend on a mode, a box index and a kind together, and ledger
 * texts come from a set that the caller can change.
 */
#include "enumtexts/enum_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "connect/connection.h"

namespace corvant {
namespace {

// Going through the unsigned byte keeps the bit pattern of a stored byte: 200 becomes -56, and 255
// and -1 both become -1.
std::int8_t Signed(int byte) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(byte)); }

// Type 25 is the last with a text of its own, and its neighbour 26 falls to "XX" as 0 does. 255
// gives an empty optional instead, so a NULL stays distinct from an unknown code.
TEST(EnumText, AuditTypes) {
  EXPECT_EQ(AuditTypeText(1), "SI");
  EXPECT_EQ(AuditTypeText(21), "CAI");
  EXPECT_EQ(AuditTypeText(25), "PR");
  EXPECT_EQ(AuditTypeText(26), "XX");
  EXPECT_EQ(AuditTypeText(0), "XX");
  EXPECT_FALSE(AuditTypeText(255).has_value());  // a NULL TYPE
}

TEST(EnumText, StockAndRecurringTypes) {
  EXPECT_EQ(StockTypeText(1), "AI");
  EXPECT_EQ(StockTypeText(10), "WO");
  EXPECT_EQ(StockTypeText(0), "XX");
  EXPECT_EQ(StockTypeText(11), "XX");
  // Recurring types count from 0, where stock types count from 1: code 0 is a real entry here but
  // "XX" above.
  EXPECT_EQ(RecurringTypeText(0), "BP");
  EXPECT_EQ(RecurringTypeText(2), "JD");
  EXPECT_EQ(RecurringTypeText(4), "JD");  // type 4 shows as JD, like type 2
  EXPECT_EQ(RecurringTypeText(7), "DN");
  EXPECT_EQ(RecurringTypeText(8), "XX");
  EXPECT_FALSE(RecurringTypeText(255).has_value());
}

TEST(EnumText, DocumentTypesAndLabels) {
  EXPECT_EQ(DocumentTypeText(0), "Product Invoice");
  EXPECT_EQ(DocumentTypeText(1), "Product Invoice (from SOP)");
  EXPECT_EQ(DocumentTypeText(10), "Purchase Order Quotation");
  EXPECT_EQ(DocumentTypeText(11), "Unknown type");
  EXPECT_EQ(DocumentTypeText(Signed(200)), "Unknown type");  // a negative signed byte
  EXPECT_EQ(InvoiceOrCreditText(Signed(200)), "");

  struct Case { int type; const char* invoice; const char* sales; const char* purchase; };
  // The three labels do not run out together. Types 11 and 12 have no invoice label but are still
  // proformas for both kinds of order, and 13 and -1 leave the invoice label empty while the order
  // labels fall back to their plain names.
  const Case cases[] = {
      {0, "Invoice", "Sales Order", "Purchase Order"},
      {2, "Invoice", "Sales Order", "Purchase Order"},
      {3, "Credit Note", "Sales Order", "Purchase Order"},
      {4, "Credit Note", "Sales Order", "Purchase Order"},
      {5, "Proforma", "Proforma", "Proforma"},
      {6, "Quotation", "Quotation", "Quotation"},
      {7, "Proforma", "Proforma", "Proforma"},
      {10, "Quotation", "Quotation", "Quotation"},
      {11, "", "Proforma", "Proforma"},
      {12, "", "Proforma", "Proforma"},
      {13, "", "Sales Order", "Purchase Order"},
      {-1, "", "Sales Order", "Purchase Order"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvoiceOrCreditText(Signed(c.type)), c.invoice) << c.type;
    EXPECT_EQ(SalesOrderOrQuoteText(Signed(c.type)), c.sales) << c.type;
    EXPECT_EQ(PurchaseOrderOrQuoteText(Signed(c.type)), c.purchase) << c.type;
  }
}

TEST(EnumText, SalesOrderStates) {
  // In the rows from 0 to 8 the allocation is the status mod 4 and the despatch is the status div
  // 4, so 8 gives 0 and 2. Statuses 9 and 10 leave that pattern: 9 would give 1 and 2 but is held
  // and part despatched, and 10 would give 2 and 2 but is held with nothing despatched.
  struct Case { int status; int allocation; const char* allocationText; int despatch; const char* despatchText; };
  const Case cases[] = {
      {0, 0, "", 0, ""},
      {1, 1, "Part", 0, ""},
      {3, 3, "Cancelled", 0, ""},
      {6, 2, "Full", 1, "Part"},   // 6 mod 4 = 2, 6 div 4 = 1
      {8, 0, "", 2, "Complete"},
      {9, 4, "Held", 1, "Part"},
      {10, 4, "Held", 0, ""},
      {11, 0, "", 0, ""},
      {-3, 0, "", 0, ""},          // a damaged byte gives the empty state, never a negative index
  };
  for (const Case& c : cases) {
    const std::uint8_t a = SalesAllocationStatusCode(Signed(c.status));
    const std::uint8_t d = SalesDespatchStatusCode(Signed(c.status));
    EXPECT_EQ(a, c.allocation) << c.status;
    // The text is looked up from the decoded code, not from the status byte: status 9 has to
    // become 4 before it can read "Held".
    EXPECT_EQ(OrderStatusText(a), c.allocationText) << c.status;
    EXPECT_EQ(d, c.despatch) << c.status;
    EXPECT_EQ(DeliveryStatusText(d), c.despatchText) << c.status;
  }
}

TEST(EnumText, PurchaseOrderStates) {
  // The delivery is again the status div 4, but the remainder is translated: 2 becomes code 5, 3
  // stays 3, and 1 gives no order text. So 6 is 5 and 1, "On Order" and "Part". Status 9 is empty
  // here, although it means held for a sales order.
  struct Case { int status; int order; const char* orderText; int delivery; const char* deliveryText; };
  const Case cases[] = {
      {0, 0, "", 0, ""},
      {1, 0, "", 0, ""},
      {2, 5, "On Order", 0, ""},
      {3, 3, "Cancelled", 0, ""},
      {6, 5, "On Order", 1, "Part"},
      {7, 3, "Cancelled", 1, "Part"},
      {8, 0, "", 2, "Complete"},
      {9, 0, "", 0, ""},
      {-2, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    const std::uint8_t o = PurchaseOrderStatusCode(Signed(c.status));
    const std::uint8_t d = PurchaseDeliveryStatusCode(Signed(c.status));
    EXPECT_EQ(o, c.order) << c.status;
    EXPECT_EQ(OrderStatusText(o), c.orderText) << c.status;
    EXPECT_EQ(d, c.delivery) << c.status;
    EXPECT_EQ(DeliveryStatusText(d), c.deliveryText) << c.status;
  }
  // These are the first codes past the highest ones decoded above, 5 for orders and 2 for
  // deliveries.
  EXPECT_EQ(OrderStatusText(6), "");
  EXPECT_EQ(DeliveryStatusText(3), "");
}

TEST(EnumText, SmallTables) {
  // The lookups take parameters of different widths and signs, so each lambda converts the int to
  // its function's own type, and one signature fits them all. The wrapper returns a string_view,
  // so the text behind it must outlive the call.
  struct Case { std::function<std::string_view(int)> lookup; int code; const char* text; };
  const Case cases[] = {
      {[](int v) { return QuoteStatusText(static_cast<std::uint8_t>(v)); }, 2, "Won"},
      {[](int v) { return QuoteStatusText(static_cast<std::uint8_t>(v)); }, 5, ""},
      {[](int v) { return DepreciationMethodText(static_cast<std::uint16_t>(v)); }, 3, "Write Off"},
      {[](int v) { return DepreciationMethodText(static_cast<std::uint16_t>(v)); }, 4, ""},
      {[](int v) { return LetterStyleText(static_cast<std::uint16_t>(v)); }, 0, "Good"},
      {[](int v) { return LetterStyleText(static_cast<std::uint16_t>(v)); }, 3, "Legal"},
      {[](int v) { return LetterStyleText(static_cast<std::uint16_t>(v)); }, 4, ""},
      {[](int v) { return MonthName(static_cast<std::uint16_t>(v)); }, 1, "January"},
      {[](int v) { return MonthName(static_cast<std::uint16_t>(v)); }, 12, "December"},
      {[](int v) { return MonthName(static_cast<std::uint16_t>(v)); }, 0, ""},
      {[](int v) { return MonthName(static_cast<std::uint16_t>(v)); }, 13, ""},
      {[](int v) { return CisCompanyTypeText(Signed(v)); }, 3, "Trust"},
      {[](int v) { return CisCompanyTypeText(Signed(v)); }, 4, "Unknown"},
      {[](int v) { return CisVerificationStatusText(Signed(v)); }, 0, "To Be Determined"},
      {[](int v) { return CisPaymentFrequencyText(Signed(v)); }, 1, "Weekly"},
      {[](int v) { return CisPaymentFrequencyText(Signed(v)); }, 255, "Unknown"},
      {[](int v) { return CisCardTypeText(Signed(v)); }, 3, "CIS 5 (Partner) tax certificate"},
      {[](int v) { return CisTypeText(Signed(v)); }, 3, "Exempt"},
      {[](int v) { return CisTaxTreatmentText(Signed(v)); }, 2, "Higher Rate"},
      {[](int v) { return CisTaxTreatmentText(Signed(v)); }, -1, "Unknown"},
      {[](int v) { return PaymentAccountTypeText(static_cast<std::uint16_t>(v)); }, 2, "Bank"},
      {[](int v) { return PaymentAccountTypeText(static_cast<std::uint16_t>(v)); }, 3, ""},
      {[](int v) { return BankTypeText(static_cast<std::uint16_t>(v)); }, 4, "Credit Card Account"},
      {[](int v) { return BankTypeText(static_cast<std::uint16_t>(v)); }, 3, "Unknown"},
      {[](int v) { return AddressTypeText(static_cast<std::uint8_t>(v)); }, 2, "Registered Address"},
      {[](int v) { return AddressTypeText(static_cast<std::uint8_t>(v)); }, 3, "Unknown"},
      {[](int v) { return VatBoxDescription(static_cast<std::uint16_t>(v)); }, 5, "Net VAT to be paid to Customs or reclaimed by you"},
      {[](int v) { return VatBoxDescription(static_cast<std::uint16_t>(v)); }, 0, "Unknown box number"},
      {[](int v) { return VatBoxDescription(static_cast<std::uint16_t>(v)); }, 10, "Unknown box number"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The index is printed because a wrapped lambda cannot show which lookup failed.
    EXPECT_EQ(cases[i].lookup(cases[i].code), cases[i].text) << "case " << i;
  }
}

TEST(EnumText, VatHeadings) {
  using K = VatHeadingKind;
  // The box argument is an index from 0, not the printed box number. In the checks below, indexes
  // 0, 3 and 5 give sales-side names and 1, 2, 4 and 6 purchase-side ones.
  auto name = [](int mode, int box, K kind) { return VatTransactionName(mode, box, static_cast<std::uint16_t>(kind)); };
  // Mode 2: box 8 (index 5) invoices as in standard accounting, box 1 (index 0) as receipts,
  // box 4 (index 2) as payments.
  EXPECT_EQ(name(2, 5, K::Invoices), "Sales Invoice");
  EXPECT_EQ(name(2, 0, K::Invoices), "SalesReceipt");
  EXPECT_EQ(name(2, 2, K::Invoices), "Purchase Pay");
  EXPECT_EQ(name(0, 0, K::Invoices), "Sales Invoice");
  EXPECT_EQ(name(0, 3, K::Credits), "Sales Credit");
  // Mode 1 words the entries as money moved: the credit that mode 0 calls "Sales Credit" at this
  // same index is on account here, and a purchase invoice becomes a payment.
  EXPECT_EQ(name(1, 3, K::Credits), "Sales On Acc");
  EXPECT_EQ(name(1, 1, K::Invoices), "Purchase Pay");
  // Mode 2 is decided box by box: purchase indexes 1 and 6 keep the invoice wording, while 2 and 4
  // take the payment wording.
  EXPECT_EQ(name(2, 1, K::Invoices), "Purchase Inv");
  EXPECT_EQ(name(2, 6, K::Credits), "Purchase Crd");
  EXPECT_EQ(name(2, 4, K::Credits), "Purchase On Acc");
  // In mode 3 the sales box takes the receipt wording and the purchase box keeps the invoice
  // wording.
  EXPECT_EQ(name(3, 5, K::Invoices), "SalesReceipt");
  EXPECT_EQ(name(3, 2, K::Invoices), "Purchase Inv");
  EXPECT_EQ(name(0, 0, K::Bank), "Receipts");
  EXPECT_EQ(name(0, 2, K::Bank), "Payments");
  EXPECT_EQ(name(1, 5, K::Journals), "Journal Crd");
  EXPECT_EQ(name(1, 6, K::Journals), "Journal Dbt");
  // A refund runs against the usual direction of its side: money goes out on a sale and comes in
  // on a purchase.
  EXPECT_EQ(name(0, 3, K::Refunds), "Sales Payment");
  EXPECT_EQ(name(0, 4, K::Refunds), "Purchase Receipt");
  EXPECT_EQ(VatTransactionName(0, 0, 0), "");
  EXPECT_EQ(VatTransactionName(0, 0, 6), "");
  // Index 6 still has names above, so 7 is the first box index past the end. The kind is 1 here so
  // that the box alone is out of range.
  EXPECT_EQ(VatTransactionName(0, 7, 1), "");
}

TEST(EnumText, LedgerTexts) {
  const LedgerTexts defaults;
  EXPECT_EQ(LedgerText(1, defaults), "Goods/Services");
  EXPECT_EQ(LedgerText(7, defaults), "Credit");
  EXPECT_EQ(LedgerText(10, defaults), "Discount");
  EXPECT_EQ(LedgerText(24, defaults), "Payment");
  // Type 11 lies between types that have texts, so the gaps inside the range must give an empty
  // text as well as its ends.
  EXPECT_EQ(LedgerText(11, defaults), "");
  EXPECT_EQ(LedgerText(0, defaults), "");

  LedgerTexts custom;
  custom.invoice = "Sales";
  custom.payment = "Cash in";
  EXPECT_EQ(LedgerText(6, custom), "Sales");
  EXPECT_EQ(LedgerText(3, custom), "Cash in");
  // Types 3 and 25 both read the payment text, so one changed field renames both.
  EXPECT_EQ(LedgerText(25, custom), "Cash in");
  // A field left unset keeps its default, whatever else was changed.
  EXPECT_EQ(LedgerText(5, custom), "Discount");
}

}  // namespace
}  // namespace corvant
