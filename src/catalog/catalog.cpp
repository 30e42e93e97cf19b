// Look-ups over the constant catalog and the connection's table list.
#include "catalog/catalog.h"

#include <new>

#include "catalog/catalog_tables.h"

namespace corvant {
namespace {

// Only a to z change; other bytes pass through, whatever the locale.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Catalog names are upper case with "_"; the caller's separator also stands for "_".
bool NameMatches(std::string_view catalogName, std::string_view name, char separator) {
  // Only the caller's name is folded, so a catalog name with a lower-case letter could never
  // match. With a space as separator, both "pop item" and "pop_item" find POP_ITEM.
  if (catalogName.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i] == separator ? '_' : UpperAscii(name[i]);
    if (c != catalogName[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t ColumnCount(const CatalogTable& table) {
  std::size_t count = 0;
  // Counts by iterating because the iterator skips columns owned by other tables; the size of the
  // shared array would include them.
  for ([[maybe_unused]] const auto& column : ColumnsOf(table)) ++count;
  return count;
}

std::span<const CatalogTable> MainTableList() { return catalog_data::MainTables(); }
const CatalogTable& RemittanceTable() { return catalog_data::AllTables().back(); }
std::span<const CatalogTable> CatalogTables() { return catalog_data::AllTables(); }

const CatalogTable* FindCatalogTable(std::string_view name, char separator) {
  for (const auto& table : CatalogTables()) {
    if (table.hidden == 0 && NameMatches(table.name, name, separator)) return &table;
  }
  return nullptr;
}

// Unlike the look-up by name, this one also returns hidden tables.
const CatalogTable* FindCatalogTableByNumber(std::uint16_t tableNumber) {
  for (const auto& table : CatalogTables()) {
    if (table.tableNumber == tableNumber) return &table;
  }
  return nullptr;
}

const CatalogColumn* FindColumn(const CatalogTable& table, std::string_view name, char separator) {
  for (const auto& column : ColumnsOf(table)) {
    if (NameMatches(column.name, name, separator)) return &column;
  }
  return nullptr;
}

bool AppendTableList(TableList& list, std::span<const CatalogTable> tables) {
  try {
    // Reserving first means the insert below cannot reallocate, so a failure leaves the list as it
    // was. The tables must not be a view of this same list, which growing would invalidate.
    list.reserve(list.size() + tables.size());
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  list.insert(list.end(), tables.begin(), tables.end());
  return true;
}

bool LoadCatalog(TableList& list) {
  bool main = AppendTableList(list, MainTableList());
  // Runs even when the first append failed, so the list may end up holding REMITTANCE alone.
  bool last = AppendTableList(list, std::span<const CatalogTable>(&RemittanceTable(), 1));
  return main && last;
}

}  // namespace corvant
