// The registry of company files and the report work-file slots.
#include "catalog/file_registry.h"

#include <array>
#include <cstdio>

namespace corvant {
namespace {

// The rows come from the included list, which expands the macro once per file; the last but one
// field turns a numeric flag into a bool.
constexpr FileRegistryEntry kRegistry[] = {
#define CORV_FILE(id, name, length, duplicates, keyType) \
  {id, name, length, (duplicates) != 0, keyType},
#include "catalog/file_registry_data.inc"
#undef CORV_FILE
};
static_assert(std::size(kRegistry) == kRegistryFileCount);

// Checked at compile time because FindRegistryEntry uses the id as an array index. A row inserted
// out of place would otherwise hand out another file's name and layout.
constexpr bool IdsInOrder() {
  for (std::size_t i = 0; i < std::size(kRegistry); ++i) {
    if (kRegistry[i].id != i) return false;
  }
  return true;
}
static_assert(IdsInOrder(), "registry rows must be in id order");

// The prefixes here and in kPrefixes are the same names under different keys, so a renamed work
// file has to change in both tables.
constexpr WorkFileSlot kWorkFileSlots[] = {
    {244, 91, "REMITTANCE", "REMITT"},
    {245, 92, "UPDATE_LEDGER", "UPDATE"},
    {246, 83, "CATEGORY", ""},
    {247, 93, "VAT_SUMMARY", "VATSUM"},
    {248, 94, "VAT_RETURN", "VATRET"},
    {249, 163, "ECSALES_HEADER", "ECSALES_HEADER"},
    {250, 164, "ECSALES_SPLIT", "ECSALES_SPLIT"},
    {251, 165, "ECSALES_FILL", "ECSALES_FILL"},
    {252, 166, "VAT_ADJUSTMENT", "VATADJ"},
    {253, 168, "VAT_REV_CHARGE_HEADER", "VAT_RC_HEADER"},
    {254, 169, "VAT_REV_CHARGE_RETURN", "VAT_RC_RETURN"},
    {255, 170, "VAT_REV_CHARGE_DETAIL", "VAT_RC_DETAIL"},
    {256, 171, "VAT_DETAILS", "VATDET"},
};

struct NumberedPrefix {
  int number;
  std::string_view prefix;
};

// The numbers have gaps and follow another order than the file ids: 9 gives VATADJ, which is slot
// 252, while 10 gives ECSALES_FILL, slot 251. Hence the search by number instead of an index.
constexpr NumberedPrefix kPrefixes[] = {
    {1, "REMITT"},         {2, "UPDATE"},        {6, "VATSUM"},
    {7, "VATRET"},         {9, "VATADJ"},        {10, "ECSALES_FILL"},
    {11, "ECSALES_SPLIT"}, {12, "ECSALES_HEADER"}, {13, "VAT_RC_RETURN"},
    {14, "VAT_RC_DETAIL"}, {15, "VAT_RC_HEADER"}, {16, "VATDET"},
};

}  // namespace

std::span<const FileRegistryEntry> FileRegistry() { return kRegistry; }

const FileRegistryEntry* FindRegistryEntry(std::uint16_t id) {
  return id < kRegistryFileCount ? &kRegistry[id] : nullptr;
}

std::span<const WorkFileSlot> WorkFileSlots() { return kWorkFileSlots; }

const WorkFileSlot* FindWorkFileSlot(std::uint16_t fileId) {
  for (const auto& slot : kWorkFileSlots) {
    if (slot.fileId == fileId) return &slot;
  }
  return nullptr;
}

// Table numbers are a separate series from file ids: table 83 leads to slot 246, and table 168 to
// slot 253.
const WorkFileSlot* FindWorkFileSlotByTable(std::uint16_t tableNumber) {
  for (const auto& slot : kWorkFileSlots) {
    if (slot.tableNumber == tableNumber) return &slot;
  }
  return nullptr;
}

std::string_view WorkFilePrefix(int prefixNumber) {
  for (const auto& entry : kPrefixes) {
    if (entry.number == prefixNumber) return entry.prefix;
  }
  return {};
}

std::string WorkFileName(std::string_view prefix, std::uint32_t number) {
  char digits[16];
  // The width of three is a minimum, so 7 becomes 007 and 1000 stays 1000. The largest 32-bit
  // number has ten digits and fits the buffer with its terminator.
  std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(number));
  std::string name(prefix);
  name += '.';
  name += digits;
  name += ".VKX";
  return name;
}

std::string ChartFileName(std::int32_t chartNumber) {
  return std::to_string(chartNumber) + ".COA";
}

}  // namespace corvant
