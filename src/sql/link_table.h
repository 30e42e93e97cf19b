// The known parent-child links between catalog tables: child records whose child column
// equals the parent column of a parent record are reached from that record through the
// record-number chain (or single link) that the link kind names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvant {

struct LinkRow {
  std::string_view parentTable;
  std::string_view childTable;
  std::string_view parentColumn;
  std::string_view childColumn;
  std::uint16_t kind;
};

// Kinds 19 and 20 are halves: a CATEGORY table given both is reached by kind 21.
inline constexpr std::uint16_t kLinkChartHalf = 19;
inline constexpr std::uint16_t kLinkCategoryHalf = 20;
inline constexpr std::uint16_t kLinkChartCategory = 21;

// The rows in table order.
std::span<const LinkRow> LinkTable();

}  // namespace corvant
