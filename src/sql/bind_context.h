// What preparing a statement needs from its connection and statement options. The
// connection and the driver fill it; tests fill it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "catalog/catalog.h"
#include "conversion/conversion_context.h"

namespace corvant {

using TraceLine = std::function<void(std::string_view)>;

struct BindContext {
  std::span<const CatalogTable> tables;  // the connection's table list
  char separator = '_';                  // stands for "_" in client names
  // The user's right to read a table, by table number; null: every table allowed.
  std::function<bool(std::uint16_t tableNumber)> hasRight;
  std::uint16_t unitDecimals = 2;        // scale 101 of the catalog
  std::uint16_t qtyDecimals = 2;         // scale 102 of the catalog
  std::uint16_t computedScale = 4;       // scale of arithmetic results and AVG
  bool useIndex = true;                  // run index planning
  bool filterTable = true;               // push single-table conditions down to tables
  bool strictNames = false;              // an unknown bare word in a condition is no text but an error
  ConversionContext conversion;          // literals' texts to values
  TraceLine traceField;                  // "Field" trace category; null when off
  TraceLine tracePrepare;                // "Prepare" trace category; null when off
};

// ODBC cursor types (SQL_CURSOR_TYPE).
inline constexpr std::uint32_t kCursorForwardOnly = 0;
inline constexpr std::uint32_t kCursorKeysetDriven = 1;
inline constexpr std::uint32_t kCursorDynamic = 2;
inline constexpr std::uint32_t kCursorStatic = 3;

struct StatementOptions {
  std::uint32_t maxRows = 0;                   // SQL_MAX_ROWS; 0 no limit
  std::uint32_t cursorType = kCursorForwardOnly;
};

}  // namespace corvant
