// The documents and bills of materials of a synthetic company, for the benchmarks of the
// documents and stock reports: sales invoices with their lines (streamed, so that memory does
// not grow with their number) and stock assemblies of two levels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

#include "company_writer/company_builder.h"

namespace corvant {

struct SyntheticInvoiceSummary {
  std::uint32_t invoices = 0;
  std::uint32_t items = 0;
  std::uint64_t bytes = 0;
};

// Writes `invoices` sales invoices (INVOICE.DTA, INVINDEX.DTA) to the customers C0000001 ...
// of `customers`, with 1 to 9 lines each, 5 on average (INVITEM.DTA): product lines of the
// parts of AddSyntheticAssemblies at 20% or 0% tax, some text lines and message lines, one
// invoice in ten a credit note, one in four with a settlement discount; their totals add up.
// `written` gets the file ids, which the builder must then leave out.
SyntheticInvoiceSummary WriteSyntheticInvoices(const std::filesystem::path& dir, std::uint32_t invoices,
                                               std::uint32_t customers, std::uint64_t seed,
                                               std::set<std::uint16_t>& written);

// Adds `assemblies` assemblies to the stock: the first half sub-assemblies of three parts, the
// others top assemblies of three parts and one sub-assembly (so one to two levels, five rows
// an assembly on average), and as many parts (at least 1000, which the invoices sell), each
// with a quantity in stock. Parts are P0000001 ..., assemblies A0000001 ....
void AddSyntheticAssemblies(CompanyBuilder& company, std::uint32_t assemblies, std::uint64_t seed);

// The number of parts AddSyntheticAssemblies writes.
std::uint32_t SyntheticPartCount(std::uint32_t assemblies);

}  // namespace corvant
