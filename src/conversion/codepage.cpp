/*
 * Converts texts between the stored code page, UTF-8 and UTF-16LE, one Unicode code point at a
 * time: a decoder yields the code point, the CodePage table maps it to or from a stored byte, and
 * an Append function encodes it. A CodePage with a null table means the stored text is UTF-8
 * itself, so such texts are copied or decoded as UTF-8 without a table. Malformed input raises no
 * error: it becomes a substitute character or, in Utf8ToStored, stays as the byte it was.
 */
#include "conversion/codepage.h"

#include <algorithm>

#include "conversion/codepage_tables.h"

namespace corvant {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form that holds the code point: U+20AC lies below 0x10000 and becomes E2 82
// AC. The range is not checked here, since callers pass code points already decoded and checked.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16le(std::string& out, char32_t cp) {
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    // Code points above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
    // bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns nothing for an invalid byte,
// of which i then skips exactly one.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i) {
  // The caller makes sure that i is inside the text. The unsigned cast matters because a plain
  // char may be negative from 0x80 up.
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this length; anything below it was encoded too long, as C0
  // 80 is for U+0000.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
    ++i;
    return std::nullopt;
  }
  if (i + extra >= text.size()) {  // sequence cut short
    ++i;
    return std::nullopt;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Skipping only the lead lets the byte that broke the sequence be read afresh: C3 41 gives
      // one invalid byte and then "A".
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Turns down overlong forms, values past the end of Unicode, and surrogates, which are no
  // characters on their own.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += extra + 1;
  return cp;
}

// In a UTF-8 text each invalid byte reaches the sink as one U+FFFD. The loop has no increment of
// its own because NextUtf8 moves i by at least one on every path.
template <typename Sink>
void ForEachStoredChar(std::string_view stored, const CodePage& code_page, Sink sink) {
  if (code_page.stores_utf8()) {
    for (std::size_t i = 0; i < stored.size();) sink(NextUtf8(stored, i).value_or(kReplacement));
    return;
  }
  for (char c : stored) sink(code_page.ToUnicode(static_cast<unsigned char>(c)));
}

void AppendStored(std::string& out, char32_t cp, const CodePage& code_page) {
  if (code_page.stores_utf8()) {
    AppendUtf8(out, cp);
    return;
  }
  out.push_back(static_cast<char>(code_page.FromUnicode(cp).value_or(kUnmappableByte)));
}

}  // namespace

// The null table given for 65001 is what stores_utf8 tests, so a single-byte code page must always
// come with a table.
std::optional<CodePage> CodePage::Find(int number) {
  switch (number) {
    case 1252:
      return CodePage(&kWindows1252Table);
    case 28591:
      return CodePage(&kLatin1Table);
    case 65001:
      return CodePage(nullptr);
    default:
      return std::nullopt;
  }
}

CodePage CodePage::Windows1252() { return CodePage(&kWindows1252Table); }

int CodePage::number() const noexcept { return table_ ? table_->number : 65001; }

char32_t CodePage::ToUnicode(unsigned char byte) const noexcept {
  // With a null table a byte from 0x80 up is only part of a character, so ForEachStoredChar
  // decodes UTF-8 texts itself and does not come here.
  if (byte < 0x80 || table_ == nullptr) return byte;
  return table_->high[byte - 0x80];
}

std::optional<unsigned char> CodePage::FromUnicode(char32_t code_point) const noexcept {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  // In UTF-8 no character beyond ASCII fits into one byte; AppendStored encodes these before it
  // would ask here.
  if (table_ == nullptr) return std::nullopt;
  // Most characters of a Western code page sit at their own number; try that slot first.
  if (code_point < 0x100 && table_->high[code_point - 0x80] == code_point) {
    return static_cast<unsigned char>(code_point);
  }
  // Finds characters stored away from their own number: in 1252 the euro sign U+20AC is at index
  // 0, hence byte 0x80. U+0080 itself is in no slot there and gives nothing.
  for (std::size_t i = 0; i < table_->high.size(); ++i) {
    if (table_->high[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::size_t CodePage::MaxUtf8BytesPerChar() const noexcept {
  if (table_ == nullptr) return 1;  // the stored bytes are passed on as they are
  std::size_t most = 1;
  // Table entries are 16 bits wide, so three bytes are the most: 1252 gives 3 because of
  // characters such as the euro sign, 28591 gives 2.
  for (char16_t c : table_->high) most = std::max<std::size_t>(most, c < 0x800 ? 2 : 3);
  return most;
}

std::string StoredToUtf8(std::string_view stored, const CodePage& code_page) {
  if (code_page.stores_utf8()) return std::string(stored);
  std::string out;
  out.reserve(stored.size());
  ForEachStoredChar(stored, code_page, [&out](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

std::string Utf8ToStored(std::string_view utf8, const CodePage& code_page) {
  if (code_page.stores_utf8()) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // NextUtf8 moves i even when it fails, so the position of the byte is kept. With 1252, C3 A9
    // decodes to U+00E9 and is stored as E9, while a lone E9 is invalid and is stored as E9 too.
    const std::size_t at = i;
    if (auto cp = NextUtf8(utf8, i)) {
      AppendStored(out, *cp, code_page);
    } else {
      out.push_back(utf8[at]);  // not UTF-8: taken as a stored byte
    }
  }
  return out;
}

std::optional<char32_t> FirstUnmappable(std::string_view utf8, const CodePage& code_page) {
  if (code_page.stores_utf8()) return std::nullopt;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = NextUtf8(utf8, i);
    // Invalid bytes are not reported, because Utf8ToStored keeps them as they are.
    if (cp && !code_page.FromUnicode(*cp)) return cp;
  }
  return std::nullopt;
}

std::string StoredToUtf16le(std::string_view stored, const CodePage& code_page) {
  std::string out;
  // Most stored texts are ASCII, which every code page keeps as it is: one unit a byte.
  if (std::all_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // resize fills with zeros, so only the low byte of each unit has to be set: "A" becomes 41 00.
    out.resize(stored.size() * 2);
    for (std::size_t i = 0; i < stored.size(); ++i) out[2 * i] = stored[i];
    return out;
  }
  out.reserve(stored.size() * 2);
  ForEachStoredChar(stored, code_page, [&out](char32_t cp) { AppendUtf16le(out, cp); });
  return out;
}

std::string Utf16leToStored(std::string_view utf16le, const CodePage& code_page) {
  std::string out;
  out.reserve(utf16le.size() / 2);
  auto unit_at = [&utf16le](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf16le[i]) |
                                 (static_cast<unsigned char>(utf16le[i + 1]) << 8));
  };
  // A single byte left over at the end is ignored.
  for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    char32_t cp = unit_at(i);
    // A high surrogate is joined only when a whole second unit follows.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < utf16le.size()) {
      const char32_t low = unit_at(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Reverses AppendUtf16le: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra
        // step then passes the low half, which would otherwise be read again as unpaired.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // What is still a surrogate here had no partner. U+FFFD is in neither single-byte table, so it
    // is stored as "?" there and as EF BF BD in UTF-8.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
    AppendStored(out, cp, code_page);
  }
  return out;
}

// UTF-8 is the code page whose stored texts are UTF-8 already.
std::string Utf8ToUtf16le(std::string_view utf8) { return StoredToUtf16le(utf8, *CodePage::Find(65001)); }

// Find always knows 65001, so the result can be dereferenced unchecked, here and in Utf8ToUtf16le.
std::string Utf16leToUtf8(std::string_view utf16le) { return Utf16leToStored(utf16le, *CodePage::Find(65001)); }

}  // namespace corvant
