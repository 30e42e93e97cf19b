// Delivery of character and binary values into a client buffer, whole or in pieces.
#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion.h"

namespace corvant {

enum class PieceKind {
  Narrow,  // SQL_C_CHAR: NUL-terminated bytes
  Wide,    // SQL_C_WCHAR: UTF-16LE, two-byte terminator, cut on whole units
  Binary,  // SQL_C_BINARY: no terminator
};

// Writes full[partial_offset...] into the buffer as far as it fits and reports the length
// of what remained before the cut. A cut value advances partial_offset by the bytes written;
// once the last piece of a cut value has been returned the next call gives NoData. A value
// never cut is returned from its start on every call. A UTF-8 cut falls on a character
// boundary when that still returns some bytes.
ToClientStatus DeliverPiece(std::string_view full, PieceKind kind, bool utf8, const ClientBuffer& target,
                            SQLLEN& partial_offset);

// The text a character value shows: up to its first NUL, trailing blanks removed.
std::string_view VisibleText(std::string_view bytes);

}  // namespace corvant
