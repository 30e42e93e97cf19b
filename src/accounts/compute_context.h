// What a computation sees. ComputeContext is a statement's: its tables' working contexts, the
// connection (the company's files, the company record, the ledger texts, the report dates),
// the company data of the execution and a small cache of look-ups. FieldComputation is one
// call's: the field being computed, its table and the column's source bytes, with the
// writers that store a value in the field's own storage in the storage form of its SQL type.
//
// Computations report no errors: a record that cannot be read, a key that is not found or a
// number out of range gives the empty text, 0 or NULL, as each one says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "accounts/company_data.h"
#include "accounts/row_context.h"
#include "accounts/stock_item_cache.h"
#include "accounts/vat_rules.h"
#include "connect/connection.h"
#include "files/record_field.h"

namespace corvant {

// Texts looked up in other files (a department's name, an account status, a bank account's
// nominal name), kept for one execution so that the same key met row after row is read once.
// Direct-mapped and bounded: a key that falls on a taken slot replaces the entry there.
class LookupCache {
 public:
  // The kinds of look-up; a kind and a key name one entry.
  enum class Kind : std::uint8_t {
    AccountStatus, Department, StockCategory, Courier, BankName,
    BankSuppression,  // a bank account's suppression word (2 bytes); empty: no such account
    NominalType,      // a nominal account's ACCOUNT_TYPE (1 byte); empty: no such account
  };

  const std::string* Find(Kind kind, std::uint64_t key) const {
    const Entry& e = entries_[Slot(kind, key)];
    return e.used && e.kind == kind && e.key == key ? &e.value : nullptr;
  }
  const std::string& Store(Kind kind, std::uint64_t key, std::string_view value) {
    Entry& e = entries_[Slot(kind, key)];
    e.used = true;
    e.kind = kind;
    e.key = key;
    e.value.assign(value);
    return e.value;
  }
  void Clear() {
    for (Entry& e : entries_) e.used = false;
  }

 private:
  static constexpr std::size_t kSlots = 256;
  struct Entry {
    std::uint64_t key = 0;
    Kind kind = Kind::AccountStatus;
    bool used = false;
    std::string value;
  };
  static std::size_t Slot(Kind kind, std::uint64_t key) {
    std::uint64_t h = (key ^ (static_cast<std::uint64_t>(kind) << 56)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 56) % kSlots;
  }
  std::array<Entry, kSlots> entries_{};
};

// Text `key` of up to 8 characters as a cache key.
inline std::uint64_t TextCacheKey(std::string_view key) {
  std::uint64_t k = 0;
  std::memcpy(&k, key.data(), std::min<std::size_t>(key.size(), 8));
  return k;
}

struct ComputeContext {
  std::span<TableContext> tables;
  Connection* connection = nullptr;
  const CompanyData* company = nullptr;
  LookupCache lookups;
  int groupDifferentAccounts = -1;  // VORN.INI [VOKA] GroupDifferentAccounts, read when first needed
  // The CIS control nominal account of CISSETUP.DTA, read when first needed (VAT analysis).
  std::string cisControlNominal;
  bool cisControlNominalRead = false;
  StockItemCache stockItems;  // stock items by code (accounts/stock_record.h FindStockItem)
  // What the VAT analysis takes of the company record and the tax code table, once for the
  // scan (accounts/vat_analysis.cpp VatRowsOf), with the last header whose word it read.
  struct VatFacts {
    VatCompany company;
    std::array<VatTaxCode, kTaxCodeCount> codes;
    std::uint16_t headerFile = 0;
    std::uint32_t header = 0;  // 0: none
    bool suppressed = false;
  };
  std::optional<VatFacts> vatFacts;

  // The records of a company file as the execution first counted them, for the chain walks
  // that run for every record of a scan (a file's size is then asked once, not per walk).
  std::uint32_t RecordsOf(std::uint16_t fileId) {
    if (fileId >= recordCounts.size()) return RecordCount(connection->files[fileId]);
    std::uint32_t& count = recordCounts[fileId];
    if (count == kNotCounted) count = RecordCount(connection->files[fileId]);
    return count;
  }

  // At the start of every execution, after PrepareTableContexts.
  void Begin(std::span<TableContext> statementTables, Connection& c, const CompanyData& data) {
    tables = statementTables;
    connection = &c;
    company = &data;
    lookups.Clear();
    groupDifferentAccounts = -1;
    cisControlNominalRead = false;
    recordCounts.fill(kNotCounted);
    stockItems.Clear();
    vatFacts.reset();
  }
  const ReportValues& Report() const { return connection->report; }

 private:
  static constexpr std::uint32_t kNotCounted = 0xFFFFFFFF;
  std::array<std::uint32_t, kRegistryFileCount> recordCounts{};

 public:
  std::span<const std::byte> CompanyRecord() const {
    return {reinterpret_cast<const std::byte*>(connection->companyRecord.data()), connection->companyRecord.size()};
  }
};

class FieldComputation {
 public:
  FieldComputation(ComputeContext& context, TableContext& t, FieldContext& f) : cx(context), table(t), field(f) {}

  ComputeContext& cx;
  TableContext& table;
  FieldContext& field;

  const CatalogColumn& Column() const { return *field.column; }
  std::uint16_t Code() const { return field.column->code; }
  std::span<const std::byte> Record() const { return table.Record(); }
  // The column's bytes of the record, cut at the record's end.
  std::span<const std::byte> Source() const { return FieldBytes(table.Record(), field.column->offset, field.column->length); }
  std::uint8_t SourceByte() const {
    const auto s = Source();
    return s.empty() ? 0 : std::to_integer<std::uint8_t>(s[0]);
  }
  std::uint16_t SourceU16() const { return FieldU16(Record(), field.column->offset); }
  std::uint32_t SourceU32() const { return FieldU32(Record(), field.column->offset); }
  double SourceDouble() const { return FieldDouble(Record(), field.column->offset); }
  std::string_view SourceText() const { return FieldText(Record(), field.column->offset, field.column->length); }

  // A text, cut to the column's length less its terminator.
  void SetText(std::string_view text) {
    const std::size_t room = std::min<std::size_t>(field.column->length, field.own.size());
    if (room == 0) return;
    const std::size_t n = std::min(text.size(), room - 1);
    if (n > 0) std::memcpy(field.own.data(), text.data(), n);  // an empty view may hold no pointer
    std::memset(field.own.data() + n, 0, room - n);
  }
  // A whole number in the storage form of the column's type (a DATE column takes a day number).
  void SetNumber(std::int64_t n) {
    std::byte* out = field.own.data();
    switch (field.column->sqlType) {
      case kSqlTinyInt: out[0] = static_cast<std::byte>(n & 0xFF); break;
      case kSqlSmallInt:
      case kSqlDate: Store(static_cast<std::uint16_t>(n)); break;
      case kSqlDouble: Store(static_cast<double>(n)); break;
      default: Store(static_cast<std::uint32_t>(n)); break;
    }
  }
  void SetDouble(double v) {
    if (field.column->sqlType == kSqlDouble) {
      Store(v);
    } else {
      SetNumber(static_cast<std::int64_t>(v));
    }
  }
  // The column's stored bytes, as a stored column shows them.
  void SetStored() {
    const auto s = Source();
    std::memset(field.own.data(), 0, std::min<std::size_t>(field.own.size(), field.column->length));
    std::memcpy(field.own.data(), s.data(), std::min(s.size(), field.own.size()));
  }
  void SetNull() { field.length = kNullValue; }

 private:
  template <class T>
  void Store(T v) {
    std::memcpy(field.own.data(), &v, sizeof v);
  }
};

}  // namespace corvant
