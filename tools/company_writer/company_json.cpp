#include "company_writer/company_json.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "catalog/file_registry.h"
#include "company_writer/password_cipher.h"
#include "company_writer/record_layout.h"
#include "company_writer/writer_error.h"
#include "conversion/codepage.h"

namespace corvant {
namespace {

// Objects keep their members in the order written: sections and columns are applied in it.
using Json = nlohmann::ordered_json;
using JsonType = Json::value_t;

const char* KindName(JsonType type) {
  switch (type) {
    case JsonType::null: return "null";
    case JsonType::boolean: return "true or false";
    case JsonType::number_integer:
    case JsonType::number_unsigned: return "a whole number";
    case JsonType::number_float: return "a number";
    case JsonType::string: return "a text";
    case JsonType::array: return "an array";
    case JsonType::object: return "an object";
    default: return "a value of another kind";
  }
}

std::string CodePointName(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// A JSON value with the path that leads to it, for messages, and the code page the
// company's texts are stored in.
struct Node {
  const Json& value;
  std::string path;
  const CodePage* codePage;

  [[noreturn]] void Fail(const std::string& what) const {
    throw WriterError((path.empty() ? std::string("the document") : path) + ": " + what);
  }
  const Json* Optional(const std::string& key) const {
    if (!value.is_object()) return nullptr;
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
  }
  Node Member(const std::string& key) const {
    const Json* v = Optional(key);
    if (v == nullptr) Fail("the member \"" + key + "\" is missing");
    return At(*v, key);
  }
  Node At(const Json& v, const std::string& key) const { return {v, path.empty() ? key : path + "." + key, codePage}; }
  // The members of an object, each with its path.
  template <typename F>
  void ForEachMember(F&& f) const {
    Expect(JsonType::object);
    for (const auto& [key, v] : value.items()) f(key, At(v, key));
  }

  void Expect(JsonType type) const {
    const bool ok = value.type() == type || (type == JsonType::number_float && value.is_number()) ||
                    (type == JsonType::number_integer && value.is_number_integer());
    if (!ok) Fail(std::string("expected ") + KindName(type) + ", found " + KindName(value.type()));
  }
  std::vector<Node> Items() const {
    Expect(JsonType::array);
    std::vector<Node> out;
    for (std::size_t i = 0; i < value.size(); ++i) out.push_back({value[i], path + "[" + std::to_string(i) + "]", codePage});
    return out;
  }
  // The text as written (UTF-8), for names the driver compares with what a client sends.
  std::string RawText() const {
    Expect(JsonType::string);
    return value.get<std::string>();
  }
  // The text in the company's code page; a character it cannot hold is refused.
  std::string Text() const {
    const std::string text = RawText();
    if (const auto bad = FirstUnmappable(text, *codePage)) {
      Fail("the text \"" + text + "\" holds " + CodePointName(*bad) + ", which code page " +
           std::to_string(codePage->number()) + " cannot store");
    }
    return Utf8ToStored(text, *codePage);
  }
  std::int64_t Integer() const {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    Expect(JsonType::number_integer);
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
      Fail("the number " + value.dump() + " is too large");
    }
    return value.get<std::int64_t>();
  }
  double Real() const { Expect(JsonType::number_float); return value.get<double>(); }
  bool Bool() const { Expect(JsonType::boolean); return value.get<bool>(); }
  CalendarDate Date() const {
    const std::string text = RawText();
    auto d = ParseCalendarDate(text);
    if (!d) Fail("\"" + text + "\" is not a date YYYY-MM-DD");
    return *d;
  }
};

// Tells columns from helper members by spelling alone: capitals, digits and underscores.
// ACCOUNT_REF passes, while "order_status" fails at its first letter. Whether the column exists is
// not decided here.
bool IsColumnName(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

FieldValue ToFieldValue(const Node& node) {
  switch (node.value.type()) {
    case JsonType::number_integer:
    case JsonType::number_unsigned:
    case JsonType::boolean: return node.Integer();
    case JsonType::number_float: return node.Real();
    case JsonType::string: return node.Text();
    default: node.Fail(std::string("a column takes a number, a text or true/false, not ") + KindName(node.value.type()));
  }
}

// Sets every upper-case member as a column; the lower-case ones must be among `helpers`.
// A text given for a memo column (VAT_RETURN_RECEIPT's NARRATIVE and EXTRAINFO) is stored in
// the table's memo file and the column takes its offset.
void SetColumns(Record& record, const Node& node, const std::set<std::string>& helpers,
                CompanyBuilder* memoOwner = nullptr) {
  node.ForEachMember([&](const std::string& key, const Node& member) {
    if (IsColumnName(key)) {
      try {
        const CatalogColumn* column = record.table() ? FindColumn(*record.table(), key) : nullptr;
        if (memoOwner != nullptr && column != nullptr && column->sqlType == kSqlLongVarChar &&
            member.value.is_string() && record.table()->tableNumber == 167) {
          record.SetValue(key, std::int64_t{memoOwner->AddMemoText(200, member.Text())});
          return;
        }
        record.SetValue(key, ToFieldValue(member));
      } catch (const WriterError& e) {
        const std::string what = e.what();
        if (what.rfind(member.path, 0) == 0) throw;
        member.Fail(what);
      }
    } else if (key == "stored") {
      member.ForEachMember([&](const std::string& column, const Node& field) {
        try {
          record.SetStoredValue(column, ToFieldValue(field));
        } catch (const WriterError& e) {
          field.Fail(e.what());
        }
      });
    } else if (key == "null") {
      for (const Node& column : member.Items()) {
        try {
          record.SetNullValue(column.RawText());
        } catch (const WriterError& e) {
          column.Fail(e.what());
        }
      }
    } else if (!helpers.contains(key)) {
      member.Fail("unknown member (column names are upper case)");
    }
  });
}

// Runs f and makes sure that a WriterError leaving it names a place in the document. Calls nest,
// for example item inside document, and the innermost one that adds a path wins. Exceptions of
// other types pass through untouched.
template <typename F>
void Guarded(const Node& node, F&& f) {
  try {
    f();
  } catch (const WriterError& e) {
    const std::string what = e.what();
    // A message that starts with this node's path came from the node or something below it and is
    // already more exact. With node "users[0]", the text "users[0].name: ..." is rethrown as it
    // is, while a bare builder message gains the prefix "users[0]: ".
    if (what.rfind(node.path, 0) == 0) throw;
    node.Fail(what);
  }
}

std::string TextOr(const Node& node, const char* key, std::string fallback = {}) {
  const Json* v = node.Optional(key);
  return v ? node.At(*v, key).Text() : fallback;
}
std::int64_t IntegerOr(const Node& node, const char* key, std::int64_t fallback) {
  const Json* v = node.Optional(key);
  return v ? node.At(*v, key).Integer() : fallback;
}
double RealOr(const Node& node, const char* key, double fallback) {
  const Json* v = node.Optional(key);
  return v ? node.At(*v, key).Real() : fallback;
}
bool BoolOr(const Node& node, const char* key, bool fallback) {
  const Json* v = node.Optional(key);
  return v ? node.At(*v, key).Bool() : fallback;
}

void CheckKeys(const Node& node, const std::set<std::string>& allowed) {
  node.ForEachMember([&](const std::string& key, const Node& member) {
    if (!allowed.contains(key)) member.Fail("unknown member");
  });
}

// The position in this list is cast to ControlAccount, so the order must match that enum. The list
// must also fill the array: a missing entry would be a null pointer, which the string comparison
// in ControlAccounts cannot take.
const char* const kControlNames[kControlAccountCount] = {
    "NOM_DEBTORS", "NOM_CREDITORS", "NOM_TAX_SALES", "NOM_TAX_PURCHASE", "NOM_DISCOUNT_SALES",
    "NOM_DISCOUNT_PURCHASE", "NOM_DEFAULT_BANK", "NOM_DEFAULT_SALES", "NOM_RETAINED_EARNINGS",
    "NOM_CREDIT_CHARGES", "NOM_BAD_DEBTS", "NOM_ACCRUALS", "NOM_PREPAYMENTS", "NOM_MISPOSTINGS", "NOM_SUSPENSE"};

class JsonCompany {
 public:
  // Texts are stored in codePage, which the settings may change (the nodes point at it).
  JsonCompany(CompanyBuilder& company, CodePage& codePage) : c_(company), codePage_(codePage) {}

  void Build(const Node& doc) {
    static const std::set<std::string> kSections = {
        "company", "settings", "control_accounts", "tax_codes", "nominal", "customers", "suppliers", "banks",
        "departments", "stock_categories", "currencies", "couriers", "account_statuses", "dispute_reasons",
        "fixed_asset_categories", "transactions", "allocations", "stock", "stock_transactions", "invoices",
        "sales_orders", "purchase_orders", "fixed_assets", "projects", "cost_codes", "charts", "work_files",
        "users", "tables", "omit_files", "bank_statement_lines"};
    CheckKeys(doc, kSections);
    // Settings first: the cipher must be known before passwords are stored.
    if (auto* v = doc.Optional("settings")) Settings(doc.At(*v, "settings"));
    doc.ForEachMember([&](const std::string& key, const Node& section) {
      if (key == "company") SetColumns(c_.Company(), section, {});
      else if (key == "control_accounts") ControlAccounts(section);
      else if (key == "tax_codes") for (auto& n : section.Items()) TaxCode(n);
      else if (key == "nominal") Accounts(section, "NOMINAL_LEDGER");
      else if (key == "customers") Accounts(section, "SALES_LEDGER");
      else if (key == "suppliers") Accounts(section, "PURCHASE_LEDGER");
      else if (key == "banks") Accounts(section, "BANK");
      else if (key == "departments" || key == "stock_categories" || key == "couriers" || key == "account_statuses" ||
               key == "dispute_reasons" || key == "fixed_asset_categories" || key == "currencies") List(key, section);
      else if (key == "transactions") for (auto& n : section.Items()) Transaction(n);
      else if (key == "allocations") for (auto& n : section.Items()) Allocation(n);
      else if (key == "bank_statement_lines") for (auto& n : section.Items()) BankStatementLine(n);
      else if (key == "stock") for (auto& n : section.Items()) StockItem(n);
      else if (key == "stock_transactions") for (auto& n : section.Items()) StockTransaction(n);
      else if (key == "invoices") for (auto& n : section.Items()) Document(DocumentKind::Invoice, n);
      else if (key == "sales_orders") for (auto& n : section.Items()) Document(DocumentKind::SalesOrder, n);
      else if (key == "purchase_orders") for (auto& n : section.Items()) Document(DocumentKind::PurchaseOrder, n);
      else if (key == "fixed_assets") Rows(section, "FIXED_ASSET");
      else if (key == "projects") Rows(section, "PROJECT");
      else if (key == "cost_codes") Rows(section, "PROJECT_COST_CODE");
      else if (key == "charts") for (auto& n : section.Items()) Chart(n);
      else if (key == "work_files") for (auto& n : section.Items()) WorkFile(n);
      else if (key == "users") for (auto& n : section.Items()) User(n);
      else if (key == "tables") Tables(section);
      else if (key == "omit_files") for (auto& n : section.Items()) Omit(n);
    });
  }

 private:
  void Settings(const Node& n) {
    CheckKeys(n, {"financial_year", "start_month", "manager_password", "access_rights", "layout_flag", "end_of_report",
                  "headers_in_use", "splits_in_use", "cipher", "data_version", "code_page"});
    if (auto* v = n.Optional("code_page")) {
      const Node number = n.At(*v, "code_page");
      const std::optional<CodePage> page = CodePage::Find(static_cast<int>(number.Integer()));
      if (!page) number.Fail("the driver knows the code pages 1252, 28591 and 65001 (UTF-8)");
      codePage_ = *page;
    }
    if (auto* v = n.Optional("data_version")) {
      auto parts = n.At(*v, "data_version").Items();
      if (parts.size() != 2) n.At(*v, "data_version").Fail("expected [major, minor]");
      c_.SetDataVersion(static_cast<std::uint8_t>(parts[0].Integer()), static_cast<std::uint8_t>(parts[1].Integer()));
    }
    if (auto* v = n.Optional("cipher")) {
      Node cipher = n.At(*v, "cipher");
      CheckKeys(cipher, {"key", "iv"});
      Guarded(cipher, [&] { c_.SetPasswordCipher(MakeLogonCipher(cipher.Member("key").RawText(), cipher.Member("iv").RawText())); });
    }
    Guarded(n, [&] {
      if (n.Optional("financial_year") || n.Optional("start_month")) {
        c_.SetFinancialYear(static_cast<int>(IntegerOr(n, "financial_year", 2024)), static_cast<int>(IntegerOr(n, "start_month", 1)));
      }
      if (n.Optional("manager_password")) c_.SetManagerPassword(n.Member("manager_password").RawText());
      if (n.Optional("access_rights")) c_.SetAccessRights(BoolOr(n, "access_rights", false));
      if (n.Optional("layout_flag")) c_.SetLayoutFlag(BoolOr(n, "layout_flag", false));
      if (n.Optional("end_of_report")) c_.SetEndOfReport(BoolOr(n, "end_of_report", false));
      if (n.Optional("headers_in_use")) c_.SetHeadersInUse(static_cast<std::uint32_t>(IntegerOr(n, "headers_in_use", 0)));
      if (n.Optional("splits_in_use")) c_.SetSplitsInUse(static_cast<std::uint32_t>(IntegerOr(n, "splits_in_use", 0)));
    });
  }

  void ControlAccounts(const Node& n) {
    n.ForEachMember([&](const std::string& key, const Node& account) {
      int slot = -1;
      for (int i = 0; i < kControlAccountCount; ++i) {
        if (key == kControlNames[i]) slot = i;
      }
      if (slot < 0) account.Fail("not a control account (NOM_DEBTORS ... NOM_SUSPENSE)");
      c_.SetControlAccount(static_cast<ControlAccount>(slot), account.Text());
    });
  }

  void TaxCode(const Node& n) {
    CheckKeys(n, {"code", "rate", "description", "vat_include", "euro_sales", "euro_purchase", "related_code",
                  "reverse_charge", "flag77"});
    TaxCodeEntry e;
    e.rate = RealOr(n, "rate", 0);
    e.description = TextOr(n, "description");
    e.vatInclude = static_cast<std::uint8_t>(IntegerOr(n, "vat_include", 1));
    e.euroSales = static_cast<std::uint8_t>(IntegerOr(n, "euro_sales", 0));
    e.euroPurchase = static_cast<std::uint8_t>(IntegerOr(n, "euro_purchase", 0));
    e.relatedCode = static_cast<std::int8_t>(IntegerOr(n, "related_code", 0));
    e.reverseCharge = static_cast<std::uint32_t>(IntegerOr(n, "reverse_charge", 0));
    e.flag77 = static_cast<std::uint32_t>(IntegerOr(n, "flag77", 0));
    Guarded(n, [&] { c_.SetTaxCode(static_cast<int>(n.Member("code").Integer()), e); });
  }

  void Accounts(const Node& section, const char* table) {
    for (auto& n : section.Items()) {
      Guarded(n, [&] {
        const std::string code = n.Member("ACCOUNT_REF").Text();
        const std::uint16_t file = std::string(table) == "NOMINAL_LEDGER" ? layout::kNominalFile
                                   : std::string(table) == "SALES_LEDGER"  ? layout::kSalesFile
                                   : std::string(table) == "PURCHASE_LEDGER" ? layout::kPurchaseFile
                                                                             : layout::kBankFile;
        if (c_.FindAccount(file, code) != nullptr) n.Fail("the account " + code + " occurs twice");
        const bool bank = file == layout::kBankFile;
        Record& account = c_.Append(table);
        SetColumns(account, n, bank ? std::set<std::string>{"suppressed"} : std::set<std::string>{});
        if (bank && BoolOr(n, "suppressed", false)) c_.SuppressBank(account);
      });
    }
  }

  // For tables without helpers or a key check. Passing &c_ as the memo owner is what lets a row
  // give text for a memo column; Accounts does not pass it.
  void Rows(const Node& section, const char* table) {
    for (auto& n : section.Items()) Guarded(n, [&] { SetColumns(c_.Append(table), n, {}, &c_); });
  }

  // Handles seven numbered lists with one loop. Currencies have members of their own and return
  // early; the others are a number with a text, both required, and differ only in the builder
  // method called.
  void List(const std::string& key, const Node& section) {
    for (auto& n : section.Items()) {
      Guarded(n, [&] {
        if (key == "currencies") {
          CheckKeys(n, {"number", "code", "name", "symbol", "rate"});
          c_.AddCurrency(static_cast<int>(n.Member("number").Integer()), TextOr(n, "code"), TextOr(n, "name"),
                         TextOr(n, "symbol"), RealOr(n, "rate", 1.0));
          return;
        }
        // Dispute reasons name the pair "code" and "details" where the other lists say "number"
        // and "name". CheckKeys uses the same choice, so the wrong pair is refused.
        const bool reason = key == "dispute_reasons";
        CheckKeys(n, {reason ? "code" : "number", reason ? "details" : "name"});
        const int number = static_cast<int>(n.Member(reason ? "code" : "number").Integer());
        const std::string text = n.Member(reason ? "details" : "name").Text();
        if (key == "departments") c_.AddDepartment(number, text);
        else if (key == "stock_categories") c_.AddStockCategory(number, text);
        else if (key == "couriers") c_.AddCourier(number, text);
        else if (key == "account_statuses") c_.AddAccountStatus(number, text);
        else if (key == "dispute_reasons") c_.AddDisputeReason(number, text);
        else c_.AddFixedAssetCategory(number, text);
      });
    }
  }

  void Transaction(const Node& n) {
    CheckKeys(n, {"id", "type", "account", "bank", "date", "due_date", "reference", "details", "user", "disputed", "splits",
                  "history", "bank_reconciled", "vat_reconciled", "bank_flag", "deleted", "suppressed"});
    Posting posting;
    const std::string type = n.Member("type").RawText();
    auto parsed = ParseTranType(type);
    if (!parsed) n.Member("type").Fail("\"" + type + "\" is not a transaction type (SI, SC, SR, ... PR)");
    posting.type = *parsed;
    posting.account = TextOr(n, "account");
    posting.bank = TextOr(n, "bank");
    posting.date = n.Member("date").Date();
    if (n.Optional("due_date")) posting.dueDate = n.Member("due_date").Date();
    posting.reference = TextOr(n, "reference");
    posting.details = TextOr(n, "details");
    posting.user = TextOr(n, "user", "MANAGER");
    posting.disputed = BoolOr(n, "disputed", false);
    posting.bankReconciled = BoolOr(n, "bank_reconciled", false);
    posting.vatReconciled = BoolOr(n, "vat_reconciled", false);
    posting.deleted = BoolOr(n, "deleted", false);
    posting.suppressed = BoolOr(n, "suppressed", false);
    if (n.Optional("bank_flag")) {
      const std::string flag = n.Member("bank_flag").RawText();
      if (flag.size() > 1) n.Member("bank_flag").Fail("the stored bank flag is one character or empty");
      posting.bankFlag = flag.empty() ? '\0' : flag[0];
    }
    for (auto& s : n.Member("splits").Items()) {
      CheckKeys(s, {"nominal", "details", "net", "tax", "tax_code", "department", "foreign_net", "foreign_tax",
                    "disputed", "dispute_code", "extra_ref", "stored_tax_code"});
      SplitPosting split;
      split.nominal = s.Member("nominal").Text();
      split.details = TextOr(s, "details");
      split.net = RealOr(s, "net", 0);
      split.tax = RealOr(s, "tax", 0);
      split.taxCode = static_cast<int>(IntegerOr(s, "tax_code", -1));
      split.department = static_cast<int>(IntegerOr(s, "department", 0));
      if (s.Optional("foreign_net")) split.foreignNet = RealOr(s, "foreign_net", 0);
      if (s.Optional("foreign_tax")) split.foreignTax = RealOr(s, "foreign_tax", 0);
      split.disputed = BoolOr(s, "disputed", false);
      split.disputeCode = static_cast<int>(IntegerOr(s, "dispute_code", 0));
      split.extraRef = TextOr(s, "extra_ref");
      if (s.Optional("stored_tax_code")) {
        const std::int64_t code = s.Member("stored_tax_code").Integer();
        if (code < 0 || code > 0xFFFFFFFFLL) s.Member("stored_tax_code").Fail("a stored tax code is a 32-bit number");
        split.storedTaxCode = static_cast<std::uint32_t>(code);
      }
      posting.splits.push_back(std::move(split));
    }
    const bool history = BoolOr(n, "history", false);
    PostedTransaction posted;
    Guarded(n, [&] { posted = history ? c_.PostHistory(posting) : c_.Post(posting); });
    if (auto* id = n.Optional("id")) {
      const std::string name = n.At(*id, "id").RawText();
      if (!posted_.emplace(name, Posted{posted, history}).second) n.At(*id, "id").Fail("the id \"" + name + "\" occurs twice");
    }
  }

  // The flag travels with the split numbers because they mean something only within the trail they
  // were posted to.
  struct Posted {
    PostedTransaction transaction;
    bool history;
  };

  const Posted& PostedOf(const Node& n, const char* idKey) {
    const std::string id = n.Member(idKey).RawText();
    auto it = posted_.find(id);
    if (it == posted_.end()) n.Member(idKey).Fail("no transaction has the id \"" + id + "\"");
    return it->second;
  }

  std::uint32_t SplitOf(const Node& n, const char* idKey, const char* splitKey) {
    const PostedTransaction& t = PostedOf(n, idKey).transaction;
    const std::int64_t split = IntegerOr(n, splitKey, 1);
    if (split < 1 || split > t.splitCount) {
      n.Fail(std::string(splitKey) + " " + std::to_string(split) + " is not a split of \"" + n.Member(idKey).RawText() + "\"");
    }
    return t.firstSplit + static_cast<std::uint32_t>(split - 1);
  }

  void Allocation(const Node& n) {
    CheckKeys(n, {"payment", "payment_split", "invoice", "invoice_split", "amount", "date", "foreign_amount"});
    const std::uint32_t payment = SplitOf(n, "payment", "payment_split");
    const std::uint32_t invoice = SplitOf(n, "invoice", "invoice_split");
    const bool history = PostedOf(n, "payment").history;
    if (history != PostedOf(n, "invoice").history) n.Fail("the payment and the invoice lie in different audit trails");
    Guarded(n, [&] {
      if (history) c_.AllocateHistory(payment, invoice, n.Member("amount").Real(), n.Member("date").Date());
      else c_.Allocate(payment, invoice, n.Member("amount").Real(), n.Member("date").Date(),
                       n.Optional("foreign_amount") ? std::optional<double>(RealOr(n, "foreign_amount", 0)) : std::nullopt);
    });
  }

  void BankStatementLine(const Node& n) {
    CheckKeys(n, {"bank", "transaction", "split", "grouped"});
    const std::uint32_t split = n.Optional("transaction") ? SplitOf(n, "transaction", "split") : 0;
    if (split != 0 && PostedOf(n, "transaction").history) n.Fail("a statement line names a live transaction");
    Guarded(n, [&] { c_.AddBankStatementLine(TextOr(n, "bank"), split, BoolOr(n, "grouped", false)); });
  }

  void StockItem(const Node& n) {
    Guarded(n, [&] {
      Record& stock = c_.Append("STOCK");
      // "components" is no column; naming it as a helper keeps SetColumns from rejecting it, and
      // it is read just below.
      SetColumns(stock, n, {"components"});
      if (auto* comps = n.Optional("components")) {
        int slot = 0;
        for (auto& comp : n.At(*comps, "components").Items()) {
          CheckKeys(comp, {"code", "quantity", "slot"});
          Guarded(comp, [&] {
            // Without "slot" a component takes its position in the array. The counter advances for
            // explicit slots too: with slot 5 given for the second of three components, they land
            // in 0, 5 and 2.
            c_.SetComponent(stock, static_cast<int>(IntegerOr(comp, "slot", slot)), comp.Member("code").Text(),
                            RealOr(comp, "quantity", 1));
          });
          ++slot;
        }
      }
    });
  }

  void StockTransaction(const Node& n) {
    const std::string type = n.Member("type").RawText();
    auto parsed = ParseStockTranType(type);
    if (!parsed) n.Member("type").Fail("\"" + type + "\" is not a stock transaction type (AI, AO, GI, ... WO)");
    Guarded(n, [&] {
      Record& tran = c_.AddStockTransaction(n.Member("stock_code").Text(), *parsed, n.Member("date").Date(),
                                            RealOr(n, "quantity", 0), RealOr(n, "cost_price", 0), TextOr(n, "reference"),
                                            TextOr(n, "details"));
      SetColumns(tran, n, {"stock_code", "type", "date", "quantity", "cost_price", "reference", "details"});
    });
  }

  void Document(DocumentKind kind, const Node& n) {
    Guarded(n, [&] {
      Record& doc = c_.AddDocument(kind, static_cast<std::uint32_t>(n.Member("number").Integer()));
      SetColumns(doc, n, {"number", "items", "order_status"});
      if (n.Optional("order_status")) doc.PutU8(1928, static_cast<std::uint8_t>(IntegerOr(n, "order_status", 0)));
      if (auto* items = n.Optional("items")) {
        std::vector<Record*> lines;
        std::vector<std::pair<Record*, Node>> relinked;
        for (auto& item : n.At(*items, "items").Items()) {
          Guarded(item, [&] {
            Record& line = c_.AddItem(kind, doc, static_cast<std::int8_t>(IntegerOr(item, "kind", 0)));
            SetColumns(line, item,
                       {"kind", "text", "stock_code", "description", "quantity", "tax_code", "discount_rate",
                        "project_id", "cost_code_id", "next_item"});
            // The item columns that the driver computes from stored bytes.
            if (item.Optional("stock_code")) line.PutText(0, 31, TextOr(item, "stock_code"));
            if (item.Optional("description")) line.PutText(31, 61, TextOr(item, "description"));
            if (item.Optional("quantity")) line.PutDouble(223, RealOr(item, "quantity", 0));
            if (item.Optional("tax_code")) line.PutI16(layout::kItemTaxCode, static_cast<std::int16_t>(IntegerOr(item, "tax_code", -1)));
            if (item.Optional("discount_rate")) line.PutDouble(layout::kItemDiscountRate, RealOr(item, "discount_rate", 0));
            if (item.Optional("project_id")) line.PutU32(layout::kItemProject, static_cast<std::uint32_t>(IntegerOr(item, "project_id", 0)));
            if (item.Optional("cost_code_id")) line.PutU32(layout::kItemCostCode, static_cast<std::uint32_t>(IntegerOr(item, "cost_code_id", 0)));
            if (item.Optional("text")) c_.SetItemText(line, TextOr(item, "text"));
            lines.push_back(&line);
            if (item.Optional("next_item")) relinked.emplace_back(&line, item.Member("next_item"));
          });
        }
        // A damaged chain: the item links to another line of the document (by its place in
        // "items", from 0) instead of the next one.
        for (auto& [line, next] : relinked) {
          const std::int64_t k = next.Integer();
          if (k < 0 || static_cast<std::size_t>(k) >= lines.size()) next.Fail("the document has no item " + std::to_string(k));
          line->PutU32(layout::kItemNext, lines[static_cast<std::size_t>(k)]->number());
        }
      }
    });
  }

  void Chart(const Node& n) {
    CheckKeys(n, {"name", "titles", "lines", "deleted", "layout"});
    // Titles beyond those given stay empty strings, so a chart may list fewer than nine. The limit
    // is checked before the copy, which would otherwise write past the array.
    std::array<std::string, 9> titles;
    if (auto* t = n.Optional("titles")) {
      auto items = n.At(*t, "titles").Items();
      if (items.size() > 9) n.Member("titles").Fail("a chart has nine category titles");
      for (std::size_t i = 0; i < items.size(); ++i) titles[i] = items[i].Text();
    }
    Guarded(n, [&] {
      const std::uint32_t chart = c_.AddChart(n.Member("name").Text(), titles);
      if (auto* lines = n.Optional("lines")) {
        for (auto& l : n.At(*lines, "lines").Items()) {
          CheckKeys(l, {"category", "line", "name", "low", "high"});
          Guarded(l, [&] {
            c_.SetChartLine(chart, static_cast<int>(l.Member("category").Integer()), static_cast<int>(l.Member("line").Integer()),
                            TextOr(l, "name"), TextOr(l, "low"), TextOr(l, "high"));
          });
        }
      }
      // Deletion comes after the lines are set, so a deleted chart has received its contents
      // first. "layout" defaults to true, and only an explicit false leaves the layout out.
      if (BoolOr(n, "deleted", false)) c_.DeleteChart(chart);
      if (!BoolOr(n, "layout", true)) c_.OmitChartLayout(chart);
    });
  }

  void WorkFile(const Node& n) {
    CheckKeys(n, {"table", "number", "records"});
    Guarded(n, [&] {
      const std::string table = n.Member("table").RawText();
      const auto number = static_cast<std::uint32_t>(n.Member("number").Integer());
      c_.EnsureWorkFile(table, number);
      if (auto* records = n.Optional("records")) {
        for (auto& r : n.At(*records, "records").Items()) Guarded(r, [&] { SetColumns(c_.AppendWorkRecord(table, number), r, {}); });
      }
    });
  }

  void User(const Node& n) {
    CheckKeys(n, {"name", "password", "rights", "all_rights"});
    Guarded(n, [&] {
      // The driver compares user names and passwords with the bytes a client sends.
      const Json* password = n.Optional("password");
      Record& user = c_.AddUser(n.Member("name").RawText(), password ? n.At(*password, "password").RawText() : "");
      if (n.Optional("all_rights")) c_.SetAllUserRights(user, BoolOr(n, "all_rights", true));
      if (auto* rights = n.Optional("rights")) {
        Node r = n.At(*rights, "rights");
        r.ForEachMember([&](const std::string& table, const Node& allowed) {
          const CatalogTable* def = FindCatalogTable(table);
          if (def == nullptr) allowed.Fail("unknown table");
          if (!c_.SetUserRight(user, def->tableNumber, allowed.Bool())) allowed.Fail("no access right guards this table");
        });
      }
    });
  }

  void Tables(const Node& n) {
    n.ForEachMember([&](const std::string& table, const Node& section) {
      if (FindCatalogTable(table) == nullptr) section.Fail("unknown table");
      Rows(section, table.c_str());
    });
  }

  void Omit(const Node& n) {
    const std::string name = n.RawText();
    for (const auto& entry : FileRegistry()) {
      if (entry.HasFile() && entry.name == name) {
        c_.OmitFile(entry.id);
        return;
      }
    }
    n.Fail("\"" + name + "\" is no file of a company");
  }

  CompanyBuilder& c_;
  CodePage& codePage_;
  // Transactions by their JSON id, filled by Transaction and read through PostedOf. It lives as
  // long as one JsonCompany, so ids do not carry over from one document to the next.
  std::map<std::string, Posted> posted_;
};

// Parses the text. nlohmann keeps the last of two members with one name; a description that
// names a member twice is refused instead, by its path. Errors of the text itself name the
// line and column.
Json ParseDescription(std::string_view text) {
  struct Frame {
    bool array = false;
    std::size_t index = 0;  // of the element being read, in an array
    std::string key;        // of the member being read, in an object
    std::set<std::string> keys;
  };
  std::vector<Frame> open;
  auto pathHere = [&open] {
    std::string path;
    for (const Frame& f : open) {
      if (f.array) path += "[" + std::to_string(f.index) + "]";
      else if (!f.key.empty()) path += (path.empty() ? "" : ".") + f.key;
    }
    return path;
  };
  using Event = Json::parse_event_t;
  const Json::parser_callback_t track = [&](int depth, Event event, Json& parsed) {
    if (depth > 200) throw WriterError(pathHere() + ": the document nests too deeply");
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        open.emplace_back();
        open.back().array = event == Event::array_start;
        break;
      case Event::key: {
        Frame& object = open.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second) throw WriterError(pathHere() + ": the member occurs twice");
        break;
      }
      case Event::object_end:
      case Event::array_end:
        open.pop_back();
        [[fallthrough]];
      case Event::value:
        if (!open.empty() && open.back().array) ++open.back().index;
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), track);
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 26: syntax error ..."
    std::string what = e.what();
    if (const std::size_t at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
    if (what.rfind("parse error at ", 0) == 0) what.erase(0, 15);
    // What it read last may be the bytes that are not UTF-8; the line and column say where.
    if (const std::size_t at = what.find("; last read: "); at != std::string::npos) what.erase(at);
    throw WriterError(what);
  }
}

}  // namespace

void BuildCompanyFromJsonText(CompanyBuilder& company, std::string_view text) {
  const Json document = ParseDescription(text);
  CodePage codePage = CodePage::Windows1252();
  Node root{document, "", &codePage};
  root.Expect(JsonType::object);
  JsonCompany(company, codePage).Build(root);
}

}  // namespace corvant
