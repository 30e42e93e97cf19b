// The fields of sales and purchase documents (INVOICE.DTA, SAORDER.DTA, PUORDER.DTA: one
// layout) and of their item lines (INVITEM.DTA, SAOITEM.DTA, PUOITEM.DTA: one layout) that the
// document computations read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "files/record_field.h"

namespace corvant {

namespace document_field {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kType = 1250;  // signed byte; 3 and 4 are credit notes
inline constexpr std::size_t kForeignItemsNet = 1253, kForeignItemsTax = 1261, kSettlementDiscRate = 1269,
                             kForeignCarrNet = 1285, kForeignCarrTax = 1293, kCustDiscRate = 1301,
                             kItemsNet = 1309, kItemsTax = 1317, kCarrNet = 1341, kCarrTax = 1349;
inline constexpr std::size_t kFirstItem = 1383;
inline constexpr std::size_t kOrderStatus = 1928;
}  // namespace document_field

namespace item_field {
inline constexpr std::size_t kStockCode = 0, kStockCodeLength = 31;
inline constexpr std::size_t kDescription = 31, kDescriptionLength = 61;
inline constexpr std::size_t kQuantity = 223, kQtyDelivered = 239, kDiscountRate = 279;
inline constexpr std::size_t kDocument = 305, kKind = 311, kMemoOffset = 312;
inline constexpr std::size_t kForeignFullNet = 324, kForeignNet = 332, kForeignTax = 340;
inline constexpr std::size_t kFullNet = 356, kNet = 364, kTax = 372;
inline constexpr std::size_t kTaxCode = 392;  // signed 16-bit: an entry of the tax code table, -1 none
inline constexpr std::size_t kNext = 398;
inline constexpr std::size_t kQtyUncommitted = 463;  // what QtyCommitted takes off a non-stock line
inline constexpr std::size_t kProjectId = 506, kCostCodeId = 510, kQtyAllocatedToProject = 518;
inline constexpr std::size_t kNegotiationDiscNet = 544, kNegotiationDiscNetBase = 556;
}  // namespace item_field

inline bool IsCreditNote(std::span<const std::byte> document) {
  const auto type = static_cast<std::int8_t>(FieldU8(document, document_field::kType));
  return type == 3 || type == 4;
}

inline std::int16_t ItemTaxCode(std::span<const std::byte> item) {
  return static_cast<std::int16_t>(FieldU16(item, item_field::kTaxCode));
}

// A stored double that is all 0xFF bytes, which reads as NULL.
inline bool IsNullDouble(std::span<const std::byte> record, std::size_t offset) {
  const auto bytes = FieldBytes(record, offset, 8);
  if (bytes.size() < 8) return false;
  for (std::byte b : bytes) {
    if (b != std::byte{0xFF}) return false;
  }
  return true;
}

// Shows a stored amount of the record buffer negated (0 - value); a NULL amount stays NULL.
inline void NegateStoredAmount(std::vector<std::byte>& record, std::size_t offset) {
  if (offset + 8 > record.size() || IsNullDouble(record, offset)) return;
  double v;
  std::memcpy(&v, record.data() + offset, 8);
  v = 0.0 - v;
  std::memcpy(record.data() + offset, &v, 8);
}

}  // namespace corvant
