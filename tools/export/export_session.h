// Exporting a query's result as CSV through the driver's own ODBC interface: the tool links
// the driver library and calls its exported functions, with no Driver Manager between.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace corvant {

class ProgressBar;

// A failure, with the driver's diagnostics ("[S0002] Table not found", one per line).
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ExportSummary {
  std::uint64_t rows = 0;
  std::uint16_t columns = 0;
};

// Connects with the connection string, runs the statement and writes its header and rows to
// out. The progress bar is driven by the driver's progress callback while the statement
// executes, then by the rows written.
ExportSummary ExportQuery(const std::string& connectionString, const std::string& sql, std::FILE* out,
                          ProgressBar& progress);

}  // namespace corvant
