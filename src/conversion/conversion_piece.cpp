/*
 * Copies a character or binary value into a client buffer, over several calls if it does not fit.
 * The caller keeps partial_offset between calls and must pass the same full value each time, since
 * the offset is a byte position in it. Cuts in wide and UTF-8 text are moved back to a character
 * boundary where the buffer has room for that.
 */
#include "conversion/conversion_piece.h"

#include <cstring>

namespace corvant {
namespace {

std::size_t TerminatorBytes(PieceKind kind) {
  switch (kind) {
    case PieceKind::Narrow:
      return 1;
    case PieceKind::Wide:
      return 2;
    case PieceKind::Binary:
      return 0;
  }
  return 0;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The UTF-16LE unit ending at byte `end` is the first half of a surrogate pair.
bool EndsWithHighSurrogate(std::string_view utf16le, std::size_t end) {
  return end >= 2 && (static_cast<unsigned char>(utf16le[end - 1]) & 0xFC) == 0xD8;
}

}  // namespace

std::string_view VisibleText(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  return bytes;
}

ToClientStatus DeliverPiece(std::string_view full, PieceKind kind, bool utf8, const ClientBuffer& target,
                            SQLLEN& partial_offset) {
  const auto offset = static_cast<std::size_t>(partial_offset < 0 ? 0 : partial_offset);
  // Only a positive offset can mean finished, so an empty value at offset 0 still succeeds and
  // gets its terminator.
  if (offset > 0 && offset >= full.size()) return ToClientStatus::NoData;
  const std::string_view rest = full.substr(offset);
  if (target.length) *target.length = static_cast<SQLLEN>(rest.size());

  const std::size_t terminator = TerminatorBytes(kind);
  const auto size = static_cast<std::size_t>(target.size < 0 ? 0 : target.size);
  std::size_t room = size >= terminator ? size - terminator : 0;
  if (kind == PieceKind::Wide) room &= ~std::size_t{1};

  std::size_t count = rest.size() <= room ? rest.size() : room;
  const bool cut = count < rest.size();
  if (cut && utf8 && kind == PieceKind::Narrow) {
    // rest[boundary] is the first byte left out. With room for two bytes of a three-byte character
    // the search reaches 0, so count stays 2 and the read still advances.
    std::size_t boundary = count;
    while (boundary > 0 && IsUtf8Continuation(rest[boundary])) --boundary;
    if (boundary > 0) count = boundary;
  }
  // A wide value is cut between characters: never between the two halves of a pair.
  if (cut && kind == PieceKind::Wide && count >= 4 && EndsWithHighSurrogate(rest, count)) count -= 2;
  if (target.data) {
    auto* out = static_cast<char*>(target.data);
    if (count > 0) std::memcpy(out, rest.data(), count);
    if (terminator > 0 && size >= terminator) std::memset(out + count, 0, terminator);
  }
  if (cut) {
    partial_offset = static_cast<SQLLEN>(offset + count);
    return ToClientStatus::Truncated;
  }
  // Reached with a positive offset only by the last piece of a cut value; the next call then
  // returns NoData.
  if (offset > 0) partial_offset = static_cast<SQLLEN>(full.size());
  return ToClientStatus::Success;
}

}  // namespace corvant
