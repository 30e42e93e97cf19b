// The user's table rights: which byte of the rights block guards which table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace corvant {

inline constexpr std::size_t kRightsBlockSize = 624;
inline constexpr std::uint8_t kReadRightBit = 0x04;

// The byte of the rights block that guards the table; nullopt for tables always allowed.
std::optional<std::uint16_t> RightsByteForTable(std::uint16_t tableNumber);

// True when the user may read the table: it is not guarded, or the read bit of its byte is
// set. An empty block means no rights apply; a guarded byte beyond a short block denies.
bool TableAllowed(std::span<const std::uint8_t> rightsBlock, std::uint16_t tableNumber);

}  // namespace corvant
