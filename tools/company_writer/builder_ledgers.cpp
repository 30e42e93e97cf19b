// Ledger accounts and the audit trail: headers, splits, allocations and their chains.
#include <cmath>

#include "company_writer/company_builder.h"
#include "company_writer/record_layout.h"
#include "company_writer/writer_error.h"

namespace corvant {
using namespace layout;

namespace {

// Builds the ledgers and audit trail of a company in memory: it adds account records, turns a
// posting into a header with its splits, and allocates payments to invoices. PostTo checks the
// accounts and tax codes, appends the header, then walks the splits, linking chains and summing
// the totals that go back into the header. AllocateIn later works on such splits by record number.
// Both run on the live or the history files, as their AuditFiles argument says. Maps of chain ends
// carry the links from one call to the next. Accounts must exist before a posting names them, and
// control accounts must be set beforehand if their balances are to move.
constexpr const char* kTranTypeNames[] = {"SI", "SC", "SR", "SA", "SD", "PI", "PC", "PP", "PA", "PD", "BP", "BR", "CP",
                                          "CR", "JD", "JC", "VP", "VR", "CC", "CD", "CAI", "CAO", "CO", "SP", "PR"};
// The order must match StockTranType, because ParseStockTranType turns a position into an enum
// value by adding 1.
constexpr const char* kStockTranNames[] = {"AI", "AO", "GI", "GO", "MI", "MO", "GR", "DI", "DO", "WO"};

// Where a journal line of a split posts: a control account slot, the split's own nominal
// account, or the bank of its header.
enum class LineAccount { Own, Bank, Debtors, Creditors, SalesTax, PurchaseTax };
enum class LineAmount { Gross, Net, Tax };
// The position of a line within its list matters: PostTo gives the first line the sign of
// SignClass and the following lines the opposite sign.
struct JournalLine {
  LineAccount account;
  LineAmount amount;
};

// The double-entry lines a split stands for, as the driver's journal shows them.
std::vector<JournalLine> JournalLinesOf(TranType t) {
  using A = LineAccount;
  using M = LineAmount;
  // For the three-line types the first amount equals the sum of the other two, so the signed lines
  // cancel. An SI of net 100 and tax 20 gives Debtors +120, its own nominal -100 and SalesTax -20;
  // a PI of the same size gives Creditors -120, its own nominal +100 and PurchaseTax +20.
  switch (t) {
    case TranType::SI: case TranType::SC:
      return {{A::Debtors, M::Gross}, {A::Own, M::Net}, {A::SalesTax, M::Tax}};
    // These types have no tax line, so the split's own account takes the gross amount; with the
    // net alone the two lines would not cancel when a split carries tax.
    case TranType::SR: case TranType::SA: case TranType::SD: case TranType::SP:
      return {{A::Debtors, M::Gross}, {A::Own, M::Gross}};
    case TranType::PI: case TranType::PC:
      return {{A::Creditors, M::Gross}, {A::Own, M::Net}, {A::PurchaseTax, M::Tax}};
    case TranType::PP: case TranType::PA: case TranType::PD: case TranType::PR:
      return {{A::Creditors, M::Gross}, {A::Own, M::Gross}};
    case TranType::BP: case TranType::CP: case TranType::VP:
      return {{A::Bank, M::Gross}, {A::Own, M::Net}, {A::PurchaseTax, M::Tax}};
    case TranType::BR: case TranType::CR: case TranType::VR:
      return {{A::Bank, M::Gross}, {A::Own, M::Net}, {A::SalesTax, M::Tax}};
    // A journal touches its own account alone. The nominal balances come back to a zero sum only
    // when a matching JC is posted for a JD.
    case TranType::JD: case TranType::JC:
      return {{A::Own, M::Gross}};
    default:
      return {{A::Own, M::Gross}, {A::Own, M::Gross}};
  }
}

// +1 debit class, -1 credit class, 0 neither.
int SignClass(TranType t) {
  // The sign belongs to the first journal line: SI is +1 because it debits Debtors, PI is -1
  // because it credits Creditors.
  switch (t) {
    case TranType::SI: case TranType::PC: case TranType::PP: case TranType::PA: case TranType::PD:
    case TranType::BR: case TranType::CR: case TranType::JD: case TranType::VR: case TranType::SP:
      return 1;
    case TranType::SC: case TranType::SR: case TranType::SA: case TranType::SD: case TranType::PI:
    case TranType::BP: case TranType::CP: case TranType::JC: case TranType::VP: case TranType::PR:
      return -1;
    default:
      return 0;
  }
}

// The effect of a transaction on its customer's or supplier's balance.
double LedgerEffect(TranType t, double gross) {
  // This sign is independent of SignClass: a PI raises what is owed to the supplier although its
  // first journal line is a credit. A customer at 120 after an SI goes to 0 when an SR of 120 is
  // posted.
  switch (t) {
    case TranType::SI: case TranType::SP: case TranType::PI: case TranType::PR:
      return gross;
    default:
      return -gross;
  }
}

// Rounds to two decimals, halves away from zero. Running balances pass through it so that binary
// residue does not build up: 0.1 + 0.2 is stored as 0.3.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

// The foreign amounts stay unset, so PostTo stores the home amounts in their place; an empty
// details text makes the split take the details of its transaction.
SplitPosting MakeSplit(std::string nominal, double net, double tax, int taxCode, std::string details) {
  SplitPosting s;
  s.nominal = std::move(nominal);
  s.net = net;
  s.tax = tax;
  s.taxCode = taxCode;
  s.details = std::move(details);
  return s;
}

// The bank is not among the arguments and stays empty. For a type with a bank line, such as BR,
// the caller has to set it before posting, or PostTo leaves that line out of the nominal balances.
Posting MakeTransaction(TranType type, CalendarDate date, std::string account, std::string reference,
                        std::string details, std::vector<SplitPosting> splits) {
  Posting t;
  t.type = type;
  t.date = date;
  t.account = std::move(account);
  t.reference = std::move(reference);
  t.details = std::move(details);
  t.splits = std::move(splits);
  return t;
}

// The other members keep their defaults, so the code counts in the VAT return and has no EU or
// reverse charge setting.
TaxCodeEntry MakeTaxCode(double rate, std::string description) {
  TaxCodeEntry e;
  e.rate = rate;
  e.description = std::move(description);
  return e;
}

// The match is exact, including case. Stored types start at 1, hence the added 1: "SI" at position
// 0 gives 1 and "PR" at position 24 gives 25. The bound must follow the name table if that grows.
std::optional<TranType> ParseTranType(std::string_view text) {
  for (int i = 0; i < 25; ++i) {
    if (text == kTranTypeNames[i]) return static_cast<TranType>(i + 1);
  }
  return std::nullopt;
}

bool IsSalesType(TranType t) {
  // Relies on SI to SD being consecutive in the enum (1 to 5). SP stands apart at 24 and needs its
  // own test.
  return (t >= TranType::SI && t <= TranType::SD) || t == TranType::SP;
}

bool IsPurchaseType(TranType t) {
  // PI to PD are the values 6 to 10; PR lies outside that run at 25.
  return (t >= TranType::PI && t <= TranType::PD) || t == TranType::PR;
}

std::optional<StockTranType> ParseStockTranType(std::string_view text) {
  for (int i = 0; i < 10; ++i) {
    if (text == kStockTranNames[i]) return static_cast<StockTranType>(i + 1);
  }
  return std::nullopt;
}

// Codes are not checked for duplicates. When two accounts share a code, FindAccount returns the
// one added first. The returned reference stays valid while more records are appended, since a
// deque does not move its elements when it grows at the end.
Record& CompanyBuilder::AddNominal(std::string_view code, std::string_view name, std::uint8_t accountType) {
  Record& r = Append("NOMINAL_LEDGER");
  r.SetValue("ACCOUNT_REF", std::string(code)).SetValue("NAME", std::string(name));
  r.SetValue("ACCOUNT_TYPE", std::int64_t{accountType});
  return r;
}

Record& CompanyBuilder::AddCustomer(std::string_view code, std::string_view name) {
  Record& r = Append("SALES_LEDGER");
  r.SetValue("ACCOUNT_REF", std::string(code)).SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddSupplier(std::string_view code, std::string_view name) {
  Record& r = Append("PURCHASE_LEDGER");
  r.SetValue("ACCOUNT_REF", std::string(code)).SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddBank(std::string_view code, std::string_view name, std::uint16_t bankType) {
  Record& r = Append("BANK");
  r.SetValue("ACCOUNT_REF", std::string(code)).SetValue("NAME", std::string(name));
  // Written by offset, as the bank type is one of the coded fields that no column shows.
  r.PutU16(kBankType, bankType);
  return r;
}

void CompanyBuilder::SuppressBank(Record& bank) { bank.PutU16(kBankSuppressed, 1); }

Record* CompanyBuilder::FindAccount(std::uint16_t fileId, std::string_view code) { return FindByText(fileId, 9, code); }

Record* CompanyBuilder::FindStock(std::string_view code) { return FindByText(kStockFile, kStockCodeWidth, code); }

// Finds a record through a per-file index from its leading text to its record number. The index is
// filled lazily, so appending costs nothing here, and a hit is compared with the record itself
// because callers may change a code through the reference they hold. A lookup that fails rebuilds
// the index once before nullptr is returned, which makes a miss cost a pass over the whole file.
Record* CompanyBuilder::FindByText(std::uint16_t fileId, std::size_t width, std::string_view text) {
  auto it = files_.find(fileId);
  if (it == files_.end()) return nullptr;
  std::deque<Record>& records = it->second.records;
  TextIndex& index = textIndexes_[fileId];
  auto lookup = [&]() -> Record* {
    // Only records appended since the last lookup are read. emplace keeps an existing entry, so
    // the first record with a code wins.
    for (; index.indexed < records.size(); ++index.indexed) {
      index.numbers.emplace(records[index.indexed].Text(0, width), static_cast<std::uint32_t>(index.indexed + 1));
    }
    auto hit = index.numbers.find(std::string(text));
    if (hit == index.numbers.end()) return nullptr;
    Record& record = records[hit->second - 1];
    // A stale entry, whose record has since been given another code, counts as a miss and leads to
    // the rebuild below.
    return record.Text(0, width) == text ? &record : nullptr;
  };
  if (Record* found = lookup()) return found;
  // A record's code may have been changed since it was indexed: index the file afresh.
  index = TextIndex{};
  return lookup();
}

// The last member switches on the account chains and the balance updates. With false, PostTo still
// checks that the accounts exist but leaves their records untouched.
const CompanyBuilder::AuditFiles CompanyBuilder::kLiveAudit = {
    kHeaderFile, kSplitFile, kUsageFile, "AUDIT_HEADER", "AUDIT_SPLIT", "AUDIT_USAGE", true};
const CompanyBuilder::AuditFiles CompanyBuilder::kHistoryAudit = {
    kHistoryHeaderFile, kHistorySplitFile, kHistoryUsageFile, "AUDIT_HISTORY_HEADER", "AUDIT_HISTORY_SPLIT",
    "AUDIT_HISTORY_USAGE", false};

PostedTransaction CompanyBuilder::Post(const Posting& posting) { return PostTo(posting, kLiveAudit); }
PostedTransaction CompanyBuilder::PostHistory(const Posting& posting) { return PostTo(posting, kHistoryAudit); }

Record& CompanyBuilder::AddBankStatementLine(std::string_view bank, std::uint32_t split, bool grouped) {
  // The split is looked up before the line is appended, so a split number that does not exist
  // throws without leaving a half-filled statement line behind.
  const std::uint32_t tranNumber = split == 0 ? 0xFFFFFFFFu : At("AUDIT_SPLIT", split).U32(kSplitTranNumber);
  Record& line = Append("BANK_STATEMENT_LINE");
  line.SetValue("ACCOUNT_REF", std::string(bank));
  line.PutU32(kStatementLineSplit, tranNumber).PutU16(kStatementLineGrouped, grouped ? 1 : 0);
  return line;
}

void CompanyBuilder::Allocate(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount, CalendarDate date,
                              std::optional<double> foreignAmount) {
  AllocateIn(paymentSplit, invoiceSplit, amount, date, foreignAmount, kLiveAudit);
}

void CompanyBuilder::AllocateHistory(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount,
                                     CalendarDate date) {
  AllocateIn(paymentSplit, invoiceSplit, amount, date, std::nullopt, kHistoryAudit);
}

// Accounts, tax codes and the posting date are checked before the first Append, so a failure there
// adds no record. The type must be one of the 25 enum values, since it indexes the name table
// directly.
PostedTransaction CompanyBuilder::PostTo(const Posting& posting, const AuditFiles& files) {
  auto Header = [&](std::uint32_t n) -> Record& { return AtFile(files.header, n); };
  auto Split = [&](std::uint32_t n) -> Record& { return AtFile(files.split, n); };
  const std::string typeName = kTranTypeNames[static_cast<int>(posting.type) - 1];
  if (posting.splits.empty()) throw WriterError("a " + typeName + " transaction needs at least one split");
  Record* ledger = nullptr;
  std::uint16_t ledgerFile = 0;
  if (IsSalesType(posting.type) || IsPurchaseType(posting.type)) {
    ledgerFile = IsSalesType(posting.type) ? kSalesFile : kPurchaseFile;
    ledger = FindAccount(ledgerFile, posting.account);
    if (ledger == nullptr) {
      throw WriterError(typeName + " transaction for " + (IsSalesType(posting.type) ? "customer " : "supplier ") +
                        posting.account + ", which does not exist");
    }
  }
  // A nominal account is accepted as well as a bank record. The bank line of the journal looks for
  // the code among the nominal accounts, so a bank without a nominal account of the same code gets
  // no balance update.
  if (!posting.bank.empty() && FindAccount(kBankFile, posting.bank) == nullptr && FindAccount(kNominalFile, posting.bank) == nullptr) {
    throw WriterError(typeName + " transaction on bank " + posting.bank + ", which is no bank or nominal account");
  }
  // Holds one pointer per split in the same order, so nominals[i] belongs to splits[i] below. The
  // pointers survive the appends that follow, as those go to the end of deques.
  std::vector<Record*> nominals;
  for (const SplitPosting& split : posting.splits) {
    Record* nominal = FindAccount(kNominalFile, split.nominal);
    if (nominal == nullptr) throw WriterError("split on nominal account " + split.nominal + ", which does not exist");
    // A stored tax code bypasses the range check on purpose: it goes into the record exactly as
    // given, even as 150.
    if (!split.storedTaxCode && (split.taxCode < -1 || split.taxCode > 99)) throw WriterError("tax code " + std::to_string(split.taxCode) + " is not T0-T99");
    nominals.push_back(nominal);
  }

  const std::uint16_t day = DayNumber(posting.date);
  Record& header = Append(files.headerTable);
  const std::uint32_t h = header.number();
  header.PutU8(kHeaderType, static_cast<std::uint8_t>(posting.type));
  header.PutText(kHeaderAccount, 9, posting.account);
  header.PutText(kHeaderBank, 9, posting.bank);
  // The history files share the live layouts; their fields are named by the live tables.
  const CatalogTable& headerLayout = TableByName("AUDIT_HEADER");
  const CatalogTable& splitLayout = TableByName("AUDIT_SPLIT");
  header.SetValue(headerLayout, "INV_REF", posting.reference).SetValue(headerLayout, "DETAILS", posting.details);
  header.SetValue(headerLayout, "USER_NAME", posting.user);
  header.PutU16(kHeaderDate, day).PutU16(kHeaderDateEntered, day);
  if (posting.dueDate) header.PutU16(kHeaderDueDate, DayNumber(*posting.dueDate));
  header.PutU16(kHeaderDisputed, posting.disputed ? 1 : 0);
  if (posting.bankReconciled) header.PutU8(kHeaderBankFlag, 'R');
  // Comes after the reconciled flag so that an explicit flag byte, even 0, overrides the 'R'.
  if (posting.bankFlag) header.PutU8(kHeaderBankFlag, static_cast<std::uint8_t>(*posting.bankFlag));
  if (posting.deleted) header.PutU16(kHeaderDeleted, 1);
  if (posting.suppressed) header.PutU16(kHeaderSuppressed, 1);
  header.PutU32(kHeaderItemCount, static_cast<std::uint32_t>(posting.splits.size()));

  if (ledger != nullptr && files.live) {
    // The file id is part of the key because customer 1 and supplier 1 have the same record
    // number.
    auto key = std::make_pair(ledgerFile, ledger->number());
    if (auto it = lastHeaderOfAccount_.find(key); it != lastHeaderOfAccount_.end()) {
      Header(it->second).PutU32(kHeaderNextOfAccount, h);
    } else {
      ledger->PutU32(kLedgerFirstHeader, h);
    }
    lastHeaderOfAccount_[key] = h;
  }
  // This chain runs through all posted headers of one file, whatever their account. Record numbers
  // start at 1, so the 0 that the map yields for a new key means there is no earlier header.
  if (std::uint32_t last = lastPostedHeader_[files.header]; last != 0) Header(last).PutU32(kHeaderNext, h);
  lastPostedHeader_[files.header] = h;

  PostedTransaction posted{h, 0, static_cast<std::uint32_t>(posting.splits.size())};
  double net = 0, tax = 0, foreignNet = 0, foreignTax = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < posting.splits.size(); ++i) {
    const SplitPosting& s = posting.splits[i];
    Record& split = Append(files.splitTable);
    const std::uint32_t n = split.number();
    if (posted.firstSplit == 0) posted.firstSplit = n;
    split.PutU8(kSplitType, static_cast<std::uint8_t>(posting.type));
    split.SetValue(splitLayout, "NOMINAL_CODE", s.nominal);
    split.SetValue(splitLayout, "DETAILS", s.details.empty() ? posting.details : s.details);
    split.SetValue(splitLayout, "USER_NAME", posting.user);
    split.PutU16(kSplitDate, day).PutU16(kSplitDateEntered, day);
    split.PutU16(kSplitDept, static_cast<std::uint16_t>(s.department));
    // Without a stored code, -1 becomes 0xFFFFFFFF, the mark for no tax code, because 0 is the
    // valid code T0.
    split.PutU32(kSplitTaxCode, s.storedTaxCode ? *s.storedTaxCode
                                : s.taxCode < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(s.taxCode));
    if (posting.deleted) split.PutU16(kSplitDeleted, 1);
    const double fNet = s.foreignNet.value_or(s.net), fTax = s.foreignTax.value_or(s.tax);
    split.PutDouble(kSplitNet, s.net).PutDouble(kSplitTax, s.tax);
    split.PutDouble(kSplitForeignNet, fNet).PutDouble(kSplitForeignTax, fTax);
    split.PutU32(kSplitHeader, h).PutU32(kSplitTranNumber, n);
    if (posting.vatReconciled) split.PutU8(kSplitVatReconciled, 1);
    split.PutU16(kSplitDisputed, s.disputed ? 1 : 0).PutI16(kSplitDisputeCode, static_cast<std::int16_t>(s.disputeCode));
    split.SetValue(splitLayout, "EXTRA_REF", s.extraRef);
    if (previous != 0) Split(previous).PutU32(kSplitNext, n);
    previous = n;

    net += s.net;
    tax += s.tax;
    foreignNet += fNet;
    foreignTax += fTax;
    // History postings stop here for each split. The sums above must come first, since the history
    // header needs its totals too.
    if (!files.live) continue;
    Record& nominal = *nominals[i];
    if (auto it = lastSplitOfNominal_.find(nominal.number()); it != lastSplitOfNominal_.end()) {
      Split(it->second).PutU32(kSplitNextOfNominal, n);
    } else {
      nominal.PutU32(kNominalFirstSplit, n);
    }
    lastSplitOfNominal_[nominal.number()] = n;

    // Nominal balances follow the journal lines of the split.
    const auto lines = JournalLinesOf(posting.type);
    for (std::size_t line = 0; line < lines.size(); ++line) {
      std::string code;
      switch (lines[line].account) {
        case LineAccount::Own: code = s.nominal; break;
        case LineAccount::Bank: code = posting.bank; break;
        case LineAccount::Debtors: code = controlAccounts_[0]; break;
        case LineAccount::Creditors: code = controlAccounts_[1]; break;
        case LineAccount::SalesTax: code = controlAccounts_[2]; break;
        case LineAccount::PurchaseTax: code = controlAccounts_[3]; break;
      }
      Record* target = code.empty() ? nullptr : FindAccount(kNominalFile, code);
      // A control account that was not set, or that names no nominal account yet, is passed over
      // silently, and setting it later does not make up for the missed amount.
      if (target == nullptr) continue;
      double amount = lines[line].amount == LineAmount::Gross ? s.net + s.tax
                      : lines[line].amount == LineAmount::Net   ? (lines.size() == 3 ? s.net : s.net + s.tax)
                                                                : s.tax;
      int sign = SignClass(posting.type);
      if (line != 0) sign = -sign;
      if (sign < 0) amount = -amount;
      target->PutDouble(kNominalBalance, Round2(target->Double(kNominalBalance) + amount));
    }
  }
  // These fields wait for the end of the loop, when the first split's number and the sums are
  // known.
  header.PutU32(kHeaderFirstSplit, posted.firstSplit);
  header.PutDouble(kHeaderNet, Round2(net)).PutDouble(kHeaderTax, Round2(tax));
  header.PutDouble(kHeaderForeignNet, Round2(foreignNet)).PutDouble(kHeaderForeignTax, Round2(foreignTax));
  if (ledger != nullptr && files.live) {
    ledger->PutDouble(kLedgerBalance, Round2(ledger->Double(kLedgerBalance) + LedgerEffect(posting.type, net + tax)));
  }
  return posted;
}

void CompanyBuilder::AllocateIn(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount,
                                CalendarDate date, std::optional<double> foreignAmount, const AuditFiles& files) {
  const double foreign = foreignAmount.value_or(amount);
  auto Header = [&](std::uint32_t n) -> Record& { return AtFile(files.header, n); };
  auto Split = [&](std::uint32_t n) -> Record& { return AtFile(files.split, n); };
  // Both numbers are checked before anything is written, because the usage on one split also reads
  // the other. An absent split file counts 0 records, so any number is refused.
  if (paymentSplit == 0 || paymentSplit > RecordCount(files.split) || invoiceSplit == 0 ||
      invoiceSplit > RecordCount(files.split)) {
    throw WriterError("an allocation names a split that does not exist");
  }
  const std::uint16_t day = DayNumber(date);
  // Writes one half of the allocation: a usage that hangs on onSplit but carries the type,
  // reference, details and user of the other side. It then raises the amounts paid on onSplit and
  // on its header.
  auto addUsage = [&](std::uint32_t onSplit, std::uint32_t otherSplit) {
    Record& other = Split(otherSplit);
    Record& otherHeader = Header(other.U32(kSplitHeader));
    Record& usage = Append(files.usageTable);
    usage.PutU8(kUsageType, other.U8(kSplitType));
    usage.PutText(kUsageReference, 31, otherHeader.Text(kHeaderInvRef, 31));
    usage.PutText(kUsageDetails, 61, otherHeader.Text(kHeaderDetails, 61));
    usage.PutText(kUsageUser, 33, otherHeader.Text(kHeaderUser, 33));
    usage.PutU16(kUsageDate, day).PutDouble(kUsageAmount, amount).PutDouble(kUsageForeignAmount, foreign);
    usage.PutU32(kUsageCrossRef, otherSplit).PutU32(kUsageSplit, onSplit);
    // Live and history splits both number from 1, so the split file has to be part of the key.
    const auto key = std::make_pair(files.split, onSplit);
    if (auto it = lastUsageOfSplit_.find(key); it != lastUsageOfSplit_.end()) {
      AtFile(files.usage, it->second).PutU32(kUsageNext, usage.number());
    } else {
      Split(onSplit).PutU32(kSplitFirstUsage, usage.number());
    }
    lastUsageOfSplit_[key] = usage.number();

    Record& split = Split(onSplit);
    const double paid = Round2(split.Double(kSplitPaid) + amount);
    split.PutDouble(kSplitPaid, paid).PutDouble(kSplitForeignPaid, Round2(split.Double(kSplitForeignPaid) + foreign));
    // The half-penny margin absorbs binary error in the sum. For a split of 100 plus 20, a paid
    // amount of 120 sets the flag, while 119.99 stays below 119.995 and does not.
    if (paid >= split.Double(kSplitNet) + split.Double(kSplitTax) - 0.005) split.PutU8(kSplitPaidFlag, 1);
    Record& header = Header(split.U32(kSplitHeader));
    const double headerPaid = Round2(header.Double(kHeaderPaid) + amount);
    header.PutDouble(kHeaderPaid, headerPaid)
        .PutDouble(kHeaderForeignPaid, Round2(header.Double(kHeaderForeignPaid) + foreign));
    if (headerPaid >= header.Double(kHeaderNet) + header.Double(kHeaderTax) - 0.005) header.PutU8(kHeaderPaidFlag, 1);
  };
  // The two calls swap the roles. With invoice split 1, payment split 2 and no usages yet, usage 1
  // hangs on split 1 and refers to 2, and usage 2 hangs on split 2 and refers to 1.
  addUsage(invoiceSplit, paymentSplit);
  addUsage(paymentSplit, invoiceSplit);
}

}  // namespace corvant
