// The constant catalog data, compiled from the column and table rows of this directory.
// Use the accessors of catalog/catalog.h; this header is for the catalog layer itself.
#pragma once

#include <span>

#include "catalog/catalog.h"

namespace corvant::catalog_data {

// All 101 tables in table-list order, REMITTANCE last.
std::span<const CatalogTable> AllTables();
// The main list: every table but REMITTANCE.
std::span<const CatalogTable> MainTables();

}  // namespace corvant::catalog_data
