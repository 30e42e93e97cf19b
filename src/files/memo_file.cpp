#include "files/memo_file.h"

#include <algorithm>
#include <string_view>

#include "files/record_field.h"

namespace corvant {
namespace {

constexpr std::uint32_t kMemoFlag = 0x80000000;
constexpr std::string_view kFlagPrefix = "* ";
constexpr std::size_t kMemoHeaderSize = 4;
constexpr std::size_t kMaxPiece = kMemoBufferSize - 1;  // room for the terminator

}  // namespace

std::string ReadMemo(DataFile& memo, std::uint32_t stored_offset, std::uint32_t delivered,
                     MemoStyle style) {
  std::string piece;
  if (stored_offset == kNoMemo) return piece;
  const bool flagged = style == MemoStyle::FlaggedItemText && (stored_offset & kMemoFlag) != 0;
  const std::uint64_t offset = style == MemoStyle::FlaggedItemText ? stored_offset & ~kMemoFlag : stored_offset;
  // The value handed out is the prefix (when flagged) followed by the text.
  const std::string_view prefix = flagged ? kFlagPrefix : std::string_view();

  FileHold hold(memo, FileAccess::Read, FileSharing::DenyWrite);
  std::uint32_t text_length = 0;
  if (hold) {
    // A header cut off by the end of the file is no memo.
    text_length = FieldU16(ReadBytes(memo, offset, kMemoHeaderSize), 2);
  }
  const std::uint64_t value_length = prefix.size() + std::uint64_t{text_length};
  if (value_length <= delivered) return piece;
  const std::uint64_t end = std::min<std::uint64_t>(value_length, std::uint64_t{delivered} + kMaxPiece);

  for (std::uint64_t i = delivered; i < std::min<std::uint64_t>(prefix.size(), end); ++i) piece += prefix[i];
  const std::uint64_t text_from = std::max<std::uint64_t>(delivered, prefix.size()) - prefix.size();
  const std::uint64_t text_to = end - prefix.size();
  if (text_to > text_from) {
    // A text running past the end of the file is cut there.
    std::span<const std::byte> text =
        ReadBytes(memo, offset + kMemoHeaderSize + text_from, static_cast<std::size_t>(text_to - text_from));
    piece.append(reinterpret_cast<const char*>(text.data()), text.size());
  }
  return piece;
}

}  // namespace corvant
