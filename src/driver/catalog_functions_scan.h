// The rows of SQLTables and SQLColumns: a walk over the connection's table list and the
// column definitions of the catalog, with the name patterns clients give.
#pragma once

#include <string>
#include <string_view>

#include "connect/connection.h"
#include "driver/catalog_functions_result.h"
#include "driver/odbc_api.h"

namespace corvant {

// A table or column name pattern. Empty matches every name; a last character "%" matches
// every name beginning with the characters before it; anything else matches only the name
// equal to it. Names compare without regard to case, the separator character matching "_".
// "_" and any other "%" are ordinary characters: there is no escape character.
class NamePattern {
 public:
  // From a catalog function's argument: a null pointer matches every name, SQL_NTS stands
  // for a NUL-terminated text, and only the first 64 characters count. Throws DriverError
  // "Invalid string or buffer length" for another negative length.
  static NamePattern From(const SQLCHAR* text, SQLSMALLINT length);
  static NamePattern Any() { return NamePattern(); }

  bool Matches(std::string_view catalogName, char separator) const;
  bool empty() const { return text_.empty(); }
  std::string_view text() const { return text_; }

 private:
  std::string text_;
  bool prefix_ = false;
};

// Whether SQLTables' table type list asks for tables: no list, an empty one or "%" does, and
// so does a list naming TABLE ('TABLE' quoted or not, in any case).
bool TableTypeRequested(const SQLCHAR* types, SQLSMALLINT length);

// The company's decimal places for unit prices and quantities as its company record holds
// them now (the application may have changed them since the connect); the connection's copy
// of the record when it cannot be read. The connection itself is left alone, since other
// statements of it may be reading it.
struct CompanyDecimals {
  std::uint16_t unitPrice = 0;
  std::uint16_t quantity = 0;
};
CompanyDecimals CurrentCompanyDecimals(Connection& connection);

// One SQLTables row per table of the list whose name matches and that the user may read, in
// list order.
void ScanTables(CatalogResultSet& rows, const Connection& connection, const NamePattern& table);
// One SQLColumns row per column of the matching tables whose name matches, tables in list
// order and columns in catalog order.
void ScanColumns(CatalogResultSet& rows, const Connection& connection, const NamePattern& table,
                 const NamePattern& column, const CompanyDecimals& decimals);

}  // namespace corvant
