// Rights bytes of the guarded tables.
#include "sql/access_rights.h"

#include <array>

namespace corvant {
namespace {

struct RightsRow {
  std::uint16_t tableNumber;
  std::uint16_t rightsByte;
};

// One row per guarded table. STOCK_COMP reads the stock file, so STOCK's right guards it.
constexpr std::array<RightsRow, 13> kRightsRows = {{
    {11, 17},    // SALES_LEDGER
    {12, 91},    // PURCHASE_LEDGER
    {13, 139},   // NOMINAL_LEDGER
    {32, 169},   // BANK
    {41, 195},   // STOCK
    {44, 195},   // STOCK_COMP
    {51, 31},    // INVOICE
    {52, 58},    // SALES_ORDER
    {53, 111},   // PURCHASE_ORDER
    {62, 290},   // FIXED_ASSET
    {81, 138},   // CHART_LIST
    {82, 138},   // CAT_TITLE
    {83, 138},   // CATEGORY
}};

}  // namespace

std::optional<std::uint16_t> RightsByteForTable(std::uint16_t tableNumber) {
  for (const auto& row : kRightsRows) {
    if (row.tableNumber == tableNumber) return row.rightsByte;
  }
  return std::nullopt;
}

bool TableAllowed(std::span<const std::uint8_t> rightsBlock, std::uint16_t tableNumber) {
  const auto byte = RightsByteForTable(tableNumber);
  if (!byte || rightsBlock.empty()) return true;
  if (*byte >= rightsBlock.size()) return false;
  return (rightsBlock[*byte] & kReadRightBit) != 0;
}

}  // namespace corvant
