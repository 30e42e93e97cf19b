// A small company directory written by hand for the engine's tests: every required file of
// the registry with its record length (empty but for the company and control records and
// the item files' control records), and records filled by column name through the catalog.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"

namespace corvant::exec_test {

// Builds the data files of a test company in memory and writes them to a directory. One class
// holds a list of raw records for each file number and hands out a light handle to one record,
// whose setters chain and write by catalog column or by raw offset. Nothing reaches the disk until
// Write. A handle points into the company's storage, so finish with it before appending to the
// same file again: the list may move its records as it grows.
class HandRecord {
 public:
  HandRecord(const CatalogTable* table, std::vector<std::byte>& bytes) : table_(table), bytes_(&bytes) {}

  HandRecord& Text(std::string_view column, std::string_view text) {
    const CatalogColumn& c = Column(column);
    std::memset(At(c.offset, c.length), 0, c.length);
    // At most length - 1 bytes are copied, so the last zero stays as terminator: a column of 9
    // bytes keeps 8 characters.
    std::memcpy(At(c.offset, c.length), text.data(), std::min<std::size_t>(text.size(), c.length - 1u));
    return *this;
  }
  HandRecord& Number(std::string_view column, double value) {
    const CatalogColumn& c = Column(column);
    switch (c.sqlType) {
      case kSqlDouble: return Put(c.offset, value);
      case kSqlInteger: return Put(c.offset, static_cast<std::int32_t>(value));
      // Small integers are stored as unsigned here; a negative one is written with
      // Put<std::int16_t> at its offset.
      case kSqlSmallInt:
      case kSqlDate: return Put(c.offset, static_cast<std::uint16_t>(value));
      case kSqlTinyInt: return Put(c.offset, static_cast<std::uint8_t>(value));
      default: throw std::invalid_argument("not a number column");
    }
  }
  template <class T>
  HandRecord& Put(std::size_t offset, T value) {
    // Copied byte by byte because fields need not be aligned: the tests put a double at offset
    // 223.
    std::memcpy(At(offset, sizeof value), &value, sizeof value);
    return *this;
  }
  HandRecord& Fill(std::size_t offset, std::size_t length, std::uint8_t byte) {
    std::memset(At(offset, length), byte, length);
    return *this;
  }

 private:
  const CatalogColumn& Column(std::string_view name) const {
    const CatalogColumn* c = table_ ? FindColumn(*table_, name) : nullptr;
    // Handles made without a table end here too, so they can use Put and Fill but not column
    // names.
    if (c == nullptr || c->IsComputed()) throw std::invalid_argument("no stored column " + std::string(name));
    return *c;
  }
  std::byte* At(std::size_t offset, std::size_t length) {
    if (offset + length > bytes_->size()) throw std::out_of_range("field past the record");
    return bytes_->data() + offset;
  }
  const CatalogTable* table_;
  std::vector<std::byte>* bytes_;
};

class HandCompany {
 public:
  HandCompany() {
    File(0).emplace_back(LengthOf(0));
    File(18).emplace_back(LengthOf(18));
    // These files start with a control record, so the first item appended is the second record.
    for (std::uint16_t items : {3, 27, 30}) File(items).emplace_back(LengthOf(items));
    // The data version the connect check accepts.
    Setup().Put<std::uint8_t>(0, 0x11);
  }

  HandRecord Setup() { return {FindCatalogTable("COMPANY"), File(0)[0]}; }
  HandRecord Control() { return {nullptr, File(18)[0]}; }
  HandRecord Append(std::string_view tableName) {
    const CatalogTable* table = FindCatalogTable(tableName);
    if (table == nullptr) throw std::invalid_argument("no table " + std::string(tableName));
    auto& records = File(table->dataFile);
    // The new record is zero-filled, so fields a test leaves unset read as zero bytes.
    records.emplace_back(LengthOf(table->dataFile));
    return {table, records.back()};
  }
  HandRecord AppendToFile(std::uint16_t id) {
    auto& records = File(id);
    records.emplace_back(LengthOf(id));
    return {nullptr, records.back()};
  }
  std::uint32_t Count(std::uint16_t id) { return static_cast<std::uint32_t>(File(id).size()); }
  void Omit(std::uint16_t id) { omitted_[id] = true; }

  void Write(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir);
    for (const FileRegistryEntry& e : FileRegistry()) {
      if (!e.HasFile() || omitted_.count(e.id)) continue;
      const auto it = files_.find(e.id);
      if (!IsRequiredFile(e.id) && it == files_.end()) continue;
      std::ofstream out(dir / std::string(e.name), std::ios::binary | std::ios::trunc);
      // A required file without records has already been created empty by the stream above.
      if (it == files_.end()) continue;
      for (const auto& record : it->second) {
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
      }
    }
  }

 private:
  static std::size_t LengthOf(std::uint16_t id) {
    const FileRegistryEntry* e = FindRegistryEntry(id);
    return e ? e->recordLength : 0;
  }
  // Looking up a number creates its entry, so even Count on an optional file makes Write create
  // that file.
  std::vector<std::vector<std::byte>>& File(std::uint16_t id) { return files_[id]; }

  std::map<std::uint16_t, std::vector<std::vector<std::byte>>> files_;
  // Only the presence of a number counts; the stored flag is not read.
  std::map<std::uint16_t, bool> omitted_;
};

}  // namespace corvant::exec_test
