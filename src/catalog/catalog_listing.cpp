/*
 * Prints the catalog and the file registry as tab-separated text by walking their entries in
 * stored order. Values are written unescaped, so a tab inside a name or description would shift
 * the fields after it.
 */
#include "catalog/catalog_listing.h"

#include "catalog/catalog.h"
#include "catalog/file_registry.h"

namespace corvant {

void WriteCatalogListing(std::ostream& out) {
  out << "table\ttable_number\tdata_file\tindex_file\trecord_length\tcolumn\tsql_type\tlength"
         "\tscale\toffset\tcode\tkey\towner\tdescription\n";
  for (const auto& table : CatalogTables()) {
    for (const auto& column : ColumnsOf(table)) {
      // The order of these values must match the header line above.
      out << table.name << '\t' << table.tableNumber << '\t' << table.dataFile << '\t'
          << table.indexFile << '\t' << table.recordLength << '\t' << column.name << '\t'
          << column.sqlType << '\t' << column.length << '\t' << column.scale << '\t'
          << column.offset << '\t' << column.code << '\t' << column.keyIndex << '\t'
          << column.ownerTable << '\t' << column.description << '\n';
    }
  }
}

void WriteFileListing(std::ostream& out) {
  out << "id\tname\trecord_length\tduplicate_keys\tkey_type\n";
  for (const auto& entry : FileRegistry()) {
    // Ids without a file name are left out, so the printed ids may have gaps.
    if (!entry.HasFile()) continue;
    out << entry.id << '\t' << entry.name << '\t' << entry.recordLength << '\t'
        << (entry.duplicateKeys ? 1 : 0) << '\t' << static_cast<unsigned>(entry.keyType) << '\n';
  }
}

}  // namespace corvant
