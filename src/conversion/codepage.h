// Code pages of stored texts. The application keeps its texts in a Windows single-byte code
// page; clients on Linux exchange UTF-8 (and UTF-16LE for wide values). These functions turn
// one into the other. A code page is a small value over a constant table; nothing here keeps state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvant {

struct CodePageTable;

class CodePage {
 public:
  static constexpr int kDefaultNumber = 1252;

  // The code page with this number, if the driver knows it: 1252 (Windows Western), 28591
  // (ISO 8859-1) and 65001 (texts stored as UTF-8 already).
  static std::optional<CodePage> Find(int number);
  static CodePage Windows1252();

  int number() const noexcept;
  bool stores_utf8() const noexcept { return table_ == nullptr; }

  // The character of one stored byte. Bytes the code page leaves undefined map to the C1
  // control of the same number, so that every byte survives a round trip.
  char32_t ToUnicode(unsigned char byte) const noexcept;
  // The stored byte of a character, or nothing when the code page cannot hold it.
  std::optional<unsigned char> FromUnicode(char32_t code_point) const noexcept;

  // Most bytes one stored character can take in UTF-8.
  std::size_t MaxUtf8BytesPerChar() const noexcept;

  friend bool operator==(const CodePage&, const CodePage&) = default;

 private:
  explicit CodePage(const CodePageTable* table) : table_(table) {}
  const CodePageTable* table_;  // null: stored bytes are UTF-8
};

// The byte stored for a character the code page cannot hold (what Windows substitutes too).
inline constexpr char kUnmappableByte = '?';

// Stored text to client text and back. Invalid UTF-8 bytes from a client are taken as stored
// bytes unchanged (a client sending code page text by mistake keeps it); unmappable characters
// become kUnmappableByte; unpaired UTF-16 surrogates likewise.
std::string StoredToUtf8(std::string_view stored, const CodePage& code_page);
std::string Utf8ToStored(std::string_view utf8, const CodePage& code_page);
std::string StoredToUtf16le(std::string_view stored, const CodePage& code_page);
// The first character of the UTF-8 text that the code page cannot hold (and Utf8ToStored
// would turn into kUnmappableByte); nothing when it holds them all.
std::optional<char32_t> FirstUnmappable(std::string_view utf8, const CodePage& code_page);
std::string Utf16leToStored(std::string_view utf16le, const CodePage& code_page);

// Client texts between UTF-8 and UTF-16LE, for the wide entry points: bytes that are not
// UTF-8 and unpaired surrogates become U+FFFD.
std::string Utf8ToUtf16le(std::string_view utf8);
std::string Utf16leToUtf8(std::string_view utf16le);

}  // namespace corvant
