// Lists, stock, documents and their items, fixed assets, projects, charts of accounts, report
// work files and users.
#include "catalog/file_registry.h"
#include "company_writer/company_builder.h"
#include "company_writer/record_layout.h"
#include "company_writer/writer_error.h"

namespace corvant {
using namespace layout;

namespace {

// Builds the records outside the audit trail: numbered lists, stock, documents, memo texts,
// assets, projects, charts, work files and users. In the numbered lists the position of a record
// is its number, so their methods extend the file and then address that record, while other
// records are appended. Stock transactions and document items are chained from their parent, with
// the end of each chain remembered in a map. One row of file and table names per document kind
// lets the same methods serve invoices, sales orders and purchase orders.
struct DocumentFiles {
  const char* table;
  const char* numberColumn;
  const char* itemTable;
  std::uint16_t file;
  std::uint16_t itemFile;
};

const DocumentFiles& FilesOf(DocumentKind kind) {
  // The rows are indexed by the DocumentKind value, so they must stay in enum order.
  static constexpr DocumentFiles kFiles[] = {
      {"INVOICE", "INVOICE_NUMBER", "INVOICE_ITEM", kInvoiceFile, kInvoiceItemFile},
      {"SALES_ORDER", "ORDER_NUMBER", "SOP_ITEM", kSalesOrderFile, kSalesOrderItemFile},
      {"PURCHASE_ORDER", "ORDER_NUMBER", "POP_ITEM", kPurchaseOrderFile, kPurchaseOrderItemFile},
  };
  return kFiles[static_cast<int>(kind)];
}

// The rights byte guarding a table, by table number; -1 for an unguarded table.
int RightsByte(std::uint16_t tableNumber) {
  // The results are positions within the rights area, to which SetUserRight adds kUserRights.
  // Tables 81, 82 and 83 share byte 138, so a change to one changes all three.
  switch (tableNumber) {
    case 11: return 17;
    case 12: return 91;
    case 13: return 139;
    case 32: return 169;
    case 41: return 195;
    case 51: return 31;
    case 52: return 58;
    case 53: return 111;
    case 62: return 290;
    case 81: case 82: case 83: return 138;
    default: return -1;
  }
}

// Both limits are allowed values. Callers check before converting to unsigned, where a negative
// number would turn into a huge record number.
void CheckNumber(const char* what, int number, int low, int high) {
  if (number < low || number > high) {
    throw WriterError(std::string(what) + " number " + std::to_string(number) + " is not in " + std::to_string(low) +
                      " ... " + std::to_string(high));
  }
}

}  // namespace

std::optional<DocumentKind> ParseDocumentKind(std::string_view tableName) {
  for (int k = 0; k < 3; ++k) {
    if (tableName == FilesOf(static_cast<DocumentKind>(k)).table) return static_cast<DocumentKind>(k);
  }
  return std::nullopt;
}

// Department 0 exists, so department n is kept in record n + 1: 0 in record 1 and 999 in record
// 1000. Adding the same number again addresses the same record and replaces its name.
Record& CompanyBuilder::AddDepartment(int number, std::string_view name) {
  CheckNumber("department", number, 0, 999);
  EnsureRecords(kDepartmentFile, static_cast<std::uint32_t>(number) + 1);
  Record& r = AtFile(kDepartmentFile, static_cast<std::uint32_t>(number) + 1);
  r.SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddStockCategory(int number, std::string_view name) {
  CheckNumber("stock category", number, 1, 999);
  // Numbering starts at 1 here, so the category number is the record number without an offset.
  EnsureRecords(kStockCatFile, static_cast<std::uint32_t>(number));
  Record& r = AtFile(kStockCatFile, static_cast<std::uint32_t>(number));
  r.SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddCurrency(int number, std::string_view code, std::string_view name, std::string_view symbol,
                                    double rate) {
  CheckNumber("currency", number, 1, 255);
  EnsureRecords(kCurrencyFile, static_cast<std::uint32_t>(number));
  Record& r = AtFile(kCurrencyFile, static_cast<std::uint32_t>(number));
  r.SetValue("CODE", std::string(code)).SetValue("NAME", std::string(name)).SetValue("SYMBOL", std::string(symbol));
  r.SetValue("RATE", rate);
  return r;
}

Record& CompanyBuilder::AddCourier(int number, std::string_view name) {
  CheckNumber("courier", number, 1, 98);
  EnsureRecords(kCourierFile, static_cast<std::uint32_t>(number));
  Record& r = AtFile(kCourierFile, static_cast<std::uint32_t>(number));
  // The text is written at a fixed offset and width instead of through a column name.
  r.PutText(kListText, 61, name);
  return r;
}

Record& CompanyBuilder::AddAccountStatus(int number, std::string_view text) {
  CheckNumber("account status", number, 0, 98);
  // Status 0 is valid, so the record is one higher than the number, as with departments.
  EnsureRecords(kAccountStatusFile, static_cast<std::uint32_t>(number) + 1);
  Record& r = AtFile(kAccountStatusFile, static_cast<std::uint32_t>(number) + 1);
  r.PutText(kListText, 61, text);
  return r;
}

Record& CompanyBuilder::AddDisputeReason(int code, std::string_view details) {
  // The upper limit is the largest value of the signed 16-bit field in which a split stores its
  // dispute code.
  CheckNumber("dispute reason", code, 1, 32767);
  EnsureRecords(kDisputeReasonFile, static_cast<std::uint32_t>(code));
  Record& r = AtFile(kDisputeReasonFile, static_cast<std::uint32_t>(code));
  r.SetValue("DETAILS", std::string(details));
  return r;
}

Record& CompanyBuilder::AddFixedAssetCategory(int number, std::string_view name) {
  CheckNumber("fixed asset category", number, 1, 32767);
  EnsureRecords(kAssetCatFile, static_cast<std::uint32_t>(number));
  Record& r = AtFile(kAssetCatFile, static_cast<std::uint32_t>(number));
  r.SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddStock(std::string_view code, std::string_view description) {
  Record& r = Append("STOCK");
  r.SetValue("STOCK_CODE", std::string(code)).SetValue("DESCRIPTION", std::string(description));
  return r;
}

void CompanyBuilder::SetComponent(Record& assembly, int slot, std::string_view componentCode, double quantity) {
  // Slots count from 0. A slot past the last would put the code and quantity into whatever follows
  // the two arrays.
  CheckNumber("component slot", slot, 0, static_cast<int>(kStockComponentSlots) - 1);
  const auto k = static_cast<std::size_t>(slot);
  assembly.PutText(kStockComponents + kStockComponentWidth * k, kStockComponentWidth, componentCode);
  // The quantities are 8-byte doubles side by side, so slot 2 lies 16 bytes after slot 0. Code and
  // quantity of a component share the same slot number.
  assembly.PutDouble(kStockComponentQty + 8 * k, quantity);
}

// Stores the movement and links it to its stock item. On the item itself only the link to the
// first transaction is written, so its quantities remain the caller's business.
Record& CompanyBuilder::AddStockTransaction(std::string_view stockCode, StockTranType type, CalendarDate date,
                                            double quantity, double costPrice, std::string_view reference,
                                            std::string_view details) {
  Record* stock = FindStock(stockCode);
  if (stock == nullptr) throw WriterError("stock transaction for " + std::string(stockCode) + ", which is no stock item");
  Record& tran = Append("STOCK_TRAN");
  tran.SetValue("STOCK_CODE", std::string(stockCode)).SetValue("DETAILS", std::string(details));
  tran.PutText(kStockTranReference, 31, reference);
  tran.PutDouble(kStockTranQuantity, quantity).PutDouble(kStockTranCost, costPrice);
  tran.PutU8(kStockTranType, static_cast<std::uint8_t>(type)).PutU16(kStockTranDate, DayNumber(date));
  // The chain follows the order of the calls, not the dates: the item points to its first
  // transaction and each one to the next.
  if (auto it = lastTranOfStock_.find(stock->number()); it != lastTranOfStock_.end()) {
    AtFile(kStockTranFile, it->second).PutU32(kStockTranNext, tran.number());
  } else {
    stock->PutU32(kStockFirstTran, tran.number());
  }
  lastTranOfStock_[stock->number()] = tran.number();
  return tran;
}

Record& CompanyBuilder::AddDocument(DocumentKind kind, std::uint32_t number) {
  const DocumentFiles& files = FilesOf(kind);
  Record& r = Append(files.table);
  // Set the final number before adding items: AddItem copies it into each item, and a later change
  // here would not reach them.
  r.SetValue(files.numberColumn, std::int64_t{number});
  return r;
}

// Appends an item, links it to the end of the document's chain and numbers it within the document.
Record& CompanyBuilder::AddItem(DocumentKind kind, Record& document, std::int8_t itemKind) {
  const DocumentFiles& files = FilesOf(kind);
  // The document must come from the file of the same kind, because its item links are record
  // numbers in that kind's item file.
  if (document.table() == nullptr || document.table()->dataFile != files.file) {
    throw WriterError(std::string("an item of ") + files.table + " needs a " + files.table + " record");
  }
  Record& item = Append(files.itemTable);
  // The key uses the record number, so two documents with the same document number still have
  // separate chains. The file id keeps the kinds apart.
  const auto key = std::make_pair(files.file, document.number());
  std::uint16_t itemNumber = 1;
  if (auto it = lastItemOfDocument_.find(key); it != lastItemOfDocument_.end()) {
    Record& last = AtFile(files.itemFile, it->second);
    last.PutU32(kItemNext, item.number());
    // Numbering goes on from the number stored in the last item: 1 for the first, then 2 and 3.
    itemNumber = static_cast<std::uint16_t>(last.U16(kItemNumber) + 1);
  } else {
    document.PutU32(kDocumentFirstItem, item.number());
  }
  lastItemOfDocument_[key] = item.number();
  // The item names its document by document number, while the document names its first item by
  // record number.
  item.PutU32(kItemDocument, document.U32(kDocumentNumber));
  item.PutU16(kItemNumber, itemNumber);
  item.PutI8(kItemKind, itemKind);
  item.PutU32(kItemMemo, 0xFFFFFFFFu);  // no text
  return item;
}

// Replaces the no-text mark set by AddItem with the offset of a new memo. A second call adds
// another memo and points the item at that one.
void CompanyBuilder::SetItemText(Record& item, std::string_view text) {
  const std::uint16_t id = item.table() ? item.table()->dataFile : 0;
  if (id != kInvoiceItemFile && id != kSalesOrderItemFile && id != kPurchaseOrderItemFile) {
    throw WriterError("item texts belong to INVOICE_ITEM, SOP_ITEM and POP_ITEM records");
  }
  const std::uint32_t offset = AddMemoText(kItemTextFile, text);
  item.PutU32(kItemMemo, offset);
}

// Appends a 4-byte header and the text, and returns the offset of the header for the owning record
// to store. The first text starts at offset 4; if it has 10 bytes, the next starts at 18.
std::uint32_t CompanyBuilder::AddMemoText(std::uint16_t memoFileId, std::string_view text) {
  const FileRegistryEntry* entry = FindRegistryEntry(memoFileId);
  // A registered record length of 4 is what marks a memo file here.
  if (entry == nullptr || !entry->HasFile() || entry->recordLength != 4) {
    throw WriterError("file id " + std::to_string(memoFileId) + " is not a memo file");
  }
  // The header keeps the length in 16 bits, so a longer text could not be described.
  if (text.size() > 0xFFFF) throw WriterError("a memo text is limited to 65535 bytes");
  std::vector<std::byte>& memo = memos_[memoFileId];
  if (memo.empty()) memo.assign(4, std::byte{0});  // the empty memo at offset 0
  // Counts the new header and text as well, which keeps every offset below 2 to the power of 31.
  if (memo.size() + 4 + text.size() >= 0x80000000u) throw WriterError(std::string(entry->name) + " would exceed 2 GB");
  const auto offset = static_cast<std::uint32_t>(memo.size());
  const auto length = static_cast<std::uint16_t>(text.size());
  // Header: a u16 the driver does not use, then the text length; the text follows.
  memo.push_back(std::byte{0});
  memo.push_back(std::byte{0});
  // Low byte first: a length of 300, 0x012C, is stored as 2C 01.
  memo.push_back(static_cast<std::byte>(length & 0xFF));
  memo.push_back(static_cast<std::byte>(length >> 8));
  for (char c : text) memo.push_back(static_cast<std::byte>(c));
  return offset;
}

Record& CompanyBuilder::AddFixedAsset(std::string_view reference) {
  Record& r = Append("FIXED_ASSET");
  r.SetValue("ASSET_REF", std::string(reference));
  return r;
}

// The id is a column value chosen by the caller and independent of the record number.
Record& CompanyBuilder::AddProject(std::uint32_t id, std::string_view reference, std::string_view name) {
  Record& r = Append("PROJECT");
  r.SetValue("PROJECT_ID", std::int64_t{id}).SetValue("REFERENCE", std::string(reference));
  r.SetValue("NAME", std::string(name));
  return r;
}

Record& CompanyBuilder::AddCostCode(std::uint32_t id, std::string_view reference, std::string_view description) {
  Record& r = Append("PROJECT_COST_CODE");
  r.SetValue("COST_CODE_ID", std::int64_t{id}).SetValue("REFERENCE", std::string(reference));
  r.SetValue("DESCRIPTION", std::string(description));
  return r;
}

// Adds the chart's list record and prepares a separate set of blank layout lines. The returned
// record number is the key to those lines in ChartLine and SetChartLine.
std::uint32_t CompanyBuilder::AddChart(std::string_view name, const std::array<std::string, 9>& titles) {
  Record& chart = Append("CHART_LIST");
  chart.SetValue("NAME", std::string(name));
  for (std::size_t k = 0; k < titles.size(); ++k) {
    chart.PutText(kChartTitles + kChartTitleWidth * k, kChartTitleWidth, titles[k]);
  }
  std::vector<Record> lines;
  lines.reserve(kChartLines);
  for (std::size_t i = 0; i < kChartLines; ++i) {
    lines.emplace_back(static_cast<std::uint32_t>(kChartLineLength), "CATEGORY");
    // The lines are not made through Append, so their numbers are set here, counting from 1 within
    // each chart.
    lines.back().set_number(static_cast<std::uint32_t>(i + 1));
  }
  chartLayouts_[chart.number()] = std::move(lines);
  return chart.number();
}

Record& CompanyBuilder::ChartLine(std::uint32_t chart, int category, int line) {
  auto it = chartLayouts_.find(chart);
  if (it == chartLayouts_.end()) throw WriterError("there is no chart " + std::to_string(chart));
  CheckNumber("category", category, 1, 9);
  CheckNumber("chart line", line, 1, static_cast<int>(kChartLinesPerCategory));
  return it->second[static_cast<std::size_t>(category - 1) * kChartLinesPerCategory + static_cast<std::size_t>(line - 1)];
}

void CompanyBuilder::SetChartLine(std::uint32_t chart, int category, int line, std::string_view name,
                                  std::string_view low, std::string_view high) {
  Record& r = ChartLine(chart, category, line);
  r.PutText(kChartLineName, 61, name).PutText(kChartLineLow, 9, low).PutText(kChartLineHigh, 9, high);
}

// Only the name is overwritten. The record keeps its place, so the numbers of other charts do not
// shift.
void CompanyBuilder::DeleteChart(std::uint32_t chart) {
  AtFile(kCategoryFile, chart).PutText(kChartName, 61, kDeletedChartName);
}

// Notes the chart number only; the lines stay in memory and ChartLine still reaches them.
void CompanyBuilder::OmitChartLayout(std::uint32_t chart) { omittedLayouts_.insert(chart); }

// May be called repeatedly for the same file: the entry is created once and its records are kept.
// Called alone, it gives a work file without records.
void CompanyBuilder::EnsureWorkFile(std::string_view table, std::uint32_t fileNumber) {
  const CatalogTable& def = TableByName(table);
  const WorkFileSlot* slot = FindWorkFileSlot(def.dataFile);
  if (slot == nullptr || slot->prefix.empty()) {
    throw WriterError(std::string(def.name) + " is not read from a report work file");
  }
  std::string name = WorkFileName(slot->prefix, fileNumber);
  WorkFile& work = workFiles_[name];
  work.table = &def;
  work.fileName = name;
}

Record& CompanyBuilder::AppendWorkRecord(std::string_view table, std::uint32_t fileNumber) {
  // This throws for a table without a work file slot, so the slot found below is not null.
  EnsureWorkFile(table, fileNumber);
  const CatalogTable& def = TableByName(table);
  WorkFile& work = workFiles_[WorkFileName(FindWorkFileSlot(def.dataFile)->prefix, fileNumber)];
  work.records.emplace_back(def);
  // The size already includes the new record, so the first one gets number 1.
  work.records.back().set_number(static_cast<std::uint32_t>(work.records.size()));
  return work.records.back();
}

Record& CompanyBuilder::AddUser(std::string_view name, std::string_view password) {
  if (name.empty()) throw WriterError("a user needs a name");
  // The name must be shorter than its field, which leaves at least one byte after it.
  if (name.size() >= kUserNameWidth) throw WriterError("the user name " + std::string(name) + " is too long");
  // Enciphered first, so that a refused password leaves no half-made user behind.
  const std::string stored = Encipher(password);
  if (stored.size() >= kUserPasswordWidth) throw WriterError("the enciphered password is too long for its field");
  Record& user = AppendToFile(kAccessFile);
  user.PutText(kUserName, kUserNameWidth, name);
  // A new user starts with all rights, the same state that SetAllUserRights gives for allowed.
  user.Fill(kUserRights, kUserRightsSize, 0xFF);
  user.PutText(kUserPassword, kUserPasswordWidth, stored);
  return user;
}

// Fills the whole rights area, including bytes that RightsByte assigns to no table.
void CompanyBuilder::SetAllUserRights(Record& user, bool allowed) {
  user.Fill(kUserRights, kUserRightsSize, allowed ? 0xFF : 0x00);
}

bool CompanyBuilder::SetUserRight(Record& user, std::uint16_t tableNumber, bool allowed) {
  const int at = RightsByte(tableNumber);
  // A table without a rights byte leaves the record as it was, and false tells the caller so.
  if (at < 0) return false;
  const std::size_t offset = kUserRights + static_cast<std::size_t>(at);
  std::uint8_t byte = user.U8(offset);
  // Changes only the bit of value 4: a byte of 0xFF becomes 0xFB when the right is taken away and
  // 0xFF again when it is given back.
  user.PutU8(offset, allowed ? static_cast<std::uint8_t>(byte | 4) : static_cast<std::uint8_t>(byte & ~4));
  return true;
}

}  // namespace corvant
