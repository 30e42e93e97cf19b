// The memo file behind a table's LONG VARCHAR columns: their stored values are offsets into
// it, read in the style of that file.
#pragma once

#include <cstdint>
#include <optional>

#include "files/memo_file.h"

namespace corvant {

struct MemoSource {
  std::uint16_t fileId;
  MemoStyle style;
};

// The memo file of a table number; nothing for a table without memo columns.
std::optional<MemoSource> MemoSourceOf(std::uint16_t tableNumber);

}  // namespace corvant
