/*
 * Builds catalog rows in one reused buffer, passes each to a ResultFile and later serves them back
 * by position. A row goes through NewRow, the setters and EndRow; Finish follows the last row and
 * comes before reading. LoadRow points current_ at a stored row and Value decodes columns from it,
 * so Value answers NULL while no row is loaded.
 */
#include "driver/catalog_functions_result.h"

#include <cstring>

namespace corvant {
namespace {

std::vector<std::uint16_t> Lengths(std::span<const CatalogColumnTemplate> columns) {
  std::vector<std::uint16_t> lengths;
  lengths.reserve(columns.size());
  for (const CatalogColumnTemplate& c : columns) lengths.push_back(c.length);
  return lengths;
}

// Result rows may use three quarters of a budget; this one holds exactly the row block.
constexpr std::size_t kBlockBudget = kCatalogRowBlockBytes / 3 * 4;

bool IsText(SQLSMALLINT type) { return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR; }

}  // namespace

// rows_ is constructed from budget_, so budget_ must stay declared before it in the class.
CatalogResultSet::CatalogResultSet(std::span<const CatalogColumnTemplate> columns, const platform::TempFile* spill)
    : layout_(Lengths(columns)), budget_(kBlockBudget), rows_(spill, budget_) {
  columns_.reserve(columns.size());
  for (const CatalogColumnTemplate& c : columns) {
    columns_.push_back(ResultColumn{std::string(c.name), c.sqlType, c.length, 0, c.nullable, false});
  }
  rows_.StartRows(layout_.RowLength());
  building_.resize(layout_.RowLength());
}

// The 0xFF fill is what makes a column that no setter touches read back as NULL.
void CatalogResultSet::NewRow() { std::memset(building_.data(), 0xFF, building_.size()); }

void CatalogResultSet::SetText(std::size_t column, std::string_view text) {
  if (layout_.MaxLength(column) == 0) return;
  StoreValue(building_.data(), layout_, column, std::as_bytes(std::span(text.data(), text.size())));
}

void CatalogResultSet::SetNumber(std::size_t column, std::int64_t value) {
  const std::size_t width = layout_.MaxLength(column);
  if (width == 0) return;
  // Little-endian, the low-order bytes in the column's width.
  std::byte bytes[8] = {};
  for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  // In a column 2 bytes wide, 300 (0x012C) is stored as 2C 01; higher bytes of a larger value are
  // dropped.
  StoreValue(building_.data(), layout_, column, std::span<const std::byte>(bytes, width < 8 ? width : 8));
}

void CatalogResultSet::EndRow() { rows_.WriteResultRow(building_.data()); }

void CatalogResultSet::Finish() { rows_.TruncateResultFile(); }

bool CatalogResultSet::LoadRow(std::uint32_t position) {
  current_ = rows_.RowAt(position);
  return current_ != nullptr;
}

StoredValue CatalogResultSet::Value(std::size_t column) {
  const ResultColumn& c = columns_[column];
  StoredValue v{c.sqlType, {}, true, -1};
  if (current_ == nullptr || IsNullValue(current_, layout_, column)) return v;
  const char* at = reinterpret_cast<const char*>(current_ + layout_.ValueOffset(column));
  std::size_t n = layout_.MaxLength(column);
  if (IsText(c.sqlType)) {
    // A text shorter than its column ends at the first NUL; one that fills the column has none and
    // keeps the full width. The result is a view into the row, not a copy.
    const void* nul = std::memchr(at, 0, n);
    if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - at);
  }
  v.bytes = std::string_view(at, n);
  v.is_null = false;
  return v;
}

}  // namespace corvant
