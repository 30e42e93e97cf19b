/*
 * Turns the connection's table list and column definitions into result rows, keeping what the
 * client's patterns and the user's rights let through. A pattern is parsed once by
 * NamePattern::From and then tested against each candidate name by Matches. Both scans filter
 * tables through Listed, so they agree on which tables exist for this user. Names are compared in
 * their catalog form and converted to the client's form only when stored. The scans only add rows;
 * finishing the result set is left to the caller.
 */
#include "driver/catalog_functions_scan.h"

#include <array>
#include <cctype>
#include <cstring>

#include "catalog/file_registry.h"
#include "connect/logon.h"
#include "conversion/client_string.h"
#include "driver/catalog_functions_templates.h"
#include "diag/error.h"
#include "diag/trace.h"
#include "driver/type_info_table.h"
#include "files/data_file.h"
#include "files/record_field.h"
#include "sql/names.h"

namespace corvant {
namespace {

constexpr std::size_t kPatternLength = 64;
constexpr std::uint16_t kItemTextCode = 43;  // the item texts of documents, read from the item-text memo
constexpr std::int64_t kRadix = 10;

void TraceCatalog(std::string_view text) {
  if (Trace().On(TraceCategory::Catalog)) TraceWrite(text);
}

// A column's length in characters as SQLColumns reports it: its stored width, or 32767 for
// the item texts.
std::uint32_t ReportedLength(const CatalogColumn& column) {
  if (column.sqlType == kSqlLongVarChar && column.code == kItemTextCode) return kLongTextLength;
  return ColumnSize(column);
}

}  // namespace

NamePattern NamePattern::From(const SQLCHAR* text, SQLSMALLINT length) {
  NamePattern pattern;
  if (text == nullptr) return pattern;
  const std::optional<std::string_view> given = ClientString(text, length);
  if (!given) Fail(DiagCode::InvalidStringOrBufferLength);
  // The cut comes before the test for "%", so only a "%" within the first 64 characters can make a
  // prefix. "CUST%" becomes text_ "CUST" with prefix_ set, while a lone "%" leaves an empty text_
  // with prefix_ set.
  pattern.text_ = given->substr(0, kPatternLength);
  if (!pattern.text_.empty() && pattern.text_.back() == '%') {
    pattern.text_.pop_back();
    pattern.prefix_ = true;
  }
  return pattern;
}

bool NamePattern::Matches(std::string_view catalogName, char separator) const {
  // Limiting the comparison to the prefix's own length ignores the rest of the catalog name.
  if (prefix_) return CompareName(text_, catalogName, separator, text_.size());
  if (text_.empty()) return true;
  return CompareName(text_, catalogName, separator, kPatternLength);
}

bool TableTypeRequested(const SQLCHAR* types, SQLSMALLINT length) {
  if (types == nullptr) return true;
  // A length that ClientString rejects counts as an empty list here and so asks for tables, where
  // NamePattern::From would throw.
  const std::string_view list = ClientString(types, length).value_or(std::string_view{});
  if (list.find_first_not_of(" ") == std::string_view::npos || list == "%") return true;
  std::size_t start = 0;
  // For 'VIEW','TABLE' the first item ends at the comma at 6 and strips to VIEW; the next starts
  // at 7, ends at the list's size, 14, and strips to TABLE, which matches. After a last item
  // without a match, start passes the size and the loop ends.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = list.substr(start, end - start);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\'')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\'')) item.remove_suffix(1);
    if (CompareName(item, "TABLE", '_')) return true;
    start = end + 1;
  }
  return false;
}

CompanyDecimals CurrentCompanyDecimals(Connection& connection) {
  std::array<std::uint8_t, kCompanyRecordSize> record = connection.companyRecord;
  std::array<std::uint8_t, kCompanyRecordSize> fresh{};
  const auto buffer = std::as_writable_bytes(std::span(fresh));
  // The read goes into a separate buffer, and only a complete record replaces the copy, so a short
  // read cannot mix old and new bytes.
  if (ReadRec(connection.files[file_id::kSetup], 1, buffer) == buffer.size()) record = fresh;
  const auto bytes = std::as_bytes(std::span(record));
  return {FieldU16(bytes, kCompanyUnitDecimalOffset), FieldU16(bytes, kCompanyQtyDecimalOffset)};
}

// A table the catalog functions show: visible, named by the pattern, and readable by the
// user (SQL_ACCESSIBLE_TABLES says every table listed can be selected).
bool Listed(const CatalogTable& entry, const Connection& connection, const NamePattern& table) {
  // The rights check stands last, so it runs only for visible tables whose name matches.
  return entry.hidden == 0 && table.Matches(entry.name, connection.separator) &&
         CheckTableRights(connection, entry.tableNumber);
}

void ScanTables(CatalogResultSet& rows, const Connection& connection, const NamePattern& table) {
  TraceCatalog("{ScanCatalog  SCAN_DATAFILE ");
  for (const CatalogTable& entry : connection.tables) {
    if (!Listed(entry, connection, table)) continue;
    // The category is tested before the call because the argument is a string built for each
    // table, a cost to avoid with tracing off.
    if (Trace().On(TraceCategory::Catalog)) TraceWrite("\r\n{AddCatalogTable " + std::string(entry.name));
    // Columns not set below stay NULL.
    rows.NewRow();
    rows.SetText(tables_column::kTableName, ToClientForm(entry.name, connection.separator));
    rows.SetText(tables_column::kTableType, "TABLE");
    rows.EndRow();
  }
  TraceCatalog("ScanCatalog}\r\n");
}

void ScanColumns(CatalogResultSet& rows, const Connection& connection, const NamePattern& table,
                 const NamePattern& column, const CompanyDecimals& decimals) {
  TraceCatalog("{ScanCatalog  SCAN_COLUMN ");
  // LENGTH counts bytes at the client, as SQL_COLUMN_LENGTH does; PRECISION counts characters.
  const ConversionContext context = ConversionContextFor(connection.codePage);
  for (const CatalogTable& entry : connection.tables) {
    if (!Listed(entry, connection, table)) continue;
    const std::string tableName = ToClientForm(entry.name, connection.separator);
    for (const CatalogColumn& c : ColumnsOf(entry)) {
      if (!column.Matches(c.name, connection.separator)) continue;
      if (Trace().On(TraceCategory::Catalog)) {
        TraceWrite("\r\n{AddCatalogColumn " + std::string(entry.name) + "." + std::string(c.name));
      }
      const std::uint32_t length = ReportedLength(c);
      const std::string_view typeName = TypeName(c.sqlType);
      rows.NewRow();
      rows.SetText(columns_column::kTableName, tableName);
      rows.SetText(columns_column::kColumnName, ToClientForm(c.name, connection.separator));
      rows.SetNumber(columns_column::kDataType, c.sqlType);
      // A type without a name leaves this column NULL rather than empty, and a missing description
      // does the same for the remarks.
      if (!typeName.empty()) rows.SetText(columns_column::kTypeName, typeName);
      rows.SetNumber(columns_column::kPrecision, TypePrecision(c.sqlType, length));
      rows.SetNumber(columns_column::kLength, ClientLength(c.sqlType, length, context));
      // The same character length gives both figures; this one also depends on the connection's
      // code page through context.
      rows.SetNumber(columns_column::kScale, ResolvedScale(c, decimals.unitPrice, decimals.quantity));
      rows.SetNumber(columns_column::kRadix, kRadix);
      // Radix and nullability are the same for every column, whatever its type.
      rows.SetNumber(columns_column::kNullable, SQL_NO_NULLS);
      if (!c.description.empty()) rows.SetText(columns_column::kRemarks, c.description);
      rows.EndRow();
    }
  }
  TraceCatalog("ScanCatalog}\r\n");
}

}  // namespace corvant
