// corvant-catalog [--files | --markdown DIR]
// Prints the table catalog (or, with --files, the data file registry) compiled into the
// driver as tab-separated text with a header line; --markdown writes the table reference
// (a page per table, an index and the join diagram's Graphviz source) into DIR.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "catalog/catalog_listing.h"
#include "catalog_tool/table_reference.h"

namespace {

constexpr const char* kUsage =
    "usage: corvant-catalog [--files | --markdown DIR]\n"
    "  prints every catalog column (or, with --files, every registered data file) as\n"
    "  tab-separated text with a header line; --markdown writes DIR/README.md, a page per\n"
    "  table and DIR/joins.dot (dot -Tsvg makes the diagram)\n";

}  // namespace

int main(int argc, char** argv) {
  bool files = false;
  std::string markdown;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--files") == 0) {
      files = true;
    } else if (std::strcmp(argv[i], "--markdown") == 0 && i + 1 < argc) {
      markdown = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "corvant-catalog: unknown argument '" << argv[i] << "'\n" << kUsage;
      return 2;
    }
  }
  if (files && !markdown.empty()) {
    std::cerr << "corvant-catalog: --files and --markdown go one at a time\n" << kUsage;
    return 2;
  }
  if (!markdown.empty()) {
    try {
      corvant::WriteTableReference(markdown);
    } catch (const std::exception& e) {
      std::cerr << "corvant-catalog: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (files) {
    corvant::WriteFileListing(std::cout);
  } else {
    corvant::WriteCatalogListing(std::cout);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
