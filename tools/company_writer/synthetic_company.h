// Large deterministic companies for benchmarks: N audit splits with their headers, usages,
// ledgers, nominal accounts and the split index, and if asked sales invoices with their lines
// and stock assemblies. The audit files are streamed through large
// buffers with memory that does not grow with N; the same N and seed always give the same
// bytes.
#pragma once

#include <cstdint>
#include <filesystem>

#include "company_writer/company_builder.h"

namespace corvant {

struct SyntheticOptions {
  std::uint64_t splits = 1000;  // 1 ... 3,000,000,000
  std::uint64_t seed = 1;
  std::uint32_t invoices = 0;    // sales invoices with their lines (synthetic_documents.h)
  std::uint32_t assemblies = 0;  // stock assemblies; parts come with invoices or assemblies
  // Bytes of the ring buffer of each audit file; 0 for the default. The files do not depend
  // on it (the tests make it small so that records are patched on the file).
  std::size_t bufferBytes = 0;
};

struct SyntheticSummary {
  std::uint32_t customers = 0;
  std::uint32_t suppliers = 0;
  std::uint32_t headers = 0;
  std::uint32_t splits = 0;
  std::uint32_t usages = 0;
  std::uint32_t invoices = 0;
  std::uint32_t items = 0;
  std::uint32_t stockItems = 0;
  std::uint64_t bytes = 0;  // written into the directory
};

// Writes the company into dir (through a temporary sibling, as CompanyBuilder::Write).
SyntheticSummary WriteSyntheticCompany(const std::filesystem::path& dir, const SyntheticOptions& options,
                                       const WriteOptions& write = {});

}  // namespace corvant
