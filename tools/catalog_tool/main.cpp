// corvant-catalog [--files]
// Prints the table catalog (or, with --files, the data file registry) compiled into the
// driver as tab-separated text with a header line.
#include <cstring>
#include <iostream>

#include "catalog/catalog_listing.h"

int main(int argc, char** argv) {
  bool files = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--files") == 0) {
      files = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << "usage: corvant-catalog [--files]\n"
                   "  prints every catalog column (or, with --files, every registered data file)\n"
                   "  as tab-separated text with a header line\n";
      return 0;
    } else {
      std::cerr << "corvant-catalog: unknown argument '" << argv[i] << "'\n"
                << "usage: corvant-catalog [--files]\n";
      return 2;
    }
  }
  if (files) {
    corvant::WriteFileListing(std::cout);
  } else {
    corvant::WriteCatalogListing(std::cout);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
