// Builds a company directory as the accounting application leaves it, for tests, the demo
// company and benchmarks. Records are kept in memory, filled by table and column name through
// the catalog (Record::SetValue) or by the named helpers below for the links and coded fields
// that no column shows, and written at the end: every file of the registry with its record
// length, the maintained indexes sorted with their end entries, the memo files, chart
// layout files, report work files and the user file.
//
// Anything not set is what the application leaves: zero bytes, empty texts, no date. Bad
// input throws WriterError; the builder may then hold a partly made record and is meant to
// be discarded (nothing reaches the disk before Write).
//
//   CompanyBuilder company;
//   company.Company().SetValue("NAME", std::string("Acme Ltd"));
//   company.AddNominal("4000", "Sales");
//   company.AddCustomer("A001", "Alpha Stores");
//   company.Post(MakeTransaction(TranType::SI, {2024, 1, 5}, "A001", "INV1", "Goods",
//                                {MakeSplit("4000", 100, 20, 1)}));
//   company.Write("/tmp/acme");
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/catalog.h"
#include "company_writer/calendar_date.h"
#include "company_writer/record.h"

namespace corvant {

// The fifteen control accounts, numbered as the driver's slots.
enum class ControlAccount : std::uint8_t {
  Debtors = 0, Creditors = 1, SalesTax = 2, PurchaseTax = 3, SalesDiscount = 4,
  PurchaseDiscount = 5, DefaultBank = 6, DefaultSales = 7, RetainedEarnings = 8,
  CreditCharges = 9, BadDebts = 10, Accruals = 11, Prepayments = 12, Mispostings = 13,
  Suspense = 14,
};
inline constexpr int kControlAccountCount = 15;

// Audit trail transaction types, as stored in the type byte.
enum class TranType : std::uint8_t {
  SI = 1, SC, SR, SA, SD, PI, PC, PP, PA, PD, BP, BR, CP, CR, JD, JC, VP, VR,
  CC, CD, CAI, CAO, CO, SP, PR,
};
// "SI" ... "PR"; nullopt for another text.
std::optional<TranType> ParseTranType(std::string_view text);
bool IsSalesType(TranType type);     // SI SC SR SA SD SP
bool IsPurchaseType(TranType type);  // PI PC PP PA PD PR

// Stock transaction types.
enum class StockTranType : std::uint8_t { AI = 1, AO, GI, GO, MI, MO, GR, DI, DO, WO };
std::optional<StockTranType> ParseStockTranType(std::string_view text);

// One entry of the control record's table of 100 tax codes.
struct TaxCodeEntry {
  double rate = 0;                 // percent
  std::uint8_t vatInclude = 1;     // 1: counted in the VAT return
  std::uint8_t euroSales = 0;      // 1 or 2 when set
  std::uint8_t euroPurchase = 0;   // 1 or 2 when set
  std::int8_t relatedCode = 0;
  std::string description;         // up to 60 characters
  std::uint32_t reverseCharge = 0; // non-zero: reverse charge
  std::uint32_t flag77 = 0;        // the second flag word of the entry
};

// One split of a transaction to post.
struct SplitPosting {
  std::string nominal;             // nominal account code
  std::string details;
  double net = 0;
  double tax = 0;
  int taxCode = -1;                // 0-99; -1: none
  // A tax code number written as it stands in place of taxCode, as a damaged record may hold
  // one (0xFFFFFFFF, 150).
  std::optional<std::uint32_t> storedTaxCode;
  int department = 0;
  std::optional<double> foreignNet;  // default: the home amounts
  std::optional<double> foreignTax;
  bool disputed = false;
  int disputeCode = 0;
  std::string extraRef;
};

// A transaction to post: its header fields and its splits.
struct Posting {
  TranType type = TranType::JD;
  std::string account;             // customer or supplier for the ledger types
  std::string bank;                // bank account code of receipts, payments and bank entries
  CalendarDate date;
  std::optional<CalendarDate> dueDate;
  std::string reference;           // INV_REF
  std::string details;
  std::string user = "MANAGER";
  bool disputed = false;
  bool bankReconciled = false;     // the header's stored bank flag "R"
  std::optional<char> bankFlag;    // the stored bank flag byte as it stands ('R', 'C', 'N', 0)
  bool deleted = false;            // the header's and its splits' deleted flags
  bool suppressed = false;         // the header's suppression word (kept out of the VAT return and the bank)
  bool vatReconciled = false;      // every split's VAT reconciled byte
  std::vector<SplitPosting> splits;  // at least one
};

struct PostedTransaction {
  std::uint32_t header = 0;        // record number in HEADER.DTA
  std::uint32_t firstSplit = 0;    // record number in SPLITS.DTA
  std::uint32_t splitCount = 0;
};

// Shorthands that fill the common fields (designated initializers that leave members out
// trip -Wmissing-field-initializers).
SplitPosting MakeSplit(std::string nominal, double net, double tax = 0, int taxCode = -1, std::string details = {});
Posting MakeTransaction(TranType type, CalendarDate date, std::string account, std::string reference,
                        std::string details, std::vector<SplitPosting> splits);
TaxCodeEntry MakeTaxCode(double rate, std::string description);

enum class DocumentKind : std::uint8_t { Invoice, SalesOrder, PurchaseOrder };
std::optional<DocumentKind> ParseDocumentKind(std::string_view tableName);

// Item line kinds: 0 a product line, 1 a text (service) line, 2 a product line with a text.
inline constexpr std::int8_t kItemProduct = 0;
inline constexpr std::int8_t kItemService = 1;
inline constexpr std::int8_t kItemProductWithText = 2;

// Enciphers a user's password into the stored text form.
using PasswordCipher = std::function<std::string(std::string_view password)>;

struct WriteOptions {
  bool force = false;              // replace a non-empty target directory
};

class CompanyBuilder {
 public:
  CompanyBuilder();

  // --- Records by table --------------------------------------------------------------------
  Record& Company();                                   // SETUP.DTA record 1
  Record& Control();                                   // ACCOUNT.DTA record 1
  // A new zero record at the end of the table's data file (item files start after their
  // control record 1). WriterError for an unknown table or a report table.
  Record& Append(std::string_view table);
  // A new record of a file by id, for files no table reads (ACCSTAT.DTA, COURWWW.DTA, ...).
  Record& AppendToFile(std::uint16_t fileId);
  Record& At(std::string_view table, std::uint32_t recordNumber);
  Record& AtFile(std::uint16_t fileId, std::uint32_t recordNumber);
  std::uint32_t RecordCount(std::uint16_t fileId) const;
  // SetValue of record n of a table.
  void SetValue(std::string_view table, std::uint32_t recordNumber, std::string_view column,
                const FieldValue& value);
  // Records 1 ... n of a file exist afterwards (new ones zero).
  void EnsureRecords(std::uint16_t fileId, std::uint32_t count);
  // Leaves a file of the registry out of the directory (to test a missing file).
  void OmitFile(std::uint16_t fileId);

  // --- Company settings that no column sets --------------------------------------------------
  // The data version in the first two bytes of the company record; a new builder has the
  // version the driver accepts (17, 1).
  void SetDataVersion(std::uint8_t major, std::uint8_t minor);
  void SetFinancialYear(int year, int startMonth);     // startMonth 1-12
  void SetManagerPassword(std::string_view password);  // enciphered with the cipher
  void SetAccessRights(bool namedUsers);               // the access-rights switch
  void SetLayoutFlag(bool showCompanyOnLayouts);
  void SetEndOfReport(bool on);
  void SetControlAccount(ControlAccount slot, std::string_view nominalCode);
  void SetTaxCode(int code, const TaxCodeEntry& entry);
  // Overrides the counts of headers and splits in use (default: all records of the files).
  void SetHeadersInUse(std::uint32_t count) { headersInUse_ = count; }
  void SetSplitsInUse(std::uint32_t count) { splitsInUse_ = count; }
  void SetPasswordCipher(PasswordCipher cipher) { cipher_ = std::move(cipher); }

  // --- Ledgers -------------------------------------------------------------------------------
  Record& AddNominal(std::string_view code, std::string_view name, std::uint8_t accountType = 0);
  Record& AddCustomer(std::string_view code, std::string_view name);
  Record& AddSupplier(std::string_view code, std::string_view name);
  Record& AddBank(std::string_view code, std::string_view name, std::uint16_t bankType = 0);
  // Sets a bank account's suppression word: its transactions cannot be reconciled.
  void SuppressBank(Record& bank);
  // The account record with that code in SALES.DTA (8), PURCHASE.DTA (9), NOMINAL.DTA (10) or
  // BANK.DTA (11); nullptr when there is none.
  Record* FindAccount(std::uint16_t fileId, std::string_view code);
  // The stock item with that code; nullptr when there is none.
  Record* FindStock(std::string_view code);

  // --- Audit trail ---------------------------------------------------------------------------
  // Writes the header and its splits with every chain: ledger account -> first header and
  // header -> next header of the account, header -> next header, header -> first split,
  // split -> next split, split -> header, nominal account -> first split and split -> next
  // split of the nominal account. Updates the ledger and nominal balances.
  PostedTransaction Post(const Posting& posting);
  // Allocates a payment (or credit) split to an invoice split: a usage on each split naming
  // the other, the amounts paid of both splits and their headers, the paid flags.
  // `foreignAmount` defaults to the amount.
  void Allocate(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount, CalendarDate date,
                std::optional<double> foreignAmount = {});
  // The same in the audit history files (HEADERHI.DTH, SPLITSHI.DTH, USAGEHI.DTH) that
  // clearing the audit trail fills: the chains within the history files (header -> next
  // header, header -> first split, split -> next split, split -> header, split -> first usage,
  // usage -> next usage); no ledger or nominal account links to them or changes its balance.
  PostedTransaction PostHistory(const Posting& posting);
  void AllocateHistory(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount, CalendarDate date);
  // A line of a bank statement (BANK_STATEMENT_LINE) naming a split by its transaction number
  // (split 0: none, stored as 0xFFFFFFFF); `grouped` marks a line that stands for the group of
  // transactions its split's header leads.
  Record& AddBankStatementLine(std::string_view bank, std::uint32_t split, bool grouped);

  // --- Lists ---------------------------------------------------------------------------------
  Record& AddDepartment(int number, std::string_view name);        // record number + 1
  Record& AddStockCategory(int number, std::string_view name);     // record number (1-999)
  Record& AddCurrency(int number, std::string_view code, std::string_view name, std::string_view symbol,
                      double rate);                                // record number (1 = base)
  Record& AddCourier(int number, std::string_view name);           // COURWWW.DTA record number
  Record& AddAccountStatus(int number, std::string_view text);     // ACCSTAT.DTA record number + 1
  Record& AddDisputeReason(int code, std::string_view details);    // record number
  Record& AddFixedAssetCategory(int number, std::string_view name);

  // --- Stock ---------------------------------------------------------------------------------
  Record& AddStock(std::string_view code, std::string_view description);
  void SetComponent(Record& assembly, int slot, std::string_view componentCode, double quantity);  // slot 0-49
  Record& AddStockTransaction(std::string_view stockCode, StockTranType type, CalendarDate date, double quantity,
                              double costPrice, std::string_view reference = {}, std::string_view details = {});

  // --- Documents -----------------------------------------------------------------------------
  Record& AddDocument(DocumentKind kind, std::uint32_t number);
  // An item line of the document, linked at the end of its item chain.
  Record& AddItem(DocumentKind kind, Record& document, std::int8_t itemKind = kItemProduct);
  // Stores the text in SRVTEXT.DTA (4-byte header, then the text) and points the item at it.
  void SetItemText(Record& item, std::string_view text);
  // Appends a text to a memo file (SRVTEXT.DTA, VATRTNMEMO.DTA, ...) and returns its offset,
  // for the LONGVARCHAR columns that store one. Each memo file starts with an empty memo at
  // offset 0, so a memo offset nobody set reads as no text.
  std::uint32_t AddMemoText(std::uint16_t memoFileId, std::string_view text);

  // --- Fixed assets, projects ------------------------------------------------------------------
  Record& AddFixedAsset(std::string_view reference);
  Record& AddProject(std::uint32_t id, std::string_view reference, std::string_view name);
  Record& AddCostCode(std::uint32_t id, std::string_view reference, std::string_view description);

  // --- Charts of accounts ----------------------------------------------------------------------
  // A chart record in CATEGORY.DTA with its nine category titles and an empty layout file
  // "<n>.COA"; returns the chart number n.
  std::uint32_t AddChart(std::string_view name, const std::array<std::string, 9>& titles);
  // Line 1-80 of category 1-9 of a chart's layout file.
  Record& ChartLine(std::uint32_t chart, int category, int line);
  void SetChartLine(std::uint32_t chart, int category, int line, std::string_view name, std::string_view low,
                    std::string_view high);
  void DeleteChart(std::uint32_t chart);
  // Writes no layout file for the chart (a chart without a layout is skipped by the driver).
  void OmitChartLayout(std::uint32_t chart);

  // --- Report work files -----------------------------------------------------------------------
  // A record of a report table's work file "<PREFIX>.<nnn>.VKX" (the file exists, perhaps
  // empty, once a record is appended or EnsureWorkFile was called).
  Record& AppendWorkRecord(std::string_view table, std::uint32_t fileNumber);
  void EnsureWorkFile(std::string_view table, std::uint32_t fileNumber);

  // --- Users -----------------------------------------------------------------------------------
  // A user of ACCESS.DTA with every right granted and the password enciphered.
  Record& AddUser(std::string_view name, std::string_view password);
  // Grants or withdraws the right guarding a table (by table number); false when the table is
  // not guarded by a right.
  bool SetUserRight(Record& user, std::uint16_t tableNumber, bool allowed);
  // Grants or withdraws every right of the user's rights block at once.
  void SetAllUserRights(Record& user, bool allowed);

  // --- Writing ---------------------------------------------------------------------------------
  // Writes the company into dir through a temporary sibling directory.
  void Write(const std::filesystem::path& dir, const WriteOptions& options = {});
  // Writes the files into an existing (staging) directory, leaving out the given file ids
  // (written there by someone else).
  void WriteInto(const std::filesystem::path& dir, const std::set<std::uint16_t>& skip = {});

 private:
  struct FileContent {
    std::deque<Record> records;
  };
  struct WorkFile {
    const CatalogTable* table = nullptr;
    std::string fileName;
    std::deque<Record> records;
  };

  const CatalogTable& TableByName(std::string_view table) const;
  FileContent& File(std::uint16_t fileId);
  Record& NewRecord(std::uint16_t fileId, const CatalogTable* table);
  // The header, split and usage files of the live audit trail or of its history.
  struct AuditFiles {
    std::uint16_t header, split, usage;
    const char* headerTable;
    const char* splitTable;
    const char* usageTable;
    bool live;  // ledger and nominal chains and balances
  };
  static const AuditFiles kLiveAudit;
  static const AuditFiles kHistoryAudit;
  PostedTransaction PostTo(const Posting& posting, const AuditFiles& files);
  void AllocateIn(std::uint32_t paymentSplit, std::uint32_t invoiceSplit, double amount, CalendarDate date,
                  std::optional<double> foreignAmount, const AuditFiles& files);
  std::string Encipher(std::string_view password) const;
  Record* FindByText(std::uint16_t fileId, std::size_t width, std::string_view text);
  void Finalise();

  std::map<std::uint16_t, FileContent> files_;
  std::set<std::uint16_t> omitted_;
  std::map<std::string, WorkFile> workFiles_;
  std::map<std::uint16_t, std::vector<std::byte>> memos_;  // memo files by id (SRVTEXT.DTA, ...)
  std::map<std::uint32_t, std::vector<Record>> chartLayouts_;  // chart number -> 720 lines
  std::set<std::uint32_t> omittedLayouts_;
  std::array<std::string, kControlAccountCount> controlAccounts_;
  std::optional<std::uint32_t> headersInUse_;
  std::optional<std::uint32_t> splitsInUse_;
  PasswordCipher cipher_;

  // Chain ends, so that each append links in constant time.
  std::map<std::pair<std::uint16_t, std::uint32_t>, std::uint32_t> lastHeaderOfAccount_;
  std::map<std::uint32_t, std::uint32_t> lastSplitOfNominal_;
  std::map<std::pair<std::uint16_t, std::uint32_t>, std::uint32_t> lastUsageOfSplit_;  // (split file, split)
  std::map<std::uint32_t, std::uint32_t> lastTranOfStock_;
  std::map<std::pair<std::uint16_t, std::uint32_t>, std::uint32_t> lastItemOfDocument_;
  std::map<std::uint16_t, std::uint32_t> lastPostedHeader_;  // by header file
  // Record numbers by the text at offset 0, per file, kept up to date as records are added.
  struct TextIndex {
    std::unordered_map<std::string, std::uint32_t> numbers;
    std::size_t indexed = 0;
  };
  std::map<std::uint16_t, TextIndex> textIndexes_;
};

}  // namespace corvant
