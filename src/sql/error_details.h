// The detail records that follow a prepare's diagnostic and tell the user what is wrong: the
// table or column name that matched nothing (with the closest name there is, when one is
// close), the tables an ambiguous name belongs to, and the token where a clause went wrong.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "sql/table_entry.h"
#include "sql/token_cursor.h"

namespace corvant {

// "No table is named SALES_LEDGR (did you mean SALES_LEDGER?)".
std::string UnknownTableDetail(std::string_view name, std::span<const CatalogTable> tables, char separator);

// "No column is named NAMEX in SALES_LEDGER (did you mean NAME?)", or for a qualified name
// "SALES_LEDGER (S) has no column NAMEX" and "No table of the FROM clause is named X".
std::string UnknownColumnDetail(const std::optional<std::string>& qualifier, std::string_view name,
                                std::span<const TableEntry> tables, char separator);

// "NAME is a column of both SALES_LEDGER and PURCHASE_LEDGER: name it with its table, as
// S.NAME".
std::string AmbiguousColumnDetail(std::string_view name, const TableEntry& first, const TableEntry& second);

// "Near \"WHER\" in the FROM clause", or "At the end of the select list". `where` names the
// clause ("the FROM clause").
std::string NearDetail(const TokenCursor& at, std::string_view where);

}  // namespace corvant
