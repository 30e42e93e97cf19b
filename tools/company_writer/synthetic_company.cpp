// The synthetic company is written in "cycles": a few consecutive headers of one account
// (invoices followed by the payment that settles them, a bank entry, a pair of journals),
// held in memory until the cycle is complete and then appended. Links inside a cycle are set
// before writing; the links to the next header of the same account and to the next split of
// the same nominal account point forward out of the cycle and are patched into the earlier
// record when the later one is written (in the writer's buffer, or by a positioned write).
#include "company_writer/synthetic_company.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/file_registry.h"
#include "company_writer/index_writer.h"
#include "company_writer/record_file_writer.h"
#include "company_writer/record_layout.h"
#include "company_writer/raw_fields.h"
#include "company_writer/staged_directory.h"
#include "company_writer/synthetic_documents.h"
#include "company_writer/synthetic_random.h"
#include "company_writer/writer_error.h"

namespace corvant {
namespace fs = std::filesystem;
using namespace layout;

namespace {

// These lengths size the pending byte arrays and are also given to the file writers, so a pending
// record can be appended as it stands. Every layout offset used on a record must lie within its
// length.
constexpr std::size_t kHeaderLength = 669, kSplitLength = 388, kUsageLength = 218, kSplitIndexLength = 8;
// A quarter of the buffer is one ring segment. At 24 MB that is 37617 headers or 64860 splits
// which a link can still reach without a positioned write.
constexpr std::size_t kAuditBufferBytes = std::size_t{96} << 20;  // patches reach 24 MB back in memory


// An account is known by its position in kNominals throughout the writer; the code text is looked
// up only when a split or a nominal record is filled.
struct NominalPlan {
  const char* code;
  const char* name;
  // In the chart below, 4 stands on the control accounts, 2 on the two bank accounts and 0 on the
  // rest.
  std::uint8_t type;
};

// The chart of the synthetic company; sales, purchase and overhead accounts are picked from
// their ranges.
constexpr NominalPlan kNominals[] = {
    {"1100", "Debtors Control Account", 4}, {"1200", "Bank Current Account", 2}, {"1210", "Bank Deposit Account", 2},
    {"2100", "Creditors Control Account", 4}, {"2200", "Sales Tax Control Account", 4},
    {"2201", "Purchase Tax Control Account", 4}, {"3000", "Capital", 0}, {"3200", "Profit and Loss Account", 0},
    {"4000", "Sales Type A", 0}, {"4001", "Sales Type B", 0}, {"4002", "Sales Type C", 0}, {"4003", "Sales Type D", 0},
    {"4900", "Miscellaneous Income", 0}, {"5000", "Materials Purchased", 0}, {"5001", "Materials Imported", 0},
    {"5002", "Goods for Resale", 0}, {"7100", "Rent", 0}, {"7200", "Electricity", 0}, {"7500", "Stationery", 0},
    {"7502", "Telephone", 0}, {"8200", "Bank Charges", 0}, {"9998", "Suspense Account", 0},
};
// Taken from the array, so the per-nominal arrays of SyntheticWriter grow with the chart.
constexpr int kNominalCount = sizeof kNominals / sizeof kNominals[0];
// Positions in kNominals, not codes. Inserting or moving a row shifts them, and postings would
// then go to the wrong account without any error.
constexpr int kDebtors = 0, kBank = 1, kDeposit = 2, kCreditors = 3, kSalesTax = 4, kPurchaseTax = 5, kCapital = 6;
// Each range must stay contiguous in the chart, because an account is picked as first plus a
// random number below the count: sales 8 to 11, purchases 13 to 15.
constexpr int kSalesFirst = 8, kSalesCount = 4, kMiscIncome = 12, kPurchaseFirst = 13, kPurchaseCount = 3;
constexpr int kOverheadFirst = 16, kOverheadCount = 5;

enum class Ledger { Sales, Purchase, None };

// The record starts as zero bytes, so links and amounts nobody sets read as 0. The nominal's chart
// position is kept beside the bytes because the record holds only its code text.
struct PendingSplit {
  std::array<std::byte, kSplitLength> bytes{};
  int nominal = 0;
};
// The splits belong to the header until Emit has numbered them; the number of splits becomes the
// header's item count.
struct PendingHeader {
  std::array<std::byte, kHeaderLength> bytes{};
  std::vector<PendingSplit> splits;
};

// Makes the audit trail and keeps in memory only the current cycle plus the last link, first link
// and balance of each account. Run must come first: FillLedgers and Summary read what it has
// accumulated.
class SyntheticWriter {
 public:
  // The narrowing of options.splits relies on the range check in WriteSyntheticCompany. One
  // customer is made per 400 splits, between 20 and 5000, with half as many suppliers but at least
  // 10: a million splits give 2500 and 1250. Members are initialised in declaration order, so the
  // two counts must stay declared before the vectors sized from them. A bufferBytes of 0 selects
  // the default size of each file.
  SyntheticWriter(const fs::path& dir, const SyntheticOptions& options)
      : total_(static_cast<std::uint32_t>(options.splits)),
        rnd_(options.seed),
        customers_(static_cast<std::uint32_t>(std::clamp<std::uint64_t>(options.splits / 400, 20, 5000))),
        suppliers_(std::max<std::uint32_t>(10, customers_ / 2)),
        headers_(dir / "HEADER.DTA", kHeaderLength, options.bufferBytes ? options.bufferBytes : kAuditBufferBytes),
        splits_(dir / "SPLITS.DTA", kSplitLength, options.bufferBytes ? options.bufferBytes : kAuditBufferBytes),
        usages_(dir / "USAGE.DTA", kUsageLength, options.bufferBytes ? options.bufferBytes : kAuditBufferBytes / 2),
        splitIndex_(dir / "SPLITIDX.DTA", kSplitIndexLength,
                    options.bufferBytes ? options.bufferBytes : RecordFileWriter::kDefaultBufferBytes),
        lastHeaderOf_(customers_ + suppliers_, 0),
        firstHeaderOf_(customers_ + suppliers_, 0),
        balanceOf_(customers_ + suppliers_, 0.0) {}

  // Draws 55 % sales, 30 % purchase, 10 % bank and 5 % journal cycles. Each cycle finds at least
  // one split left and limits itself by Remaining, so the loop ends at exactly total_ splits.
  void Run() {
    while (splits_.count() < total_) {
      const std::uint32_t kind = rnd_.Below(100);
      if (kind < 55) LedgerCycle(Ledger::Sales);
      else if (kind < 85) LedgerCycle(Ledger::Purchase);
      else if (kind < 95) BankCycle();
      else JournalCycle();
    }
    // Emit links every header to the number after its own, which for the last one does not exist.
    // This patch ends the chain and has to happen while the file is open.
    if (headers_.count() > 0) headers_.PatchU32(headers_.count(), kHeaderNext, 0);
    // Goes in after the last key, so no split may be appended from here on.
    AppendIndexEndEntry(splitIndex_, 1, kSplitIndexLength);
    // Closed explicitly because the destructor of a writer does not report a failed write.
    headers_.Close();
    splits_.Close();
    usages_.Close();
    splitIndex_.Close();
  }

  // The small files, with the links and balances the audit trail gave them.
  void FillLedgers(CompanyBuilder& company) {
    // The order of kNominals is also the order of the records. A nominal without splits gets 0 as
    // its first link.
    for (int i = 0; i < kNominalCount; ++i) {
      Record& n = company.AddNominal(kNominals[i].code, kNominals[i].name, kNominals[i].type);
      n.PutU32(kNominalFirstSplit, firstSplitOf_[i]).PutDouble(kNominalBalance, Money(nominalBalance_[i]));
    }
    // Accounts are numbered with the customers first and the suppliers after them. With 20
    // customers, number 19 is C0000020 and number 20 is S0000001.
    for (std::uint32_t a = 0; a < customers_ + suppliers_; ++a) {
      const bool customer = a < customers_;
      char code[16];
      // Must give the same text as AccountCode, or the headers would name accounts that have no
      // ledger record.
      std::snprintf(code, sizeof code, customer ? "C%07u" : "S%07u", customer ? a + 1 : a - customers_ + 1);
      // Skips the letter of the code, giving names such as Customer 0000001.
      const std::string name = std::string(customer ? "Customer " : "Supplier ") + (code + 1);
      Record& r = customer ? company.AddCustomer(code, name) : company.AddSupplier(code, name);
      r.PutU32(kLedgerFirstHeader, firstHeaderOf_[a]).PutDouble(kLedgerBalance, Money(balanceOf_[a]));
      r.SetValue("ADDRESS_1", std::to_string(1 + a % 200) + " High Street");
      r.SetValue("CREDIT_LIMIT", 1000.0 * (1 + a % 20));
    }
    company.AddBank("1200", "Bank Current Account", 1);
    company.AddBank("1210", "Bank Deposit Account", 1);
  }

  SyntheticSummary Summary() const {
    SyntheticSummary s;
    s.customers = customers_;
    s.suppliers = suppliers_;
    s.headers = headers_.count();
    s.splits = splits_.count();
    s.usages = usages_.count();
    s.bytes = headers_.bytes_written() + splits_.bytes_written() + usages_.bytes_written() + splitIndex_.bytes_written();
    return s;
  }

 private:
  // Splits held in the cycle count as used although they are not in the file yet. With a total of
  // 10, 7 written and 2 pending, 1 is left. The subtraction is unsigned, so callers check it
  // before each further split.
  std::uint32_t Remaining() const { return total_ - splits_.count() - pendingSplits_; }

  // Dates run from 1 April 2021 over three years as the splits are written.
  std::uint16_t Today() const {
    // Computed once, at the first call; the later dates are offsets from it.
    static const std::uint16_t start = DayNumber({2021, 4, 1});
    // The product needs 64 bits, since three billion splits times 1095 overflows 32. The count
    // stays below total_ while a cycle is built, so the offset is at most 1094. Half way through a
    // million splits it is 547. The count changes only when Emit appends, so all records of a
    // cycle share one date.
    return static_cast<std::uint16_t>(start + static_cast<std::uint64_t>(splits_.count()) * 1095 / total_);
  }

  // Returns a reference into cycle_, which the next NewHeader may invalidate. Callers finish with
  // a header before they start another.
  PendingHeader& NewHeader(TranType type, std::uint32_t account, const char* details, std::string_view reference) {
    cycle_.emplace_back();
    PendingHeader& h = cycle_.back();
    std::byte* r = h.bytes.data();
    const std::uint16_t day = Today();
    Put8(r, kHeaderType, static_cast<std::uint8_t>(type));
    if (account != kNoAccount) PutStr(r, kHeaderAccount, 9, AccountCode(account));
    PutStr(r, kHeaderInvRef, 31, reference);
    PutStr(r, kHeaderDetails, 61, details);
    PutStr(r, kHeaderUser, 33, "MANAGER");
    Put16(r, kHeaderDate, day);
    Put16(r, kHeaderDateEntered, day);
    // Only invoices get a due date, 30 days on; on other headers the field stays zero.
    if (type == TranType::SI || type == TranType::PI) Put16(r, kHeaderDueDate, static_cast<std::uint16_t>(day + 30));
    return h;
  }

  // Counts the split as pending at once so that Remaining sees it. The foreign amounts repeat the
  // base amounts. The reference returned holds only until the next split of the same header.
  PendingSplit& NewSplit(PendingHeader& h, TranType type, int nominal, double net, double tax, int taxCode,
                         const char* details) {
    h.splits.emplace_back();
    ++pendingSplits_;
    PendingSplit& s = h.splits.back();
    s.nominal = nominal;
    std::byte* r = s.bytes.data();
    const std::uint16_t day = Today();
    Put8(r, kSplitType, static_cast<std::uint8_t>(type));
    PutStr(r, kSplitNominal, 9, kNominals[nominal].code);
    PutStr(r, kSplitDetails, 61, details);
    PutStr(r, kSplitUser, 33, "MANAGER");
    Put16(r, kSplitDate, day);
    Put16(r, kSplitDateEntered, day);
    Put32(r, kSplitTaxCode, static_cast<std::uint32_t>(taxCode));
    PutF64(r, kSplitNet, net);
    PutF64(r, kSplitTax, tax);
    PutF64(r, kSplitForeignNet, net);
    PutF64(r, kSplitForeignTax, tax);
    return s;
  }

  // Turns the zero-based account number into the one-based number in the code; AccountOf reverses
  // it.
  std::string AccountCode(std::uint32_t account) const {
    char code[16];
    if (account < customers_) std::snprintf(code, sizeof code, "C%07u", account + 1);
    else std::snprintf(code, sizeof code, "S%07u", account - customers_ + 1);
    return code;
  }

  // Invoices of one customer or supplier, then usually the payment that settles them in full
  // or in part, allocated split by split.
  void LedgerCycle(Ledger ledger) {
    const bool sales = ledger == Ledger::Sales;
    // Accounts take their turns in a fixed scrambled order, so the next header of an account
    // is never further back than one round of cycles and its link is patched in memory.
    const std::uint64_t turn = sales ? salesTurn_++ : purchaseTurn_++;
    // The stride is a prime larger than either account count, so it shares no factor with them and
    // each round visits every account once. With 20 customers 7919 leaves 19, and the turns go to
    // accounts 0, 19, 18 and so on.
    const std::uint32_t account = sales ? static_cast<std::uint32_t>(turn * kStride % customers_)
                                        : customers_ + static_cast<std::uint32_t>(turn * kStride % suppliers_);
    const TranType invoiceType = sales ? TranType::SI : TranType::PI;
    const int invoices = 1 + static_cast<int>(rnd_.Below(3));
    // Makes one to three invoices, but begins none when no split is left, so no header is written
    // without splits.
    for (int i = 0; i < invoices && Remaining() > 0; ++i) {
      const std::string ref = (sales ? "INV" : "PIN") + std::to_string(++documentNumber_);
      PendingHeader& h = NewHeader(invoiceType, account, sales ? "Sales invoice" : "Purchase invoice", ref);
      // Remaining is at least 1 here, so the limit leaves at least one line.
      const std::uint32_t lines = std::min<std::uint32_t>(1 + rnd_.Below(4), Remaining());
      for (std::uint32_t l = 0; l < lines; ++l) {
        // Between 10.00 and 2009.99, drawn in whole hundredths.
        const double net = Money(static_cast<double>(1000 + rnd_.Below(200000)) / 100.0);
        // One line in ten is zero rated with tax code 0 and no tax. The others use code 1 at 20 %,
        // so 100.00 net carries 20.00. The rate here must agree with the tax codes set in
        // WriteSyntheticCompany.
        const bool zero = rnd_.Below(10) == 0;
        const int nominal = sales ? kSalesFirst + static_cast<int>(rnd_.Below(kSalesCount))
                                  : kPurchaseFirst + static_cast<int>(rnd_.Below(kPurchaseCount));
        NewSplit(h, invoiceType, nominal, net, zero ? 0.0 : Money(net * 0.2), zero ? 0 : 1, sales ? "Goods sold" : "Goods bought");
      }
    }
    // Taken before the payment header joins the cycle, so that Allocate can tell the invoices from
    // the payment behind them.
    const std::size_t invoiceHeaders = cycle_.size();
    // The payment needs a split of its own, hence the check for room. Four cycles in five get a
    // payment; the rest leave their invoices unpaid.
    if (Remaining() > 0 && rnd_.Below(10) < 8) {
      double due = 0;
      for (const PendingHeader& h : cycle_) {
        for (const PendingSplit& s : h.splits) due += GetF64(s.bytes.data(), kSplitNet) + GetF64(s.bytes.data(), kSplitTax);
      }
      due = Money(due);
      // One payment in five covers half of what is due: 180.00 due gives 90.00 paid.
      const double paid = rnd_.Below(5) == 0 ? Money(due * 0.5) : due;
      const TranType payType = sales ? TranType::SR : TranType::PP;
      PendingHeader& p = NewHeader(payType, account, sales ? "Sales receipt" : "Purchase payment",
                                   "PAY" + std::to_string(++documentNumber_));
      PutStr(p.bytes.data(), kHeaderBank, 9, "1200");
      // The payment is a single untaxed split on the bank nominal, as Allocate and PostJournal
      // expect.
      NewSplit(p, payType, kBank, paid, 0, 9, sales ? "Receipt" : "Payment");
      Emit(invoiceHeaders, paid);
    } else {
      // A paid amount of 0 makes Emit skip the allocation.
      Emit(invoiceHeaders, 0);
    }
  }

  void BankCycle() {
    const bool receipt = rnd_.Below(3) == 0;
    const TranType type = receipt ? TranType::BR : TranType::BP;
    PendingHeader& h = NewHeader(type, kNoAccount, receipt ? "Bank receipt" : "Bank payment", "BNK" + std::to_string(++documentNumber_));
    // The bank named here must match the account PostJournal moves: the deposit account for
    // receipts, the current account for payments.
    PutStr(h.bytes.data(), kHeaderBank, 9, receipt ? "1210" : "1200");
    const std::uint32_t lines = std::min<std::uint32_t>(1 + rnd_.Below(3), Remaining());
    for (std::uint32_t l = 0; l < lines; ++l) {
      const double net = Money(static_cast<double>(500 + rnd_.Below(50000)) / 100.0);
      const int nominal = receipt ? kMiscIncome : kOverheadFirst + static_cast<int>(rnd_.Below(kOverheadCount));
      // Receipts carry no tax and code 9. PostJournal has no tax posting for them, so a taxed
      // receipt would unbalance the nominals.
      NewSplit(h, type, nominal, net, receipt ? 0.0 : Money(net * 0.2), receipt ? 9 : 1, receipt ? "Interest" : "Overheads");
    }
    Emit(cycle_.size(), 0);
  }

  // The debit and the credit are separate headers sharing one reference and amount. The credit is
  // made only when a split is left for it, which keeps the total exact.
  void JournalCycle() {
    const double amount = Money(static_cast<double>(1000 + rnd_.Below(100000)) / 100.0);
    const std::string ref = "JNL" + std::to_string(++documentNumber_);
    PendingHeader& d = NewHeader(TranType::JD, kNoAccount, "Transfer", ref);
    NewSplit(d, TranType::JD, kDeposit, amount, 0, 9, "Transfer");
    if (Remaining() > 0) {
      PendingHeader& c = NewHeader(TranType::JC, kNoAccount, "Transfer", ref);
      NewSplit(c, TranType::JC, kCapital, amount, 0, 9, "Transfer");
    }
    Emit(cycle_.size(), 0);
  }

  // Numbers, links, allocations and balances of the cycle's records, then appends them.
  void Emit(std::size_t invoiceHeaders, double paid) {
    // Numbers are predicted from the current counts and hold because Append later writes the
    // records in this same order. With 10 headers and 25 splits in the files, an invoice of two
    // lines and its payment become headers 11 and 12 with splits 26, 27 and 28.
    std::uint32_t nextHeader = headers_.count() + 1;
    std::uint32_t nextSplit = splits_.count() + 1;
    std::vector<std::uint32_t> firstSplits;
    for (PendingHeader& h : cycle_) {
      std::byte* hr = h.bytes.data();
      const std::uint32_t number = nextHeader++;
      // Runs parallel to cycle_; in that example it holds 26 and 28.
      firstSplits.push_back(nextSplit);
      Put32(hr, kHeaderFirstSplit, nextSplit);
      Put32(hr, kHeaderItemCount, static_cast<std::uint32_t>(h.splits.size()));
      Put32(hr, kHeaderNext, number + 1);  // the last header of the file is set to 0 at the end
      double net = 0, tax = 0;
      for (std::size_t i = 0; i < h.splits.size(); ++i) {
        std::byte* sr = h.splits[i].bytes.data();
        const std::uint32_t s = nextSplit + static_cast<std::uint32_t>(i);
        Put32(sr, kSplitHeader, number);
        Put32(sr, kSplitTranNumber, s);
        // The last split of a header keeps 0 as its link, which ends the list.
        if (i + 1 < h.splits.size()) Put32(sr, kSplitNext, s + 1);
        net += GetF64(sr, kSplitNet);
        tax += GetF64(sr, kSplitTax);
      }
      nextSplit += static_cast<std::uint32_t>(h.splits.size());
      PutF64(hr, kHeaderNet, Money(net));
      PutF64(hr, kHeaderTax, Money(tax));
      PutF64(hr, kHeaderForeignNet, Money(net));
      PutF64(hr, kHeaderForeignTax, Money(tax));
    }
    // Must run after the numbering, which supplies the split numbers, and before Append, because
    // it still changes the pending records in memory.
    if (paid > 0) Allocate(invoiceHeaders, paid, firstSplits);
    for (std::size_t k = 0; k < cycle_.size(); ++k) Append(cycle_[k], firstSplits[k]);
    cycle_.clear();
    // The splits now count in splits_.count(); left as it was, Remaining would subtract them
    // twice.
    pendingSplits_ = 0;
  }

  // The payment (the cycle's last header, one split) settles the invoices' splits in order.
  void Allocate(std::size_t invoiceHeaders, double paid, const std::vector<std::uint32_t>& firstSplits) {
    // Needs the payment as the last header with one split, and no new header while the references
    // into cycle_ are in use.
    PendingHeader& payment = cycle_.back();
    std::byte* pr = payment.splits[0].bytes.data();
    const std::uint32_t paymentSplit = firstSplits.back();
    const std::uint16_t day = Today();
    double left = paid;
    // Zero means no usage yet, which works because records are numbered from 1.
    std::uint32_t previousUsage = 0;
    // Half a hundredth is the tolerance for amounts held as doubles; anything smaller counts as
    // nothing left.
    for (std::size_t k = 0; k < invoiceHeaders && left > 0.005; ++k) {
      PendingHeader& invoice = cycle_[k];
      double headerPaid = 0;
      for (std::size_t i = 0; i < invoice.splits.size() && left > 0.005; ++i) {
        std::byte* sr = invoice.splits[i].bytes.data();
        const std::uint32_t split = firstSplits[k] + static_cast<std::uint32_t>(i);
        const double gross = Money(GetF64(sr, kSplitNet) + GetF64(sr, kSplitTax));
        // With splits of 120.00 and 60.00 gross and 90.00 paid, the first takes all 90.00, stays
        // unflagged and ends the loop. With 150.00 paid, the first takes 120.00 and is flagged
        // paid, and the second takes 30.00 and is not.
        const double part = Money(std::min(left, gross));
        left = Money(left - part);
        headerPaid += part;
        PutF64(sr, kSplitPaid, part);
        PutF64(sr, kSplitForeignPaid, part);
        if (part >= gross - 0.005) Put8(sr, kSplitPaidFlag, 1);
        // One usage on the invoice split naming the payment, one on the payment naming it.
        const std::uint32_t onInvoice = WriteUsage(split, paymentSplit, payment, day, part);
        // An invoice split is settled at most once here, so its first usage is also its only one
        // and needs no next link.
        Put32(sr, kSplitFirstUsage, onInvoice);
        const std::uint32_t onPayment = WriteUsage(paymentSplit, split, invoice, day, part);
        // The payment split collects one usage per invoice split, chained in order. From an empty
        // file the numbers alternate, so its chain runs 2, 4, 6 while 1, 3, 5 belong to the
        // invoice splits.
        if (previousUsage == 0) Put32(pr, kSplitFirstUsage, onPayment);
        else usages_.PatchU32(previousUsage, kUsageNext, onPayment);
        previousUsage = onPayment;
      }
      std::byte* hr = invoice.bytes.data();
      PutF64(hr, kHeaderPaid, Money(headerPaid));
      PutF64(hr, kHeaderForeignPaid, Money(headerPaid));
      // Compared with the whole gross of the header, so an invoice with one settled and one open
      // line stays unflagged.
      if (headerPaid >= GetF64(hr, kHeaderNet) + GetF64(hr, kHeaderTax) - 0.005) Put8(hr, kHeaderPaidFlag, 1);
    }
    // The payment is never larger than what its invoices come to, so it is used up and flagged
    // paid even when the invoices are only half settled.
    const double allocated = Money(paid - left);
    PutF64(pr, kSplitPaid, allocated);
    PutF64(pr, kSplitForeignPaid, allocated);
    Put8(pr, kSplitPaidFlag, 1);
    std::byte* phr = payment.bytes.data();
    PutF64(phr, kHeaderPaid, allocated);
    PutF64(phr, kHeaderForeignPaid, allocated);
    Put8(phr, kHeaderPaidFlag, 1);
  }

  // Type, reference and details describe the other side of the allocation, not the split that owns
  // the usage. Returns the new record's number for the caller to link.
  std::uint32_t WriteUsage(std::uint32_t onSplit, std::uint32_t otherSplit, const PendingHeader& other,
                           std::uint16_t day, double amount) {
    std::byte* u = usages_.AppendSlot().data();
    std::memcpy(u + kUsageType, other.bytes.data() + kHeaderType, 1);
    // Copies one byte less than the field's 31, so the zero byte of the fresh slot ends the text;
    // the details below do the same with 60 of 61.
    std::memcpy(u + kUsageReference, other.bytes.data() + kHeaderInvRef, 30);
    std::memcpy(u + kUsageDetails, other.bytes.data() + kHeaderDetails, 60);
    PutStr(u, kUsageUser, 33, "MANAGER");
    Put16(u, kUsageDate, day);
    PutF64(u, kUsageAmount, amount);
    PutF64(u, kUsageForeignAmount, amount);
    Put32(u, kUsageCrossRef, otherSplit);
    Put32(u, kUsageSplit, onSplit);
    return usages_.count();
  }

  // Writes one header with its splits and ties them into the chains that run across cycles.
  // Headers must arrive in the order in which Emit numbered them.
  void Append(PendingHeader& h, std::uint32_t firstSplit) {
    std::byte* hr = h.bytes.data();
    const auto type = static_cast<TranType>(static_cast<std::uint8_t>(hr[kHeaderType]));
    // Read before the header is appended, so it equals the number Emit has already put in the
    // splits.
    const std::uint32_t number = headers_.count() + 1;
    const double gross = GetF64(hr, kHeaderNet) + GetF64(hr, kHeaderTax);
    if (IsSalesType(type) || IsPurchaseType(type)) {
      const std::uint32_t account = AccountOf(hr);
      // The first header of an account is remembered for its ledger record; each later one is
      // patched into its predecessor, which is already in the file.
      if (lastHeaderOf_[account] == 0) firstHeaderOf_[account] = number;
      else headers_.PatchU32(lastHeaderOf_[account], kHeaderNextOfAccount, number);
      lastHeaderOf_[account] = number;
      // Invoices raise the balance of the account, and receipts and payments lower it, for
      // customers and suppliers alike.
      const bool adds = type == TranType::SI || type == TranType::PI;
      balanceOf_[account] += adds ? gross : -gross;
    }
    headers_.Append(h.bytes);
    for (std::size_t i = 0; i < h.splits.size(); ++i) {
      PendingSplit& s = h.splits[i];
      const std::uint32_t split = firstSplit + static_cast<std::uint32_t>(i);
      // Two lines of one invoice may use the same nominal. The earlier one has to be appended
      // before the later one can be patched into it, so linking and appending alternate split by
      // split.
      if (lastSplitOf_[s.nominal] == 0) firstSplitOf_[s.nominal] = split;
      else splits_.PatchU32(lastSplitOf_[s.nominal], kSplitNextOfNominal, split);
      lastSplitOf_[s.nominal] = split;
      splits_.Append(s.bytes);
      // One key per split, in ascending order, with the split's number in both halves: split 7
      // gives 7 and 7.
      std::byte* key = splitIndex_.AppendSlot().data();
      Put32(key, 0, split);
      Put32(key, 4, split);
      PostJournal(type, s);
    }
  }

  // Nominal balances follow the split's journal lines (the control accounts and the bank
  // take the other side).
  void PostJournal(TranType type, const PendingSplit& s) {
    // Debits are positive and credits negative. A sales invoice of 100.00 plus 20.00 tax adds
    // 120.00 to debtors and takes 100.00 from the sales account and 20.00 from sales tax, which
    // sums to zero. A journal split moves only its own nominal, so its other side comes from the
    // partner header.
    const double net = GetF64(s.bytes.data(), kSplitNet), tax = GetF64(s.bytes.data(), kSplitTax);
    switch (type) {
      case TranType::SI: nominalBalance_[kDebtors] += net + tax; nominalBalance_[s.nominal] -= net; nominalBalance_[kSalesTax] -= tax; break;
      case TranType::PI: nominalBalance_[kCreditors] -= net + tax; nominalBalance_[s.nominal] += net; nominalBalance_[kPurchaseTax] += tax; break;
      case TranType::SR: nominalBalance_[kDebtors] -= net + tax; nominalBalance_[s.nominal] += net + tax; break;
      case TranType::PP: nominalBalance_[kCreditors] += net + tax; nominalBalance_[s.nominal] -= net + tax; break;
      case TranType::BR: nominalBalance_[kDeposit] += net + tax; nominalBalance_[s.nominal] -= net; break;
      case TranType::BP: nominalBalance_[kBank] -= net + tax; nominalBalance_[s.nominal] += net; nominalBalance_[kPurchaseTax] += tax; break;
      case TranType::JD: nominalBalance_[s.nominal] += net + tax; break;
      case TranType::JC: nominalBalance_[s.nominal] -= net + tax; break;
      default: break;
    }
  }

  // Expects a code made by AccountCode, so Append calls it only for ledger types; bank and journal
  // headers have an empty account field.
  std::uint32_t AccountOf(const std::byte* header) const {
    const char* code = reinterpret_cast<const char*>(header + kHeaderAccount);
    // Base 10 is given explicitly because the digits have leading zeros, which automatic detection
    // would take for octal.
    const std::uint32_t n = static_cast<std::uint32_t>(std::strtoul(code + 1, nullptr, 10));
    return code[0] == 'C' ? n - 1 : customers_ + n - 1;
  }

  // Lies outside the account numbers, which stay below 7500.
  static constexpr std::uint32_t kNoAccount = 0xFFFFFFFFu;
  static constexpr std::uint64_t kStride = 7919;  // a prime above the largest account count

  std::uint32_t total_;
  SplitMix rnd_;
  std::uint32_t customers_;
  std::uint32_t suppliers_;
  RecordFileWriter headers_;
  RecordFileWriter splits_;
  RecordFileWriter usages_;
  RecordFileWriter splitIndex_;
  // Empty between cycles; its records reach the files only through Emit.
  std::vector<PendingHeader> cycle_;
  std::uint32_t pendingSplits_ = 0;
  // Shared by all kinds of document, so no number repeats even under different prefixes.
  std::uint32_t documentNumber_ = 0;
  // Sales and purchases count their turns separately; one shared counter would make each ledger
  // skip accounts.
  std::uint64_t salesTurn_ = 0;
  std::uint64_t purchaseTurn_ = 0;
  // Indexed by account number, like the two vectors below; 0 means that the account has no header
  // yet.
  std::vector<std::uint32_t> lastHeaderOf_;
  std::vector<std::uint32_t> firstHeaderOf_;
  std::vector<double> balanceOf_;
  // Indexed by position in kNominals, like the two arrays below.
  std::array<std::uint32_t, kNominalCount> lastSplitOf_{};
  std::array<std::uint32_t, kNominalCount> firstSplitOf_{};
  std::array<double, kNominalCount> nominalBalance_{};
};

}  // namespace

// The audit trail is streamed first, because the ledger records need the links and balances it
// produces. The small files are built in memory afterwards.
SyntheticSummary WriteSyntheticCompany(const fs::path& dir, const SyntheticOptions& options, const WriteOptions& write) {
  // Checked before the writer is made, since its constructor narrows the count to 32 bits.
  if (options.splits < 1 || options.splits > 3000000000ull) {
    throw WriterError("the number of splits must be 1 ... 3000000000 (the usages must stay numbered by 32 bits)");
  }
  // Declared before the writer, so on an exception the writer is destroyed and its files closed
  // before the temporary directory is removed.
  StagedDirectory staged(dir, write.force);
  SyntheticWriter audit(staged.path(), options);
  audit.Run();

  CompanyBuilder company;
  Record& setup = company.Company();
  setup.SetValue("NAME", std::string("Synthetic Trading Ltd"));
  setup.SetValue("ADDRESS_1", std::string("1 Benchmark Way"));
  setup.SetValue("UNIT_DECIMAL_PLACE", std::int64_t{2}).SetValue("QTY_DECIMAL_PLACE", std::int64_t{2});
  company.SetFinancialYear(2021, 4);
  // Codes 0, 1 and 9 are the ones NewSplit is given; a code used there needs an entry here.
  company.SetTaxCode(0, MakeTaxCode(0, "Zero rated"));
  company.SetTaxCode(1, MakeTaxCode(20, "Standard rate"));
  company.SetTaxCode(2, MakeTaxCode(0, "Exempt"));
  TaxCodeEntry outside = MakeTaxCode(0, "Outside the scope of VAT");
  outside.vatInclude = 0;
  company.SetTaxCode(9, outside);
  audit.FillLedgers(company);
  company.SetControlAccount(ControlAccount::Debtors, "1100");
  company.SetControlAccount(ControlAccount::Creditors, "2100");
  company.SetControlAccount(ControlAccount::SalesTax, "2200");
  company.SetControlAccount(ControlAccount::PurchaseTax, "2201");
  company.SetControlAccount(ControlAccount::DefaultBank, "1200");
  company.SetControlAccount(ControlAccount::DefaultSales, "4000");
  company.SetControlAccount(ControlAccount::RetainedEarnings, "3200");
  company.SetControlAccount(ControlAccount::Suspense, "9998");
  // Taken after Run, when the counts are final; the two in-use numbers below come from it.
  SyntheticSummary summary = audit.Summary();
  company.SetHeadersInUse(summary.headers);
  company.SetSplitsInUse(summary.splits);
  company.AddDepartment(0, "Default");
  // Ids of the files already written to the staging directory. The invoice writer gets the set
  // too, before it is passed to WriteInto.
  std::set<std::uint16_t> streamed = {kHeaderFile, kSplitFile, kUsageFile, kSplitIndexFile};
  if (options.invoices > 0) {
    const SyntheticInvoiceSummary invoices =
        WriteSyntheticInvoices(staged.path(), options.invoices, summary.customers, options.seed, streamed);
    summary.invoices = invoices.invoices;
    summary.items = invoices.items;
    summary.bytes += invoices.bytes;
  }
  // Entered for invoices alone as well, so the assembly count passed on can be 0.
  if (options.invoices > 0 || options.assemblies > 0) {
    AddSyntheticAssemblies(company, options.assemblies, options.seed);
    summary.stockItems = company.RecordCount(kStockFile);
  }
  company.WriteInto(staged.path(), streamed);
  // Comes last, after all files are in place; an exception in any step above leaves the target as
  // it was.
  staged.Commit();
  return summary;
}

}  // namespace corvant
