// The TAX_CODE table (one row per entry of the control record's table of 100 tax codes) and
// the tax code columns of other tables.
#include <string>

#include "accounts/computations.h"

namespace corvant {
namespace {

constexpr std::size_t kRate = 0, kVatInclude = 8, kRelatedCode = 11, kDescription = 12, kReverseCharge = 73;

// Entry e of the tax code table in the control record; empty outside 0-99.
std::span<const std::byte> Entry(std::span<const std::byte> control, std::uint32_t e) {
  if (e >= kTaxCodeCount) return {};
  return FieldBytes(control, kTaxCodeTableOffset + kTaxCodeEntrySize * e, kTaxCodeEntrySize);
}

std::span<const std::byte> RowEntry(const FieldComputation& c) { return Entry(c.Record(), c.table.subRow); }

std::uint8_t ByteAt(std::span<const std::byte> entry, std::size_t offset) {
  return offset < entry.size() ? std::to_integer<std::uint8_t>(entry[offset]) : 0;
}

}  // namespace

void TaxCodeRate(FieldComputation& c) { c.SetDouble(FieldDouble(RowEntry(c), kRate)); }

// 104 VAT_INCLUDE, 105 EURO_SALES, 106 EURO_PURCHASE: the bytes at 8, 9 and 10 of the entry.
void TaxCodeFlag(FieldComputation& c) { c.SetNumber(ByteAt(RowEntry(c), kVatInclude + (c.Code() - 104u))); }

void TaxCodeRelatedCode(FieldComputation& c) { c.SetNumber(ByteAt(RowEntry(c), kRelatedCode)); }

// The rate of the entry RELATED_CODE names; 0 when it names none (outside 0-99).
void TaxCodeRelatedRate(FieldComputation& c) {
  const auto related = static_cast<std::int8_t>(ByteAt(RowEntry(c), kRelatedCode));
  c.SetDouble(related < 0 ? 0.0 : FieldDouble(Entry(c.Record(), static_cast<std::uint32_t>(related)), kRate));
}

void TaxCodeDescription(FieldComputation& c) {
  const auto entry = RowEntry(c);
  c.SetText(FieldText(entry, kDescription, entry.size() > kDescription ? entry.size() - kDescription : 0));
}

void TaxCodeReverseCharge(FieldComputation& c) { c.SetNumber(ByteAt(RowEntry(c), kReverseCharge)); }

void TaxCodeText(FieldComputation& c) {
  const std::uint16_t code = c.SourceU16();
  c.SetText(code == 0xFFFF ? std::string() : "T" + std::to_string(code));
}

}  // namespace corvant
