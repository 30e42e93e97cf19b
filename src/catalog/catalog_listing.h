// The catalog and the file registry as tab-separated text, as corvant-catalog prints them.
#pragma once

#include <ostream>

namespace corvant {

// Header line, then one line per column that exists for its table, tables in table-list
// order and columns in catalog order. Scales are as stored (101 and 102 unresolved).
void WriteCatalogListing(std::ostream& out);

// Header line, then one line per registry file id that has a file name.
void WriteFileListing(std::ostream& out);

}  // namespace corvant
