// The builder's records, company settings and the writing of the directory.
#include "company_writer/company_builder.h"

#include <algorithm>

#include "catalog/file_registry.h"
#include "company_writer/index_writer.h"
#include "company_writer/record_file_writer.h"
#include "company_writer/record_layout.h"
#include "company_writer/staged_directory.h"
#include "company_writer/writer_error.h"

namespace corvant {
namespace fs = std::filesystem;
using namespace layout;

namespace {

// Keeps the records of a company by file id, sets its company and control records, and writes the
// directory. New records pass through NewRecord, which takes the length from the file registry and
// numbers them from 1; AtFile finds them again by that number. Write stages a directory and calls
// WriteInto, which first runs Finalise to turn control account codes into record numbers, then
// goes through the registry and writes memo, index and data files, followed by chart layouts and
// work files. Control accounts therefore need their nominal records by the time of writing.
constexpr std::uint16_t kItemFiles[] = {kInvoiceItemFile, kSalesOrderItemFile, kPurchaseOrderItemFile};

// Returns the first catalog table that reads the file, or nullptr when none does; NewRecord then
// makes a record without columns, named after the file.
const CatalogTable* TableOfFile(std::uint16_t fileId) {
  for (const auto& table : CatalogTables()) {
    if (table.dataFile == fileId) return &table;
  }
  return nullptr;
}

const FileRegistryEntry& RegistryEntry(std::uint16_t fileId) {
  const FileRegistryEntry* entry = FindRegistryEntry(fileId);
  if (entry == nullptr || !entry->HasFile()) {
    throw WriterError("file id " + std::to_string(fileId) + " names no company file");
  }
  return *entry;
}

}  // namespace

// The setup record has to exist before SetDataVersion, which reaches it through Company() and
// would throw on an empty file.
CompanyBuilder::CompanyBuilder() {
  NewRecord(kSetupFile, TableOfFile(kSetupFile));
  SetDataVersion(kDataVersionMajor, kDataVersionMinor);
  NewRecord(kAccountFile, TableOfFile(kAccountFile));
  // Record 1 of each item file is its control record; items start at record 2.
  for (std::uint16_t id : kItemFiles) NewRecord(id, TableOfFile(id));
}

const CatalogTable& CompanyBuilder::TableByName(std::string_view table) const {
  const CatalogTable* def = FindCatalogTable(table);
  if (def == nullptr) throw WriterError("unknown table " + std::string(table));
  return *def;
}

CompanyBuilder::FileContent& CompanyBuilder::File(std::uint16_t fileId) { return files_[fileId]; }

Record& CompanyBuilder::NewRecord(std::uint16_t fileId, const CatalogTable* table) {
  // Looked up first, so an id without a file throws before File() creates an empty entry for it.
  const FileRegistryEntry& entry = RegistryEntry(fileId);
  FileContent& file = File(fileId);
  if (table != nullptr) {
    // PAYMENT_METHOD's buffer is larger than its records: the file's length wins.
    file.records.emplace_back(*table, entry.recordLength);
  } else {
    file.records.emplace_back(entry.recordLength, std::string(entry.name));
  }
  Record& record = file.records.back();
  // The number is the file's size after the append, so the first record is 1 and 0 stays free to
  // mean no link.
  record.set_number(static_cast<std::uint32_t>(file.records.size()));
  return record;
}

Record& CompanyBuilder::Company() { return AtFile(kSetupFile, 1); }
Record& CompanyBuilder::Control() { return AtFile(kAccountFile, 1); }

Record& CompanyBuilder::Append(std::string_view table) {
  const CatalogTable& def = TableByName(table);
  // Report tables carry a data file id beyond the registry. Their records are kept by work file
  // instead.
  if (def.dataFile >= kRegistryFileCount) {
    throw WriterError(std::string(def.name) + " is a report table; its records go into a work file");
  }
  // Passes on the table the caller named instead of the first one that reads the file, so the
  // record gets that table's columns.
  return NewRecord(def.dataFile, &def);
}

Record& CompanyBuilder::AppendToFile(std::uint16_t fileId) { return NewRecord(fileId, TableOfFile(fileId)); }

Record& CompanyBuilder::At(std::string_view table, std::uint32_t recordNumber) {
  const CatalogTable& def = TableByName(table);
  return AtFile(def.dataFile, recordNumber);
}

// Unlike File(), this does not create an entry for an unknown file. Numbers are 1-based, so 0, the
// value of an unset link, throws as well.
Record& CompanyBuilder::AtFile(std::uint16_t fileId, std::uint32_t recordNumber) {
  auto it = files_.find(fileId);
  if (it == files_.end() || recordNumber == 0 || recordNumber > it->second.records.size()) {
    throw WriterError("file id " + std::to_string(fileId) + " has no record " + std::to_string(recordNumber));
  }
  return it->second.records[recordNumber - 1];
}

std::uint32_t CompanyBuilder::RecordCount(std::uint16_t fileId) const {
  auto it = files_.find(fileId);
  return it == files_.end() ? 0 : static_cast<std::uint32_t>(it->second.records.size());
}

void CompanyBuilder::SetValue(std::string_view table, std::uint32_t recordNumber, std::string_view column,
                              const FieldValue& value) {
  const CatalogTable& def = TableByName(table);
  // The layout is passed along, so the column is looked up in the named table even if the record
  // was appended under another one.
  AtFile(def.dataFile, recordNumber).SetValue(def, column, value);
}

void CompanyBuilder::EnsureRecords(std::uint16_t fileId, std::uint32_t count) {
  while (RecordCount(fileId) < count) AppendToFile(fileId);
}

void CompanyBuilder::OmitFile(std::uint16_t fileId) {
  // Called only for its exception on an id that names no file. The records stay in memory and
  // still count in lookups and links; only the writing is left out.
  RegistryEntry(fileId);
  omitted_.insert(fileId);
}

void CompanyBuilder::SetDataVersion(std::uint8_t major, std::uint8_t minor) {
  Company().PutU8(kCompanyDataVersion, major).PutU8(kCompanyDataVersion + 1, minor);
}

void CompanyBuilder::SetFinancialYear(int year, int startMonth) {
  if (startMonth < 1 || startMonth > 12) throw WriterError("the financial year's start month must be 1-12");
  if (year < 0 || year > 65535) throw WriterError("financial year " + std::to_string(year) + " is out of range");
  // The month is stored from 0, so April goes in as 3. Both arguments are checked before either
  // field is written.
  Company().PutU8(kCompanyStartMonth, static_cast<std::uint8_t>(startMonth - 1));
  Company().PutU16(kCompanyFinancialYear, static_cast<std::uint16_t>(year));
}

void CompanyBuilder::SetManagerPassword(std::string_view password) {
  Company().PutText(kCompanyManagerPassword, kCompanyManagerPasswordWidth, Encipher(password));
}

void CompanyBuilder::SetAccessRights(bool namedUsers) { Company().PutU16(kCompanyAccessRights, namedUsers ? 1 : 0); }
void CompanyBuilder::SetLayoutFlag(bool show) { Company().PutU8(kCompanyLayoutFlag, show ? 1 : 0); }
void CompanyBuilder::SetEndOfReport(bool on) { Company().PutU16(kCompanyEndOfReport, on ? 1 : 0); }

void CompanyBuilder::SetControlAccount(ControlAccount slot, std::string_view nominalCode) {
  // Only the code is kept here, so the nominal account may be added later. PostTo reads the code
  // at posting time, so a change does not move amounts already posted.
  controlAccounts_[static_cast<int>(slot)] = std::string(nominalCode);
}

void CompanyBuilder::SetTaxCode(int code, const TaxCodeEntry& entry) {
  if (code < 0 || code >= static_cast<int>(kTaxCodes)) throw WriterError("tax code T" + std::to_string(code) + " is not one of T0-T99");
  // Entries lie back to back: T0 starts at kTaxTable and T5 five entry sizes further on.
  const std::size_t at = kTaxTable + kTaxEntrySize * static_cast<std::size_t>(code);
  Record& control = Control();
  // Clears what an earlier call left in the entry, such as the tail of a longer description.
  control.Fill(at, kTaxEntrySize, 0);
  control.PutDouble(at + kTaxRate, entry.rate);
  control.PutU8(at + kTaxVatInclude, entry.vatInclude);
  control.PutU8(at + kTaxEuroSales, entry.euroSales);
  control.PutU8(at + kTaxEuroPurchase, entry.euroPurchase);
  control.PutI8(at + kTaxRelated, entry.relatedCode);
  if (entry.description.size() >= kTaxDescriptionWidth) {
    throw WriterError("the description of T" + std::to_string(code) + " is longer than 60 characters");
  }
  control.PutText(at + kTaxDescription, kTaxDescriptionWidth, entry.description);
  control.PutU32(at + kTaxReverseCharge, entry.reverseCharge);
  control.PutU32(at + kTaxFlag77, entry.flag77);
}

std::string CompanyBuilder::Encipher(std::string_view password) const {
  // An empty password needs no cipher and is stored as empty text, so a builder without a cipher
  // can still be used.
  if (password.empty()) return {};
  if (!cipher_) {
    throw WriterError("no password cipher is available, so only empty passwords can be stored");
  }
  return cipher_(password);
}

// Runs at each write. The counts in use are overwritten here, so a value put straight into the
// control record is lost; SetHeadersInUse and SetSplitsInUse are the way to change them. Without
// an override they count the live files, not the history.
void CompanyBuilder::Finalise() {
  Record& control = Control();
  for (int slot = 0; slot < kControlAccountCount; ++slot) {
    const std::string& code = controlAccounts_[slot];
    if (code.empty()) continue;
    Record* nominal = FindAccount(kNominalFile, code);
    if (nominal == nullptr) throw WriterError("control account " + code + " is not a nominal account");
    control.PutU32(kControlAccountOffsets[slot], nominal->number());
  }
  control.PutU32(kControlHeadersInUse, headersInUse_.value_or(RecordCount(kHeaderFile)));
  control.PutU32(kControlSplitsInUse, splitsInUse_.value_or(RecordCount(kSplitFile)));
}

void CompanyBuilder::Write(const fs::path& dir, const WriteOptions& options) {
  StagedDirectory staged(dir, options.force);
  WriteInto(staged.path());
  // Commit comes last, so an exception while writing skips it.
  staged.Commit();
}

// Registry files are written even when they hold no records, as a company has the complete set.
// The skip list and OmitFile act on these by id, and leaving out a data file does not leave out
// its indexes, which have ids of their own.
void CompanyBuilder::WriteInto(const fs::path& dir, const std::set<std::uint16_t>& skip) {
  Finalise();
  auto wanted = [&](std::uint16_t id) { return !omitted_.contains(id) && !skip.contains(id); };
  for (const FileRegistryEntry& entry : FileRegistry()) {
    if (!entry.HasFile() || !wanted(entry.id)) continue;
    const fs::path path = dir / std::string(entry.name);
    if (entry.recordLength == 4) {  // a memo file: a byte stream
      auto it = memos_.find(entry.id);
      WriteWholeFile(path, it == memos_.end() ? std::vector<std::byte>() : it->second);
      continue;
    }
    if (const std::optional<IndexDefinition> def = IndexDefinitionOf(entry.id, entry.keyType)) {
      IndexWriter index(std::string(entry.name), entry.recordLength, entry.keyType, entry.duplicateKeys);
      if (auto it = files_.find(def->dataFile); it != files_.end()) {
        for (const Record& record : it->second.records) {
          // Deleted records have left the index.
          if (record.size() > 0 && record.bytes().back() != std::byte{0}) continue;
          // The key gets the entry length less four bytes, so an entry of 20 bytes has a key of
          // 16. The record number is handed over beside it.
          index.Add(RecordIndexKey(*def, record.bytes(), entry.recordLength - 4), record.number());
        }
      }
      index.Write(path);
      continue;
    }
    RecordFileWriter out(path, entry.recordLength,
                         std::min(RecordFileWriter::kDefaultBufferBytes,
                                  std::max<std::size_t>(1, RecordCount(entry.id)) * entry.recordLength));
    if (auto it = files_.find(entry.id); it != files_.end()) {
      for (const Record& record : it->second.records) out.Append(record.bytes());
    }
    out.Close();
  }
  // Chart layouts are not in the registry, so the skip list does not reach them; OmitChartLayout
  // is what leaves one out.
  for (const auto& [chart, lines] : chartLayouts_) {
    if (omittedLayouts_.contains(chart)) continue;
    RecordFileWriter out(dir / ChartFileName(static_cast<std::int32_t>(chart)), kChartLineLength,
                         kChartLines * kChartLineLength);
    for (const Record& line : lines) out.Append(line.bytes());
    out.Close();
  }
  // A work file is written even without records, because EnsureWorkFile promises that the file
  // exists.
  for (const auto& [name, work] : workFiles_) {
    RecordFileWriter out(dir / work.fileName, work.table->recordLength,
                         std::min(RecordFileWriter::kDefaultBufferBytes,
                                  std::max<std::size_t>(1, work.records.size()) * work.table->recordLength));
    for (const Record& record : work.records) out.Append(record.bytes());
    out.Close();
  }
}

}  // namespace corvant
