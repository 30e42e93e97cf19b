// One fixed-length record of a company file, being filled before it is written. A new record
// is all zero bytes: empty texts, zero numbers, no date, not deleted — what the application
// leaves in fields nobody set.
//
// Stored columns are set by name through the catalog (SetValue), which checks the value
// against the column's SQL type and width. Fields that no column shows (record-number links,
// coded bytes behind computed columns, the files without a table) are set with the Put*
// helpers at their byte offsets; the builder wraps the common ones in named helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "company_writer/field_value.h"

namespace corvant {

class Record {
 public:
  // A record of a catalog table, of the table's record length.
  explicit Record(const CatalogTable& table);
  // A record of a table whose file records are shorter than its buffer (PAYMENT_METHOD).
  Record(const CatalogTable& table, std::uint32_t length);
  // A record of a file that no table reads (or that is written without its table), named for
  // messages.
  Record(std::uint32_t length, std::string name);

  const CatalogTable* table() const noexcept { return table_; }
  const std::string& name() const noexcept { return name_; }
  std::size_t size() const noexcept { return bytes_.size(); }
  std::span<const std::byte> bytes() const noexcept { return bytes_; }
  std::span<std::byte> bytes() noexcept { return bytes_; }

  // Record number in its file (from 1), set when the record is appended to a company.
  std::uint32_t number() const noexcept { return number_; }
  void set_number(std::uint32_t number) noexcept { number_ = number; }

  // Sets a stored column of the record's table. WriterError for an unknown column, a computed
  // column, a value of the wrong kind, a number out of the field's range or a text longer
  // than the field.
  Record& SetValue(std::string_view column, const FieldValue& value);
  // Sets a column of another table sharing this record layout's bytes (INVOICE and its
  // orders, the ledgers): checked against that table's columns.
  Record& SetValue(const CatalogTable& table, std::string_view column, const FieldValue& value);
  // The bytes under a computed column whose computation reads them (COMPANYID stored between
  // braces, EMPLOYER_REFERENCE, a CURRENCY byte), checked against the column like SetValue.
  // A whole number given for a coded text column (a TYPE shown as its abbreviation) is the
  // code's byte.
  Record& SetStoredValue(std::string_view column, const FieldValue& value);
  // All 0xFF bytes under a column, which the driver reads as NULL (a damaged or unset amount).
  Record& SetNullValue(std::string_view column);

  // Raw little-endian fields. WriterError when the field would reach past the record.
  Record& PutU8(std::size_t offset, std::uint8_t value);
  Record& PutI8(std::size_t offset, std::int8_t value) { return PutU8(offset, static_cast<std::uint8_t>(value)); }
  Record& PutU16(std::size_t offset, std::uint16_t value);
  Record& PutI16(std::size_t offset, std::int16_t value) { return PutU16(offset, static_cast<std::uint16_t>(value)); }
  Record& PutU32(std::size_t offset, std::uint32_t value);
  Record& PutDouble(std::size_t offset, double value);
  // A NUL-terminated text in a field of width bytes (at most width - 1 characters).
  Record& PutText(std::size_t offset, std::size_t width, std::string_view text);
  Record& Fill(std::size_t offset, std::size_t width, std::uint8_t byte);
  // The record-deleted flag in the last byte.
  Record& MarkDeleted(bool deleted = true);

  std::uint8_t U8(std::size_t offset) const;
  std::uint16_t U16(std::size_t offset) const;
  std::uint32_t U32(std::size_t offset) const;
  double Double(std::size_t offset) const;
  std::string Text(std::size_t offset, std::size_t width) const;

 private:
  void CheckField(std::size_t offset, std::size_t width) const;
  void Store(const CatalogTable& table, const CatalogColumn& column, const FieldValue& value);

  const CatalogTable* table_ = nullptr;
  std::string name_;
  std::vector<std::byte> bytes_;
  std::uint32_t number_ = 0;
};

}  // namespace corvant
