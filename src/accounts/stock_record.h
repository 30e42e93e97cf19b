// The fields of stock items (STOCK.DTA) and stock transactions (STKTRANS.DTA) that the stock
// computations read, and finding a stock item by its code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "accounts/compute_context.h"
#include "files/data_file.h"
#include "files/record_field.h"

namespace corvant {

namespace stock_field {
inline constexpr std::size_t kCode = 0, kCodeLength = 31;
inline constexpr std::size_t kComponents = 153, kComponentLength = 31, kComponentQty = 2550;
inline constexpr std::size_t kComponentSlots = 50;
inline constexpr std::size_t kComponentSlotsEnd = kComponentQty + 8 * kComponentSlots;  // past the quantities
inline constexpr std::size_t kIgnoreStockLevel = 3870;  // byte: non-zero ignores stock levels
inline constexpr std::size_t kLastPurchasePrice = 5308, kQtyInStock = 5324, kQtyAllocated = 5340;
inline constexpr std::size_t kFirstTransaction = 5364;
}  // namespace stock_field

namespace stock_tran_field {
inline constexpr std::size_t kQuantity = 123, kCostPrice = 131, kQtyUsed = 155, kType = 163, kNext = 167;
}  // namespace stock_tran_field

inline std::string_view StockCode(std::span<const std::byte> stock) {
  return FieldText(stock, stock_field::kCode, stock_field::kCodeLength);
}

// A component slot is used when its code's first byte is neither 0 nor a blank.
inline bool ComponentSlotUsed(std::span<const std::byte> stock, std::size_t slot) {
  const std::size_t at = stock_field::kComponents + stock_field::kComponentLength * slot;
  if (slot >= stock_field::kComponentSlots || at >= stock.size()) return false;
  const auto first = std::to_integer<unsigned char>(stock[at]);
  return first != 0 && first != ' ';
}

inline std::string_view ComponentSlotCode(std::span<const std::byte> stock, std::size_t slot) {
  return FieldText(stock, stock_field::kComponents + stock_field::kComponentLength * slot,
                   stock_field::kComponentLength);
}

// How many of that component one assembly takes.
inline double ComponentSlotQuantity(std::span<const std::byte> stock, std::size_t slot) {
  return FieldDouble(stock, stock_field::kComponentQty + 8 * slot);
}

// The used slots counted from slot 0 up to the first unused one: the rows an assembly gives.
inline std::uint32_t LeadingComponentSlots(std::span<const std::byte> stock) {
  std::uint32_t n = 0;
  while (ComponentSlotUsed(stock, n)) ++n;
  return n;
}

inline bool IgnoresStockLevel(std::span<const std::byte> stock) {
  return FieldU8(stock, stock_field::kIgnoreStockLevel) != 0;
}

// The stock item with that code, found in the stock index (the code padded with blanks to the
// key's 30 characters) once per execution; its record number is 0 when it is not there.
StockItemRef FindStockItem(ComputeContext& cx, std::string_view code);

}  // namespace corvant
