// Harbour Lane Supplies Ltd: a hardware wholesaler with eight customers, six suppliers, three
// bank accounts and a financial year from April 2024 to March 2025.
#include "company_writer/demo_company.h"

#include <cmath>
#include <string>
#include <vector>

#include "company_writer/record_layout.h"

namespace corvant {
namespace {

using S = std::string;

// A small deterministic generator, so the demo is the same on every machine.
class DemoRandom {
 public:
  // Advances the state by one linear congruential step. Unsigned arithmetic wraps at 32 bits, so
  // the sequence is the same wherever this runs, and each call depends on all the calls before it.
  std::uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    // Drops the low eight bits, which repeat with short periods in a generator of this kind, and
    // returns the upper 24 bits as a value from 0 to 16777215.
    return (state_ >> 8) & 0xFFFFFF;
  }
  // Both ends are included: Between(1, 3) takes Next() modulo 3 and gives 1, 2 or 3. high must not
  // be below low, and each call uses up exactly one draw.
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1)); }

 private:
  // The fixed starting state makes the books repeatable. Another value here changes every drawn
  // date, amount and payment in the company.
  std::uint32_t state_ = 20240401u;
};

// Rounds to two decimals, halves away from zero: 137.125 becomes 13712.5, then 13713, then 137.13.
// Amounts go through here after each multiplication or subtraction so that binary fractions do not
// build up into odd pennies.
double Money(double v) { return std::round(v * 100.0) / 100.0; }

// The number in each name is the tax code's own number, so these double as the index passed to
// SetTaxCode. Codes 7 and 20 are set up as plain literals because no posting here uses them.
constexpr int kT0 = 0, kT1 = 1, kT2 = 2, kT4 = 4, kT5 = 5, kT8 = 8, kT9 = 9;

// Fills the single company record, then the builder's own switches. The values are passed as S,
// int64_t or double explicitly, so that SetValue receives the type meant for the column.
void CompanySettings(CompanyBuilder& c) {
  Record& r = c.Company();
  r.SetValue("NAME", S("Harbour Lane Supplies Ltd"));
  r.SetValue("ADDRESS_1", S("Unit 4, Harbour Lane"));
  r.SetValue("ADDRESS_2", S("Riverside Industrial Estate"));
  r.SetValue("ADDRESS_3", S(""));
  r.SetValue("ADDRESS_4", S("Bristol"));
  r.SetValue("ADDRESS_5", S("BS2 0XY"));
  r.SetValue("TELEPHONE", S("0117 496 0123"));
  r.SetValue("FAX", S("0117 496 0124"));
  r.SetValue("E_MAIL", S("accounts@harbourlane.example"));
  r.SetValue("WEB_ADDRESS", S("www.harbourlane.example"));
  r.SetValue("VAT_REG_NUMBER", S("GB 123 4567 89"));
  r.SetValue("VAT_CASH", std::int64_t{0});
  r.SetValue("UNIT_DECIMAL_PLACE", std::int64_t{2});
  r.SetValue("QTY_DECIMAL_PLACE", std::int64_t{2});
  r.SetValue("DEFAULT_CHART", std::int64_t{1});
  r.SetValue("SALES_AGE_BY_MONTH", std::int64_t{0});
  r.SetValue("PURCHASE_AGE_BY_MONTH", std::int64_t{0});
  const char* sales[] = {"SALES_AGED_PERIOD_1", "SALES_AGED_PERIOD_2", "SALES_AGED_PERIOD_3", "SALES_AGED_PERIOD_4"};
  const char* purchase[] = {"PURCHASE_AGED_PERIOD_1", "PURCHASE_AGED_PERIOD_2", "PURCHASE_AGED_PERIOD_3",
                            "PURCHASE_AGED_PERIOD_4"};
  // Both ledgers get the same ageing limits: 30, 60, 90 and 120 days for periods 1 to 4.
  for (int i = 0; i < 4; ++i) {
    r.SetValue(sales[i], std::int64_t{30 * (i + 1)});
    r.SetValue(purchase[i], std::int64_t{30 * (i + 1)});
  }
  // The year starts in April 2024. MonthDay has the same start built in, so the two must be
  // changed together, along with the fixed dates further down.
  c.SetFinancialYear(2024, 4);
  c.SetLayoutFlag(true);
  c.SetEndOfReport(true);
  c.SetAccessRights(true);
}

// Sets up the codes that the postings below refer to by number. The percentages are repeated as
// literal rates in Trading and Documents, which do not read them back, so a changed rate has to be
// changed there too.
void TaxCodes(CompanyBuilder& c) {
  c.SetTaxCode(kT0, MakeTaxCode(0, "Zero rated"));
  c.SetTaxCode(kT1, MakeTaxCode(20, "Standard rate"));
  c.SetTaxCode(kT2, MakeTaxCode(0, "Exempt"));
  TaxCodeEntry ecSales = MakeTaxCode(0, "Sales to EC customers");
  ecSales.euroSales = 1;
  c.SetTaxCode(kT4, ecSales);
  c.SetTaxCode(kT5, MakeTaxCode(5, "Lower rate"));
  TaxCodeEntry ecZero = MakeTaxCode(0, "Zero rated purchases from EC");
  ecZero.euroPurchase = 1;
  c.SetTaxCode(7, ecZero);
  TaxCodeEntry ecStandard = MakeTaxCode(20, "Standard rated purchases from EC");
  ecStandard.euroPurchase = 1;
  ecStandard.relatedCode = kT1;  // the acquisition VAT is charged at the standard rate
  c.SetTaxCode(kT8, ecStandard);
  TaxCodeEntry outside = MakeTaxCode(0, "Transactions outside the scope of VAT");
  // T9 is the code used on bank receipts, supplier payments, journals, bank charges and interest,
  // which carry no tax; clearing this flag sets it apart from the zero rated codes.
  outside.vatInclude = 0;
  c.SetTaxCode(kT9, outside);
  TaxCodeEntry reverse = MakeTaxCode(20, "Reverse charge");
  reverse.reverseCharge = 1;
  reverse.relatedCode = kT1;
  c.SetTaxCode(20, reverse);
}

// Creates the nominal accounts first and then ties the control slots to them by code. Each code in
// the slot table also appears in the nominal table, and that has to stay so when either is edited.
void Nominals(CompanyBuilder& c) {
  // type is 4 for the debtors, creditors and two tax control accounts, 2 for the three bank
  // accounts and 0 for the rest.
  struct N { const char* code; const char* name; std::uint8_t type; };
  const N nominals[] = {
      {"0030", "Office Equipment", 0},       {"0031", "Office Equipment Depreciation", 0},
      {"0050", "Motor Vehicles", 0},         {"0051", "Motor Vehicles Depreciation", 0},
      {"1001", "Stock", 0},                  {"1100", "Debtors Control Account", 4},
      {"1103", "Prepayments", 0},            {"1200", "Bank Current Account", 2},
      {"1210", "Bank Deposit Account", 2},   {"1230", "Petty Cash", 2},
      {"2100", "Creditors Control Account", 4}, {"2109", "Accruals", 0},
      {"2200", "Sales Tax Control Account", 4}, {"2201", "Purchase Tax Control Account", 4},
      {"3000", "Ordinary Shares", 0},        {"3200", "Profit and Loss Account", 0},
      {"4000", "Sales - Fixings", 0},        {"4001", "Sales - Timber", 0},
      {"4002", "Sales - Kits", 0},           {"4009", "Discounts Allowed", 0},
      {"4400", "Credit Charges (Late Payments)", 0}, {"4900", "Miscellaneous Income", 0},
      {"5000", "Materials Purchased", 0},    {"5009", "Discounts Taken", 0},
      {"7100", "Rent", 0},                   {"7200", "Electricity", 0},
      {"7500", "Office Stationery", 0},      {"7502", "Telephone", 0},
      {"8000", "Depreciation", 0},           {"8100", "Bad Debt Write Off", 0},
      {"8200", "Bank Charges and Interest", 0}, {"9998", "Suspense Account", 0},
      {"9999", "Mispostings Account", 0},
  };
  for (const auto& n : nominals) c.AddNominal(n.code, n.name, n.type);
  struct Slot { ControlAccount slot; const char* code; };
  const Slot slots[] = {
      {ControlAccount::Debtors, "1100"},       {ControlAccount::Creditors, "2100"},
      {ControlAccount::SalesTax, "2200"},      {ControlAccount::PurchaseTax, "2201"},
      {ControlAccount::SalesDiscount, "4009"}, {ControlAccount::PurchaseDiscount, "5009"},
      {ControlAccount::DefaultBank, "1200"},   {ControlAccount::DefaultSales, "4000"},
      {ControlAccount::RetainedEarnings, "3200"}, {ControlAccount::CreditCharges, "4400"},
      {ControlAccount::BadDebts, "8100"},      {ControlAccount::Accruals, "2109"},
      {ControlAccount::Prepayments, "1103"},   {ControlAccount::Mispostings, "9999"},
      {ControlAccount::Suspense, "9998"},
  };
  for (const auto& s : slots) c.SetControlAccount(s.slot, s.code);
}

// One customer or supplier. taxCode is not stored on the account record; Trading uses it to choose
// the tax code and rate of that party's invoices.
struct Party { const char* code; const char* name; const char* town; const char* post; int taxCode; };

// Position matters as well as content: Trading picks customers by index for the dispute and the
// credit notes, Documents picks them by index for its headers, and Accounts derives limits and
// dates from the row number. Add new rows at the end, and extend the loop bound of 8 in Trading.
const Party kCustomers[] = {
    {"ABB001", "Abbey Garden Centres", "Bath", "BA1 2AB", kT1},
    {"BRI002", "Brightwell Builders", "Swindon", "SN1 3CD", kT1},
    {"CAS003", "Castle Interiors", "Cardiff", "CF10 4EF", kT1},
    {"DUN004", "Dunmore Hotels Ltd", "Gloucester", "GL1 5GH", kT1},
    {"ELM005", "Elm Tree Nurseries", "Taunton", "TA1 6IJ", kT0},
    {"FEN006", "Fenwick & Daughters", "Exeter", "EX1 7KL", kT1},
    {"LEF007", "Maison Lefevre SARL", "Rennes", "35000", kT4},
    {"HIG008", "Highgate Schools Trust", "Bristol", "BS6 8MN", kT2},
};

// Trading decides by row number what each supplier sells and how often it bills, for example row 3
// is power and row 5 is rent. Reordering the rows would put the wrong nominal on their invoices.
const Party kSuppliers[] = {
    {"SHE001", "Sheffield Steel Fixings", "Sheffield", "S1 2AB", kT1},
    {"TRE002", "Trent Timber Merchants", "Nottingham", "NG1 3CD", kT1},
    {"OFF003", "Office Supplies Direct", "Reading", "RG1 4EF", kT1},
    {"NOR004", "Northern Power plc", "Leeds", "LS1 5GH", kT5},
    {"ROT005", "Rotterdam Tools BV", "Rotterdam", "3011", kT8},
    {"CIT006", "City Landlords Ltd", "Bristol", "BS1 6IJ", kT2},
};

// Turns the two party tables into account records and varies the details by row number n. Customer
// row 3, for example, gets 13 Market Street, a credit limit of 5000 + 2500 * 3 = 12500, and an
// opening date in 2022.
void Accounts(CompanyBuilder& c) {
  int n = 0;
  for (const auto& p : kCustomers) {
    Record& r = c.AddCustomer(p.code, p.name);
    r.SetValue("ADDRESS_1", S(std::to_string(10 + n) + " Market Street")).SetValue("ADDRESS_3", S(p.town));
    r.SetValue("ADDRESS_4", S(p.post)).SetValue("CONTACT_NAME", S("Accounts Department"));
    r.SetValue("CREDIT_LIMIT", 5000.0 + 2500.0 * n).SetValue("PAYMENT_DUE_DAYS", std::int64_t{30});
    // Rows 1, 4 and 7 default to the timber sales nominal and the others to fixings. The opening
    // year cycles through 2019 to 2022.
    r.SetValue("DEF_NOM_CODE", S(n % 3 == 1 ? "4001" : "4000")).SetValue("DATE_ACCOUNT_OPENED", CalendarDate{2019 + n % 4, 3, 1});
    // Row 5, FEN006, gets status 4, which Lists names "On hold"; the other customers get status 0,
    // "Open".
    r.SetValue("DEPT_NUMBER", std::int64_t{1}).SetValue("STATUS_NUMBER", std::int64_t{n == 5 ? 4 : 0});
    // The code is wrapped in std::string because comparing two char pointers with == would compare
    // addresses, not text.
    r.SetValue("COUNTRY_CODE", S(std::string(p.code) == "LEF007" ? "FR" : "GB"));
    ++n;
  }
  n = 0;
  for (const auto& p : kSuppliers) {
    Record& r = c.AddSupplier(p.code, p.name);
    r.SetValue("ADDRESS_1", S(std::to_string(1 + n) + " Works Road")).SetValue("ADDRESS_3", S(p.town));
    r.SetValue("ADDRESS_4", S(p.post)).SetValue("PAYMENT_DUE_DAYS", std::int64_t{30});
    r.SetValue("COUNTRY_CODE", S(std::string(p.code) == "ROT005" ? "NL" : "GB"));
    ++n;
  }
  // The bank records use the same codes as the three nominals of type 2, which is how a posting's
  // bank field and its nominal refer to one account.
  c.AddBank("1200", "Bank Current Account", 1).SetValue("SORT_CODE", S("40-11-62"));
  c.AddBank("1210", "Bank Deposit Account", 1).SetValue("SORT_CODE", S("40-11-62"));
  c.AddBank("1230", "Petty Cash", 2);
}

// Numbers given here are used as plain integers elsewhere: department 1 on sales, 2 on purchases
// and 3 on rent and assets, courier 1 on documents, and the stock and asset categories in their
// tables. Renumbering an entry means changing those uses.
void Lists(CompanyBuilder& c) {
  c.AddDepartment(0, "Default");
  c.AddDepartment(1, "Trade Sales");
  c.AddDepartment(2, "Warehouse");
  c.AddDepartment(3, "Administration");
  c.AddStockCategory(1, "Fixings");
  c.AddStockCategory(2, "Timber");
  c.AddStockCategory(3, "Kits");
  c.AddCurrency(1, "GBP", "Pound Sterling", "L", 1.0).PutU8(49, 2);  // the base currency
  c.AddCurrency(2, "EUR", "Euro", "E", 1.17).PutU8(49, 1);
  c.AddCurrency(3, "USD", "US Dollar", "$", 1.27);
  c.AddCourier(1, "Parcelforce");
  c.AddCourier(2, "DPD");
  c.AddCourier(3, "Own van");
  const char* statuses[] = {"Open", "See notes", "Closed", "Liquidator", "On hold"};
  // The array position is the status number, so the order of the names matters.
  for (int i = 0; i < 5; ++i) c.AddAccountStatus(i, statuses[i]);
  // Reason 1 is the one that Trading puts on its disputed invoice.
  c.AddDisputeReason(1, "Goods damaged in transit");
  c.AddDisputeReason(2, "Price query");
  c.AddFixedAssetCategory(1, "Office Equipment");
  c.AddFixedAssetCategory(2, "Motor Vehicles");
}

// Converts a month of the financial year to a calendar date. Month 9 gives 3 + 9 = 12, December
// 2024; month 10 gives 13, which wraps to January 2025. month must be 1 to 12. The day is not
// checked, but callers pass at most 28, which exists in every month.
CalendarDate MonthDay(int month, int day) {
  // Month 1 is April 2024.
  int m = 3 + month, y = 2024;
  if (m > 12) {
    m -= 12;
    y = 2025;
  }
  return {y, m, day};
}

// A transaction on a bank account (receipts, payments, bank entries).
Posting BankTransaction(TranType type, CalendarDate date, std::string account, std::string bank,
                        std::string reference, std::string details, std::vector<SplitPosting> splits) {
  Posting t = MakeTransaction(type, date, std::move(account), std::move(reference), std::move(details),
                              std::move(splits));
  // Setting the bank is what makes this differ from a plain transaction: Book looks at this field
  // to decide whether the posting can be bank reconciled.
  t.bank = std::move(bank);
  return t;
}

// A split with a department, for invoices and credit notes. Splits that need no department, such
// as bank and journal lines, use MakeSplit directly.
SplitPosting DeptSplit(const char* nominal, double net, double tax, int taxCode, int department, const char* details = "") {
  SplitPosting s = MakeSplit(nominal, net, tax, taxCode, details);
  s.department = department;
  return s;
}

// The books as they stand at the end of March 2025: the bank is reconciled to the end of
// December, the VAT returns of the first two quarters are done.
PostedTransaction Book(CompanyBuilder& c, Posting t) {
  // Derives both reconciliation flags from the date, overwriting whatever the caller set, and then
  // posts. t is a copy, so the caller's Posting is unchanged. The returned split numbers are what
  // Allocate needs later.
  const bool bank = !t.bank.empty();
  // The limit is exclusive: a receipt dated 31 December 2024 counts as reconciled, one dated 1
  // January 2025 does not. Postings without a bank are never marked.
  t.bankReconciled = bank && DayNumber(t.date) < DayNumber({2025, 1, 1});
  // Two quarters from April end on 30 September, so 1 October is the first date left open.
  t.vatReconciled = DayNumber(t.date) < DayNumber({2024, 10, 1});
  return c.Post(t);
}

// The year before, cleared into the audit history.
void History(CompanyBuilder& c) {
  // These entries go to PostHistory and not through Book, because Book would post them to the
  // current year. All of them are dated before 1 April 2024.
  PostedTransaction inv = c.PostHistory(MakeTransaction(TranType::SI, {2024, 2, 12}, "ABB001", "0998", "Sales invoice",
                                                        {MakeSplit("4000", 400.00, 80.00, kT1)}));
  Posting receipt = MakeTransaction(TranType::SR, {2024, 3, 8}, "ABB001", "0998", "Sales receipt",
                                            {MakeSplit("1200", 480.00, 0, kT9)});
  receipt.bank = "1200";
  // Book is bypassed here, so the flag has to be set by hand.
  receipt.bankReconciled = true;
  PostedTransaction rec = c.PostHistory(receipt);
  // The receipt clears the invoice in full: 400.00 net plus 80.00 tax is 480.00. The allocation is
  // made between split numbers, so both postings must exist first.
  c.AllocateHistory(rec.firstSplit, inv.firstSplit, 480.00, {2024, 3, 8});
  c.PostHistory(MakeTransaction(TranType::PI, {2024, 3, 1}, "CIT006", "PI0", "Warehouse rent",
                                {MakeSplit("7100", 1500.00, 0, kT2)}));
}

// Generates the year month by month: sales with their receipts, a quarterly credit note, purchases
// with their payments, then the regular month-end entries. Postings follow this order and not
// strict date order, since a receipt is posted straight after its invoice with a later date.
// Allocations need the split numbers returned by Book, so both sides are posted first.
void Trading(CompanyBuilder& c) {
  // One generator serves the whole year. Adding, removing or moving a draw shifts all the later
  // figures. No expression below makes two draws, so the result does not depend on the order in
  // which a compiler evaluates arguments.
  DemoRandom rnd;
  // Opening balances.
  Book(c, MakeTransaction(TranType::JD, {2024, 4, 1}, "", "O/Bal", "Opening Balance", {MakeSplit("1200", 18500.00, 0, kT9)}));
  // Matches the 18500.00 debit on the bank nominal, so that the opening journal balances.
  Book(c, MakeTransaction(TranType::JC, {2024, 4, 1}, "", "O/Bal", "Opening Balance", {MakeSplit("3000", 18500.00, 0, kT9)}));
  // invoiceNo is raised before use, so the first invoice is 1001; purchaseNo is raised after use,
  // so the first purchase is PI1. The history entries use 0998 and PI0, below both ranges.
  int invoiceNo = 1000, purchaseNo = 1;
  for (int month = 1; month <= 12; ++month) {
    // Sales invoices: each customer buys most months; some are paid late, in part or not yet.
    for (int k = 0; k < 8; ++k) {
      // Values 0, 1 and 2 out of ten skip the customer for this month. A skipped customer uses
      // this one draw and no more.
      if (rnd.Between(0, 9) < 3) continue;
      const Party& p = kCustomers[k];
      const CalendarDate date = MonthDay(month, rnd.Between(1, 25));
      std::vector<SplitPosting> splits;
      const int lines = rnd.Between(1, 3);
      for (int l = 0; l < lines; ++l) {
        // Drawn in pence and divided, giving 80.00 to 1500.00.
        const double net = Money(rnd.Between(8000, 150000) / 100.0);
        // Among the customers' codes only T1 carries tax; T0, T2 and T4 all have a rate of zero.
        const double rate = p.taxCode == kT1 ? 0.20 : 0.0;
        splits.push_back(DeptSplit(l == 2 ? "4002" : (l == 1 ? "4001" : "4000"), net, Money(net * rate), p.taxCode, 1,
                                   l == 0 ? "Fixings" : (l == 1 ? "Timber" : "Shelving kits")));
      }
      // December 2024 and customer row 3, DUN004. The flag is set on both the split and the
      // header, and the invoice then gets no receipt.
      const bool disputed = month == 9 && k == 3;
      if (disputed) {
        splits[0].disputed = true;
        splits[0].disputeCode = 1;
      }
      const std::string ref = std::to_string(++invoiceNo);
      Posting invoice = MakeTransaction(TranType::SI, date, p.code, ref, "Sales invoice", splits);
      // The 30 days agree with the PAYMENT_DUE_DAYS stored on the account.
      invoice.dueDate = AddDays(date, 30);
      invoice.disputed = disputed;
      PostedTransaction inv = Book(c, invoice);
      double gross = 0;
      for (const auto& s : splits) gross += s.net + s.tax;
      gross = Money(gross);
      // Drawn before the test below, so that a disputed invoice uses the same number of draws up
      // to this point as any other.
      const int outcome = rnd.Between(0, 9);
      // In February and March six invoices in ten are left unpaid, which gives the aged debtors
      // something recent to show.
      if (disputed || (month >= 11 && outcome < 6)) continue;
      // An outcome of 0 is a half payment. It can only happen in months 1 to 10, because in the
      // last two months the test above has already skipped it.
      const double paid = outcome == 0 ? Money(gross / 2) : gross;
      const CalendarDate payDate = AddDays(date, rnd.Between(14, 45));
      // Money that would arrive after 31 March 2025 is not posted, and the invoice stays open. The
      // latest possible date is 45 days after 25 March, still in 2025, so testing that one year is
      // enough.
      if (payDate.year == 2025 && payDate.month > 3) continue;
      PostedTransaction rec = Book(c, BankTransaction(TranType::SR, payDate, p.code, "1200", ref, "Sales receipt",
                                                     {MakeSplit("1200", paid, 0, kT9)}));
      // The receipt is allocated over the invoice's splits in order.
      double left = paid;
      // Relies on the invoice's splits being numbered in sequence from firstSplit in the order of
      // the vector. With lines of 120.00 and 240.00 gross and 180.00 paid, the first takes 120.00,
      // the second 60.00 and nothing is left. The half-penny limit ends the loop despite rounding
      // noise.
      for (std::uint32_t s = 0; s < inv.splitCount && left > 0.005; ++s) {
        const double lineGross = Money(splits[s].net + splits[s].tax);
        // Never more than the line's own gross, so that a line cannot be over-allocated.
        const double part = std::min(left, lineGross);
        c.Allocate(rec.firstSplit, inv.firstSplit + s, Money(part), payDate);
        left = Money(left - part);
      }
    }
    // A credit note each quarter, allocated to an invoice of the same customer.
    if (month % 3 == 0) {
      // Months 3, 6, 9 and 12 give customer rows 0 to 3.
      const Party& p = kCustomers[month / 3 - 1];
      const CalendarDate date = MonthDay(month, 26);
      const bool taxed = p.taxCode == kT1;
      // A separate invoice of 250.00 net, outside the random sales, which gets no receipt. With
      // tax it is 300.00 gross, and the credit note below leaves 240.00 of it open.
      PostedTransaction inv = Book(c, MakeTransaction(TranType::SI, date, p.code, std::to_string(++invoiceNo), "Sales invoice",
                                                     {DeptSplit("4000", 250.00, taxed ? 50.00 : 0, p.taxCode, 1)}));
      PostedTransaction crn = Book(c, MakeTransaction(TranType::SC, date, p.code, "CR" + std::to_string(month), "Returned goods",
                                                     {DeptSplit("4000", 50.00, taxed ? 10.00 : 0, p.taxCode, 1)}));
      // The amount is the credit note's gross, 50.00 plus 10.00 tax where taxed, and has to follow
      // the figures in the posting above.
      c.Allocate(crn.firstSplit, inv.firstSplit, taxed ? 60.00 : 50.00, date);
    }
    // Purchases: stock from the fixings and timber suppliers, rent, power, an EC supplier.
    for (int k = 0; k < 6; ++k) {
      const Party& p = kSuppliers[k];
      // Office supplies are billed in odd months only; the Rotterdam supplier on the next line
      // bills in months 1, 4, 7 and 10.
      if (k == 2 && month % 2 == 0) continue;
      if (k == 4 && month % 3 != 1) continue;
      const CalendarDate date = MonthDay(month, rnd.Between(1, 20));
      // Rent is fixed and uses no draw. Power is 200.00 to 450.00 and the other suppliers 200.00
      // to 1800.00.
      const double net = k == 5 ? 1500.00 : k == 3 ? Money(rnd.Between(20000, 45000) / 100.0)
                                              : Money(rnd.Between(20000, 180000) / 100.0);
      const double rate = p.taxCode == kT1 || p.taxCode == kT8 ? 0.20 : p.taxCode == kT5 ? 0.05 : 0.0;
      const char* nominal = k == 5 ? "7100" : k == 3 ? "7200" : k == 2 ? "7500" : "5000";
      Posting purchase = MakeTransaction(TranType::PI, date, p.code, "PI" + std::to_string(purchaseNo++),
                                                 k == 5 ? "Warehouse rent" : "Purchase invoice",
                                                 {DeptSplit(nominal, net, Money(net * rate), p.taxCode, k == 5 ? 3 : 2)});
      purchase.dueDate = AddDays(date, 30);
      PostedTransaction pi = Book(c, purchase);
      if (month == 12 && k < 2) continue;  // the last month's stock invoices stay unpaid
      const double gross = Money(net + Money(net * rate));
      // The September invoice of supplier row 0 is paid 100.00 short. The smallest gross there is
      // 240.00, so the payment stays positive and the invoice part paid.
      const double paid = (k == 0 && month == 6) ? Money(gross - 100.00) : gross;
      const CalendarDate payDate = AddDays(date, 28);
      // For the suppliers still paid in month 12, only invoices dated 1 to 3 March are settled,
      // since 28 days later is then 29 to 31 March.
      if (payDate.year == 2025 && payDate.month > 3) continue;
      // purchaseNo has already moved on by one here, so PI1 is paid by CHQ202.
      PostedTransaction pp = Book(c, BankTransaction(TranType::PP, payDate, p.code, "1200", "CHQ" + std::to_string(200 + purchaseNo),
                                                    "Purchase payment", {MakeSplit("1200", paid, 0, kT9)}));
      // A purchase invoice here has a single split, so one allocation covers the payment, with no
      // loop as on the sales side.
      c.Allocate(pp.firstSplit, pi.firstSplit, paid, payDate);
    }
    // Bank charges, interest, petty cash and the monthly depreciation journal.
    const CalendarDate monthEnd = MonthDay(month, 28);
    // For bank and cash payments the split holds the expense nominal and the bank field holds the
    // account paid from. The customer receipts and supplier payments above name 1200 in both
    // places.
    Book(c, BankTransaction(TranType::BP, monthEnd, "", "1200", "DD", "Bank charges",
                           {MakeSplit("8200", Money(rnd.Between(1200, 3500) / 100.0), 0, kT9)}));
    Book(c, BankTransaction(TranType::BR, monthEnd, "", "1210", "INT", "Deposit interest",
                           {MakeSplit("4900", Money(rnd.Between(500, 2500) / 100.0), 0, kT9)}));
    Book(c, BankTransaction(TranType::CP, MonthDay(month, 12), "", "1230", "PC" + std::to_string(month), "Stationery and post",
                           {MakeSplit("7500", 25.00, 5.00, kT1), MakeSplit("7502", 12.50, 0, kT2)}));
    Book(c, MakeTransaction(TranType::JD, monthEnd, "", "DEP", "Depreciation", {MakeSplit("8000", 137.50, 0, kT9)}));
    // The two credits must add up to the debit on 8000: 54.17 + 83.33 = 137.50. Change all three
    // together or the journal no longer balances.
    Book(c, MakeTransaction(TranType::JC, monthEnd, "", "DEP", "Depreciation",
                           {MakeSplit("0031", 54.17, 0, kT9), MakeSplit("0051", 83.33, 0, kT9)}));
  }
  // Payments on account from a customer and to a supplier, not yet allocated.
  Book(c, BankTransaction(TranType::SA, {2025, 3, 20}, "BRI002", "1200", "BACS", "Payment on account",
                         {MakeSplit("1200", 500.00, 0, kT9)}));
  // Like the customer payment above, this is posted without a call to Allocate, so the whole
  // 300.00 remains open on the account.
  Book(c, BankTransaction(TranType::PA, {2025, 3, 21}, "TRE002", "1200", "CHQ999", "Payment on account",
                         {MakeSplit("1200", 300.00, 0, kT9)}));
}

// Creates the items, then links the assemblies, then writes the movements. The later steps refer
// to items by code, so the codes in the table have to match those used below.
void Stock(CompanyBuilder& c) {
  struct Item { const char* code; const char* description; int category; double price, cost, qty; };
  const Item items[] = {
      {"BRK-STEEL", "Steel shelf bracket", 1, 2.40, 0.95, 400},
      {"SCR-PACK50", "Wood screws, pack of 50", 1, 3.10, 1.20, 250},
      {"BOLT-M8", "M8 coach bolts, pack of 10", 1, 4.50, 1.80, 120},
      {"BOARD-PINE", "Pine shelf board 900mm", 2, 8.75, 4.10, 180},
      {"BOARD-OAK", "Oak shelf board 900mm", 2, 19.50, 11.25, 60},
      {"BRK-SET", "Bracket set (4 brackets, screws)", 3, 12.00, 5.00, 20},
      {"KIT-SHELF", "Shelving kit, 3 shelves", 3, 45.00, 20.00, 12},
      {"SVC-FIT", "Fitting service per hour", 0, 35.00, 0, 0},
  };
  for (const auto& it : items) {
    Record& r = c.AddStock(it.code, it.description);
    // The sales nominal follows the category: timber 4001, kits 4002, anything else 4000,
    // including the service in category 0.
    r.SetValue("UNIT_OF_SALE", S("Each")).SetValue("NOMINAL_CODE", S(it.category == 2 ? "4001" : it.category == 3 ? "4002" : "4000"));
    r.SetValue("STOCK_CAT", std::int64_t{it.category}).SetValue("SALES_PRICE", it.price);
    r.SetValue("LAST_PURCHASE_PRICE", it.cost).SetValue("QTY_IN_STOCK", it.qty);
    // The reorder level is a quarter of the stock: 400 brackets give 100, 12 kits give 3.
    r.SetValue("QTY_REORDER_LEVEL", it.qty / 4).SetValue("DEPT_NUMBER", std::int64_t{2});
    r.PutU16(3873, kT1);  // TAX_CODE
    if (std::string(it.code) == "SVC-FIT") r.SetValue("IGNORE_STK_LVL_FLAG", std::int64_t{1});
  }
  // Two levels: the kit holds three boards and a bracket set, which holds brackets and screws.
  Record* kit = nullptr;
  Record* set = nullptr;
  // Record numbers start at 1, so the loop includes the count itself. The search runs after all
  // items are added, and both codes must stay in the table because the pointers are used without a
  // test.
  for (std::uint32_t n = 1; n <= c.RecordCount(layout::kStockFile); ++n) {
    Record& r = c.AtFile(layout::kStockFile, n);
    if (r.Text(0, 31) == "KIT-SHELF") kit = &r;
    if (r.Text(0, 31) == "BRK-SET") set = &r;
  }
  // The arguments are the assembly, the component's slot counted from 0, its code and the quantity
  // per assembly.
  c.SetComponent(*kit, 0, "BOARD-PINE", 3);
  c.SetComponent(*kit, 1, "BRK-SET", 1);
  c.SetComponent(*set, 0, "BRK-STEEL", 4);
  c.SetComponent(*set, 1, "SCR-PACK50", 1);
  // Movements: opening stock, deliveries, sales, an adjustment, assembly builds.
  const CalendarDate open{2024, 4, 1};
  for (const auto& it : items) {
    // The service has no quantity and so gets no opening movement.
    if (it.qty > 0) c.AddStockTransaction(it.code, StockTranType::AI, open, it.qty, it.cost, "O/BAL", "Opening stock");
  }
  c.AddStockTransaction("BRK-STEEL", StockTranType::GI, {2024, 5, 3}, 200, 0.92, "PI2", "Goods in");
  c.AddStockTransaction("BOARD-PINE", StockTranType::GI, {2024, 5, 7}, 100, 4.05, "PI3", "Goods in");
  c.AddStockTransaction("BRK-STEEL", StockTranType::GO, {2024, 6, 11}, 120, 0.95, "1012", "Goods out");
  c.AddStockTransaction("BOARD-OAK", StockTranType::GO, {2024, 7, 2}, 8, 11.25, "1020", "Goods out");
  c.AddStockTransaction("SCR-PACK50", StockTranType::AO, {2024, 9, 30}, 5, 1.20, "ADJ", "Damaged stock written off");
  // Building 4 sets takes 4 * 4 = 16 brackets and 4 * 1 = 4 screw packs. The values agree too: 16
  // * 0.95 + 4 * 1.20 = 20.00, which is 4 sets at 5.00.
  c.AddStockTransaction("BRK-STEEL", StockTranType::MO, {2024, 10, 4}, 16, 0.95, "BUILD", "Used in BRK-SET");
  c.AddStockTransaction("SCR-PACK50", StockTranType::MO, {2024, 10, 4}, 4, 1.20, "BUILD", "Used in BRK-SET");
  c.AddStockTransaction("BRK-SET", StockTranType::MI, {2024, 10, 4}, 4, 5.00, "BUILD", "Assembled");
  c.AddStockTransaction("KIT-SHELF", StockTranType::GO, {2024, 11, 15}, 3, 20.00, "1060", "Goods out");
}

void Documents(CompanyBuilder& c) {
  // Description and price come from here and not from the stock record, so a document can differ
  // from the price list, as the order for kits at 42.00 does. Lines with a non-zero kind also
  // carry a text.
  struct Line { const char* code; const char* description; double qty, price; int kind; const char* text; };
  // Writes the header, adds one item per line and finishes with the totals. doc is written again
  // after the AddItem calls, so this depends on the builder keeping earlier record references
  // valid while items are added.
  auto fill = [&](DocumentKind kind, Record& doc, const Party& p, CalendarDate date, const std::vector<Line>& lines,
                  int taxCode) {
    doc.SetValue("ACCOUNT_REF", S(p.code)).SetValue("NAME", S(p.name)).SetValue("ADDRESS_1", S("Market Street"));
    doc.SetValue("ADDRESS_3", S(p.town)).SetValue("ADDRESS_4", S(p.post));
    // Sales and purchase orders share one date column name; only invoices have their own.
    doc.SetValue(kind == DocumentKind::Invoice ? "INVOICE_DATE" : "ORDER_DATE", date);
    doc.SetValue("COURIER_NUMBER", std::int64_t{1});
    double net = 0, tax = 0;
    for (const Line& line : lines) {
      Record& item = c.AddItem(kind, doc, static_cast<std::int8_t>(line.kind));
      // Rounded per line before summing, so that the header totals equal the sum of the lines. For
      // the first invoice, 40 * 2.40 = 96.00 and 20 * 8.75 = 175.00 give 271.00 net, with tax of
      // 19.20 + 35.00 = 54.20.
      const double lineNet = Money(line.qty * line.price);
      const double rate = taxCode == kT1 ? 0.20 : 0.0;
      item.PutText(0, 31, line.code).PutText(31, 61, line.description);
      // Item fields are written by byte offset, not by column name, so the compiler cannot catch a
      // wrong one. Price, net and tax are repeated at several offsets with equal values and must
      // be changed together.
      item.PutDouble(223, line.qty).PutDouble(255, line.price).PutDouble(263, line.price);
      item.PutDouble(316, rate * 100).PutDouble(324, lineNet).PutDouble(332, lineNet).PutDouble(340, Money(lineNet * rate));
      item.PutDouble(356, lineNet).PutDouble(364, lineNet).PutDouble(372, Money(lineNet * rate));
      item.PutText(380, 9, "4000").PutI16(layout::kItemTaxCode, static_cast<std::int16_t>(taxCode));
      // Only lines with a text call this; nullptr means the line has none.
      if (line.text != nullptr) c.SetItemText(item, line.text);
      net += lineNet;
      tax += Money(lineNet * rate);
    }
    doc.SetValue("ITEMS_NET", Money(net)).SetValue("ITEMS_TAX", Money(tax));
    // The foreign columns repeat the same amounts because no exchange rate is applied here.
    doc.SetValue("FOREIGN_ITEMS_NET", Money(net)).SetValue("FOREIGN_ITEMS_TAX", Money(tax));
    // Carriage is a fixed 10.00, taxed at 2.00 under T1, and is held apart from the item totals.
    doc.SetValue("CARR_NET", 10.00).SetValue("CARR_TAX", taxCode == kT1 ? 2.00 : 0.0);
    doc.SetValue("FOREIGN_CARR_NET", 10.00).SetValue("FOREIGN_CARR_TAX", taxCode == kT1 ? 2.00 : 0.0);
    doc.SetValue("CARR_NOM_CODE", S("4900"));
  };
  Record& inv1 = c.AddDocument(DocumentKind::Invoice, 1);
  inv1.SetValue("INVOICE_TYPE_CODE", std::int64_t{0}).SetValue("SETTLEMENT_DISC_RATE", 2.5);
  fill(DocumentKind::Invoice, inv1, kCustomers[0], {2024, 4, 12},
       {{"BRK-STEEL", "Steel shelf bracket", 40, 2.40, 0, nullptr},
        {"BOARD-PINE", "Pine shelf board 900mm", 20, 8.75, 2, "Cut to 850mm as requested"},
        {"M", "Thank you for your order", 0, 0, 0, nullptr}}, kT1);
  Record& inv2 = c.AddDocument(DocumentKind::Invoice, 2);
  inv2.SetValue("INVOICE_TYPE_CODE", std::int64_t{2});
  fill(DocumentKind::Invoice, inv2, kCustomers[2], {2024, 5, 3},
       {{"S1", "Shop fitting", 6, 35.00, 1, "Fitting of shelving at the Cardiff showroom,\r\n6 hours on site."}}, kT1);
  Record& inv3 = c.AddDocument(DocumentKind::Invoice, 3);
  inv3.SetValue("INVOICE_TYPE_CODE", std::int64_t{3});
  fill(DocumentKind::Invoice, inv3, kCustomers[0], {2024, 4, 20},
       {{"BRK-STEEL", "Steel shelf bracket", 4, 2.40, 0, nullptr}}, kT1);
  Record& inv4 = c.AddDocument(DocumentKind::Invoice, 4);
  inv4.SetValue("INVOICE_TYPE_CODE", std::int64_t{0});
  // Uses T4, the customer's own code, so there is no tax: 450.00 + 90.00 = 540.00 net.
  fill(DocumentKind::Invoice, inv4, kCustomers[6], {2024, 6, 14},
       {{"KIT-SHELF", "Shelving kit, 3 shelves", 10, 45.00, 0, nullptr},
        {"BOLT-M8", "M8 coach bolts, pack of 10", 20, 4.50, 0, nullptr}}, kT4);
  Record& so1 = c.AddDocument(DocumentKind::SalesOrder, 1);
  so1.PutU8(1928, 2);
  fill(DocumentKind::SalesOrder, so1, kCustomers[1], {2025, 3, 3},
       {{"BOARD-OAK", "Oak shelf board 900mm", 12, 19.50, 0, nullptr},
        {"SVC-FIT", "Fitting service per hour", 4, 35.00, 2, "Saturday fitting, access via rear yard"}}, kT1);
  Record& so2 = c.AddDocument(DocumentKind::SalesOrder, 2);
  so2.SetValue("ORDER_TYPE_CODE", std::int64_t{6});
  fill(DocumentKind::SalesOrder, so2, kCustomers[3], {2025, 3, 10},
       {{"KIT-SHELF", "Shelving kit, 3 shelves", 25, 42.00, 0, nullptr}}, kT1);
  Record& po1 = c.AddDocument(DocumentKind::PurchaseOrder, 1);
  po1.PutU8(1928, 2);
  fill(DocumentKind::PurchaseOrder, po1, kSuppliers[0], {2025, 3, 5},
       {{"BRK-STEEL", "Steel shelf bracket", 500, 0.92, 0, nullptr},
        {"SCR-PACK50", "Wood screws, pack of 50", 200, 1.15, 2, "Deliver to goods-in bay 2"}}, kT1);
  Record& po2 = c.AddDocument(DocumentKind::PurchaseOrder, 2);
  po2.PutU8(1928, 7);
  fill(DocumentKind::PurchaseOrder, po2, kSuppliers[1], {2025, 2, 17},
       {{"BOARD-PINE", "Pine shelf board 900mm", 150, 4.05, 0, nullptr}}, kT1);
}

// The asset categories come from Lists, the nominals from Nominals and the project customers from
// the customer table, all matched by literal number or code.
void AssetsAndProjects(CompanyBuilder& c) {
  struct Asset { const char* ref; const char* details; int cat, method; double rate, cost, dep; const char* bs; const char* pl; };
  const Asset assets[] = {
      {"PC-01", "Office computers and printer", 1, 1, 25, 2600.00, 650.00, "0030", "8000"},
      {"VAN-01", "Delivery van LR21 XYZ", 2, 2, 25, 16000.00, 4000.00, "0050", "8000"},
      {"RACK-01", "Warehouse racking", 1, 1, 10, 4200.00, 420.00, "0030", "8000"},
  };
  for (const auto& a : assets) {
    Record& r = c.AddFixedAsset(a.ref);
    r.SetValue("DETAILS_1", S(a.details)).SetValue("ASSET_CAT", std::int64_t{a.cat});
    r.SetValue("DEP_METHOD_CODE", std::int64_t{a.method}).SetValue("DEP_RATE", a.rate);
    // Depreciation to date is one year at the asset's rate, for example 25% of 2600.00 is 650.00,
    // which leaves a net book value of 1950.00. dep is typed in the table, so a changed cost or
    // rate needs a new figure there.
    r.SetValue("COST_PRICE", a.cost).SetValue("DEP_TO_DATE", a.dep).SetValue("NET_BOOK", a.cost - a.dep);
    r.SetValue("PURCHASE_DATE", CalendarDate{2023, 4, 1}).SetValue("BAL_SHEET_NOM_CODE", S(a.bs));
    r.SetValue("PROFIT_LOSS_NOM_CODE", S(a.pl)).SetValue("DEPT_NUMBER", std::int64_t{3});
  }
  Record& p = c.AddProject(1, "CAS-REFIT", "Castle Interiors showroom refit");
  p.SetValue("CUSTOMER_REF", S("CAS003")).SetValue("START_DATE", CalendarDate{2024, 5, 1});
  p.SetValue("PRICE_QUOTED", 4800.00);
  c.AddProject(2, "HIG-LIB", "Highgate library shelving").SetValue("CUSTOMER_REF", S("HIG008"));
  c.AddCostCode(1, "LAB", "Labour");
  c.AddCostCode(2, "MAT", "Materials");
}

// Groups the nominals into report lines by code range. An account added to Nominals shows up under
// a line only if its code falls within one of these ranges.
void Chart(CompanyBuilder& c) {
  const std::uint32_t chart = c.AddChart("Default layout of accounts",
                                         {"Sales", "Purchases", "Direct Expenses", "Overheads", "Taxation",
                                          "Fixed Assets", "Current Assets", "Current Liabilities", "Financed By"});
  struct L { int category, line; const char* name; const char* low; const char* high; };
  const L lines[] = {
      {1, 1, "Product Sales", "4000", "4099"},     {1, 2, "Other Sales", "4100", "4999"},
      {2, 1, "Purchases", "5000", "5299"},         {3, 1, "Direct Expenses", "6000", "6999"},
      {4, 1, "Rent and Rates", "7100", "7199"},    {4, 2, "Heat, Light and Power", "7200", "7299"},
      {4, 3, "Printing and Stationery", "7500", "7599"}, {4, 4, "Depreciation", "8000", "8099"},
      {4, 5, "Bad Debts", "8100", "8199"},         {4, 6, "Bank Charges and Interest", "8200", "8299"},
      {5, 1, "Taxation", "9500", "9599"},          {6, 1, "Office Equipment", "0030", "0049"},
      {6, 2, "Motor Vehicles", "0050", "0059"},    {7, 1, "Stock", "1001", "1099"},
      {7, 2, "Debtors", "1100", "1199"},           {7, 3, "Bank Accounts", "1200", "1299"},
      {7, 71, "Bank Overdraft", "1200", "1299"},   {8, 1, "Creditors", "2100", "2199"},
      {8, 2, "VAT Liability", "2200", "2299"},     {9, 1, "Share Capital", "3000", "3099"},
      {9, 2, "Reserves", "3100", "3299"},
  };
  for (const auto& l : lines) c.SetChartLine(chart, l.category, l.line, l.name, l.low, l.high);
}

}  // namespace

// Settings, tax codes, nominals, accounts and lists come first, so that whatever a posting or
// document names has already been created. Each function has its own local state, and Trading's
// generator is not shared, so changes to the others do not disturb the drawn figures.
void BuildDemoCompany(CompanyBuilder& c) {
  CompanySettings(c);
  TaxCodes(c);
  Nominals(c);
  Accounts(c);
  Lists(c);
  Trading(c);
  History(c);
  Stock(c);
  Documents(c);
  AssetsAndProjects(c);
  Chart(c);
  c.AddUser("ALICE", "");
  // Only BOB's rights are narrowed; ALICE keeps what AddUser gives, so the pair can show the
  // difference between two users.
  Record& bob = c.AddUser("BOB", "");
  c.SetUserRight(bob, 11, false);  // no sales ledger
  c.SetUserRight(bob, 51, false);  // no invoices
}

}  // namespace corvant
