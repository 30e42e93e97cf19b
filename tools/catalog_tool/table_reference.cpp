#include "catalog_tool/table_reference.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "accounts/computed_column.h"
#include "catalog/catalog.h"
#include "catalog/file_registry.h"
#include "catalog/memo_source.h"
#include "connect/logon.h"
#include "sql/link_table.h"
#include "sql/plan_tables.h"

namespace corvant {
namespace {

// The diagram's groups, by table name: a name ending in "*" stands for every table it begins.
constexpr std::pair<std::string_view, std::string_view> kAreas[] = {
    {"SALES_LEDGER", "Ledgers"},        {"PURCHASE_LEDGER", "Ledgers"}, {"NOMINAL_LEDGER", "Ledgers"},
    {"AUDIT_HISTORY_*", "Audit history"}, {"AUDIT_*", "Audit trail"},  {"DISPUTE_REASON", "Audit trail"},
    {"INVOICE*", "Documents"},          {"SALES_ORDER", "Documents"},   {"SOP_ITEM", "Documents"},
    {"PURCHASE_ORDER", "Documents"},    {"POP_ITEM", "Documents"},      {"STOCK*", "Stock"},
    {"CHART_LIST", "Charts"},           {"CAT_TITLE", "Charts"},        {"CATEGORY", "Charts"},
    {"FIXED_ASSET*", "Fixed assets"},   {"PROJECT*", "Projects"},
};

std::string_view AreaOf(std::string_view table) {
  for (const auto& [pattern, area] : kAreas) {
    if (pattern.back() == '*' ? table.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1)
                              : table == pattern) {
      return area;
    }
  }
  return "Other";
}

std::string FileName(std::uint16_t id) {
  const FileRegistryEntry* entry = FindRegistryEntry(id);
  return entry != nullptr && entry->HasFile() ? std::string(entry->name) : "file " + std::to_string(id);
}

std::string TypeText(const CatalogColumn& column) {
  const std::string size = "(" + std::to_string(ColumnSize(column)) + ")";
  switch (column.sqlType) {
    case kSqlVarChar: return "VARCHAR" + size;
    case kSqlChar: return "CHAR" + size;
    case kSqlLongVarChar: return "LONGVARCHAR";
    case kSqlBinary: return "BINARY" + size;
    case kSqlInteger: return "INTEGER";
    case kSqlSmallInt: return "SMALLINT";
    case kSqlTinyInt: return "TINYINT";
    case kSqlDate: return "DATE";
    case kSqlTime: return "TIME";
    case kSqlTimestamp: return "TIMESTAMP";
    case kSqlDouble:
      if (column.scale == kScaleUnitPrice) return "DOUBLE, the company's unit-price decimals";
      if (column.scale == kScaleQuantity) return "DOUBLE, the company's quantity decimals";
      if (column.scale == 0) return "DOUBLE";
      return "DOUBLE, " + std::to_string(column.scale) + (column.scale == 1 ? " decimal" : " decimals");
    default: return "type " + std::to_string(column.sqlType);
  }
}

std::string JoinedWithAnd(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

// "stored at byte 12", or what a computation takes besides the table's record.
std::string Origin(const CatalogTable& table, const CatalogColumn& column) {
  if (!column.IsComputed()) {
    if (column.sqlType == kSqlLongVarChar) {
      if (const auto memo = MemoSourceOf(table.tableNumber)) {
        return "stored at byte " + std::to_string(column.offset) + ": the offset of its text in " + FileName(memo->fileId);
      }
    }
    return "stored at byte " + std::to_string(column.offset);
  }
  const std::string code = "computed (code " + std::to_string(column.code) + ")";
  const ComputationEntry* computation = FindComputation(column.code);
  if (computation == nullptr) return code + ", not yet: NULL";
  std::vector<std::string> uses;
  constexpr std::pair<std::uint8_t, std::string_view> kNeeds[] = {
      {kNeedsSplitHeader, "the split's audit header"},   {kNeedsAgedBalances, "the aged balances"},
      {kNeedsVatAnalysis, "the VAT analysis"},           {kNeedsDocumentTotals, "the document's totals"},
      {kNeedsTaxRateAnalysis, "the tax-rate analysis"},  {kNeedsControlAccounts, "the tax codes and control accounts"},
  };
  for (const auto& [flag, text] : kNeeds) {
    if ((computation->needs & flag) != 0) uses.emplace_back(text);
  }
  for (const std::uint16_t file : FilesReadBy(column.code)) uses.push_back(FileName(file));
  if (computation->reads == RecordBytes::Source) uses.insert(uses.begin(), "its own bytes at byte " + std::to_string(column.offset));
  return uses.empty() ? code : code + " from " + JoinedWithAnd(uses);
}

// The index the planner may position this table's scan in by the column; empty for none.
std::string KeyOf(const CatalogTable& table, const CatalogColumn& column) {
  const std::uint16_t key = UsableKeyIndex(CatalogTables(), table, column);
  if (key == 0) return {};
  if ((key & kRecordNumberKeyBit) != 0) return "the record number";
  const FileRegistryEntry* entry = FindRegistryEntry(key);
  const std::string name = FileName(key);
  return entry != nullptr && entry->duplicateKeys ? name + " (keys repeat)" : name;
}

std::string Link(std::string_view table) { return "[" + std::string(table) + "](" + std::string(table) + ".md)"; }

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string StorageText(const CatalogTable& table) {
  if (const WorkFileSlot* slot = FindWorkFileSlot(table.dataFile)) {
    if (slot->prefix.empty()) return "the chart-of-accounts layout files `n.COA`";
    return "the report work files `" + std::string(slot->prefix) + ".nnn.VKX` (the connection's UFID gives nnn)";
  }
  return "`" + FileName(table.dataFile) + "`";
}

std::string OrderText(const CatalogTable& table) {
  if (table.indexFile == 0) return "record order";
  if (table.IsRecordNumberKeyed()) return "record order, the record number being its key";
  return "the order of `" + FileName(table.indexFile) + "`";
}

}  // namespace

std::string TablePage(std::string_view tableName) {
  const CatalogTable* table = FindCatalogTable(tableName);
  if (table == nullptr) return {};
  std::ostringstream out;
  out << "# " << table->name << "\n\n"
      << "[All tables](README.md) · table " << table->tableNumber << " · " << ColumnCount(*table) << " columns\n\n"
      << "Records of " << StorageText(*table) << ", " << table->recordLength << " bytes each, read in "
      << OrderText(*table) << ".";
  if (TableRightsByte(table->tableNumber) >= 0) out << " A user's rights in the company may withhold it.";
  out << "\n\n## Columns\n\n"
      << "| Column | Type | Bytes | Description | Stored or computed | Key |\n"
      << "|---|---|---|---|---|---|\n";
  std::vector<std::pair<std::string, std::string>> keys;
  for (const CatalogColumn& column : ColumnsOf(*table)) {
    const std::string key = KeyOf(*table, column);
    if (!key.empty()) keys.emplace_back(column.name, key);
    out << "| " << column.name << " | " << TypeText(column) << " | " << column.length << " | "
        << Escaped(column.description) << " | " << Origin(*table, column) << " | " << key << " |\n";
  }

  out << "\n## Keys the planner can use\n\n";
  if (keys.empty()) {
    out << "None: every condition on this table is tested row by row.\n";
  } else {
    out << "An equality, a range or `LIKE 'AB%'` on these columns, against a literal, a parameter or a "
           "column of a table read earlier, positions the scan in the index ([planning](../planning.md)):\n\n";
    for (const auto& [column, key] : keys) out << "- " << column << ": " << key << "\n";
  }

  out << "\n## Joins through the link table\n\n";
  std::vector<std::string> joins;
  for (const LinkRow& row : LinkTable()) {
    const bool parent = row.parentTable == table->name, child = row.childTable == table->name;
    if (!parent && !child) continue;
    std::string line = "- " + std::string(parent ? "to " : "from ") + Link(parent ? row.childTable : row.parentTable) +
                       ": `" + std::string(row.parentTable) + "." + std::string(row.parentColumn) + " = " +
                       std::string(row.childTable) + "." + std::string(row.childColumn) + "`, " +
                       (parent ? "its own " + std::string(row.childTable) + " records" : "the " + std::string(row.parentTable) +
                                                                                            " record it belongs to") +
                       " through the record chain (link " + std::to_string(row.kind) + ")";
    joins.push_back(line);
  }
  if (joins.empty()) {
    out << "None: joins with other tables compare their columns row by row, or through a key above.\n";
  } else {
    out << "An equality on these columns reads the linked records through the chains stored in the files "
           "instead of the whole table:\n\n";
    for (const std::string& line : joins) out << line << "\n";
  }
  return out.str();
}

std::string IndexPage() {
  std::ostringstream out;
  out << "# The tables\n\n"
      << "Generated by `corvant-catalog --markdown docs/tables` (`make tables`) from the catalog compiled into "
         "the driver; do not edit by hand. Every table's page lists its columns with their types, descriptions and "
         "whether they are stored or computed, the keys the planner can use and the tables it joins to.\n\n"
      << "![How the ledgers, the audit trail, the documents and stock join](joins.svg)\n\n"
      << "| Table | Number | Records of | Columns | Joins to |\n|---|---|---|---|---|\n";
  for (const CatalogTable& table : CatalogTables()) {
    std::set<std::string_view> partners;
    for (const LinkRow& row : LinkTable()) {
      if (row.parentTable == table.name) partners.insert(row.childTable);
      if (row.childTable == table.name) partners.insert(row.parentTable);
    }
    std::string joins;
    for (std::string_view partner : partners) joins += (joins.empty() ? "" : ", ") + std::string(partner);
    out << "| " << Link(table.name) << " | " << table.tableNumber << " | " << StorageText(table) << " | "
        << ColumnCount(table) << " | " << joins << " |\n";
  }
  return out.str();
}

std::string JoinDiagram() {
  // One edge per parent and child, labelled with every column pair that links them.
  std::map<std::pair<std::string_view, std::string_view>, std::vector<std::string>> edges;
  std::map<std::string_view, std::set<std::string_view>> areas;
  for (const LinkRow& row : LinkTable()) {
    auto& labels = edges[{row.parentTable, row.childTable}];
    std::string label = std::string(row.parentColumn) + " = " + std::string(row.childColumn);
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    areas[AreaOf(row.parentTable)].insert(row.parentTable);
    areas[AreaOf(row.childTable)].insert(row.childTable);
  }
  std::ostringstream out;
  out << "// Generated by corvant-catalog --markdown from the driver's link table; do not edit by hand.\n"
      << "digraph joins {\n"
      << "  rankdir=LR;\n  fontname=\"Helvetica\";\n  node [shape=box, style=rounded, fontname=\"Helvetica\", fontsize=11];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=9];\n";
  int cluster = 0;
  for (const auto& [area, tables] : areas) {
    out << "  subgraph cluster_" << cluster++ << " {\n    label=\"" << area << "\";\n    style=dashed;\n";
    for (std::string_view table : tables) out << "    " << table << " [URL=\"" << table << ".md\"];\n";
    out << "  }\n";
  }
  for (const auto& [pair, labels] : edges) {
    std::string label;
    for (const std::string& l : labels) label += (label.empty() ? "" : "\\n") + l;
    out << "  " << pair.first << " -> " << pair.second << " [label=\"" << label << "\"];\n";
  }
  out << "}\n";
  return out.str();
}

void WriteTableReference(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  std::set<std::string> written;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::filesystem::filesystem_error("cannot write", directory / name, std::make_error_code(std::errc::io_error));
    written.insert(name);
  };
  write("README.md", IndexPage());
  write("joins.dot", JoinDiagram());
  for (const CatalogTable& table : CatalogTables()) write(std::string(table.name) + ".md", TablePage(table.name));
  // A page of a table the catalog no longer has would mislead.
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".md" && !written.contains(name)) std::filesystem::remove(entry.path());
  }
}

}  // namespace corvant
