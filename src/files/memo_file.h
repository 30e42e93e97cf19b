// Memo files: byte streams of long texts, found through a 32-bit offset kept in a column of
// the owning record. At the offset lies a 4-byte header of two little-endian u16 values (the
// first unused, the second the text length L) and then the L bytes of text, unterminated.
#pragma once

#include <cstdint>
#include <string>

#include "files/data_file.h"

namespace corvant {

// A memo piece and its terminator fit this buffer: at most kMemoBufferSize - 1 bytes of text.
inline constexpr std::uint32_t kMemoBufferSize = 32768;
inline constexpr std::uint32_t kNoMemo = 0xFFFFFFFF;

enum class MemoStyle {
  Plain,
  // Bit 31 of the stored offset is a flag, the offset its low 31 bits; a flagged memo reads
  // as "* " followed by its text.
  FlaggedItemText,
};

// The piece of a memo from byte `delivered` on (the bytes of this value that earlier
// retrievals of the same row have already handed out, 0 at first), at most 32767 bytes.
// A flagged memo's value is "* " and its text, and `delivered` counts within that value.
// An offset of 0xFFFFFFFF, a file that cannot be opened or a header past the end of the
// file give an empty text (just "* " when flagged); a text running past the end is cut there.
std::string ReadMemo(DataFile& memo, std::uint32_t stored_offset, std::uint32_t delivered,
                     MemoStyle style);

}  // namespace corvant
