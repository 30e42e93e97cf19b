// Stored code page texts to and from UTF-8 and UTF-16LE.
#include <gtest/gtest.h>

#include "conversion/codepage.h"
#include "conversion/conversion_context.h"

namespace corvant {
namespace {

// Shared by the tests below as the single-byte page whose characters can lie above U+00FF, such as
// the euro sign.
const CodePage kCp1252 = CodePage::Windows1252();

TEST(CodePageTest, Windows1252ToUtf8AndBack) {
  struct Case {
    std::string stored;
    std::string utf8;
  };
  // Literals are split after a hex escape because the escape would otherwise take following hex
  // digits: "\xA35" is one escape, not a pound sign and a 5. The last row's bytes have no
  // character in the page, so each maps to the control of the same number, 0x81 to U+0081, and can
  // come back unchanged.
  const Case cases[] = {
      {"plain", "plain"},
      {"\xA3" "5", "\xC2\xA3" "5"},                  // pound sign
      {"\x80", "\xE2\x82\xAC"},                      // euro sign
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredToUtf8(c.stored, kCp1252), c.utf8);
    EXPECT_EQ(Utf8ToStored(c.utf8, kCp1252), c.stored);
  }
}

// Covers the 255 values from 1 to 255 in one string, through both UTF-8 and UTF-16LE. Stored bytes
// must not change when a client reads a text and writes it back.
TEST(CodePageTest, EveryByteSurvivesARoundTrip) {
  for (const CodePage& page : {kCp1252, *CodePage::Find(28591)}) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToStored(StoredToUtf8(all, page), page), all) << page.number();
    EXPECT_EQ(Utf16leToStored(StoredToUtf16le(all, page), page), all) << page.number();
  }
}

// Two rules meet here. A valid character that the page lacks becomes one question mark, however
// many bytes or UTF-16 units it took, whereas input that is not valid UTF-8 is kept byte for byte.
TEST(CodePageTest, ClientTextTheCodePageCannotHold) {
  EXPECT_EQ(Utf8ToStored("\xE4\xB8\xAD" "x", kCp1252), "?x");          // a CJK character
  EXPECT_EQ(Utf8ToStored("\xF0\x9F\x98\x80", kCp1252), "?");            // outside the BMP
  EXPECT_EQ(Utf8ToStored("caf\xE9", kCp1252), "caf\xE9");               // not UTF-8: kept as bytes
  EXPECT_EQ(Utf8ToStored("\xE2\x82", kCp1252), "\xE2\x82");             // cut-short sequence
  EXPECT_EQ(Utf16leToStored(std::string("\x3D\xD8\x00\xDE", 4), kCp1252), "?");  // surrogate pair
  EXPECT_EQ(Utf16leToStored(std::string("\x00\xD8" "A\x00", 4), kCp1252), "?A");  // lone surrogate
}

TEST(CodePageTest, Utf16le) {
  // ASCII alone, and ASCII with one byte above it anywhere, in both kinds of code page.
  const CodePage utf8 = *CodePage::Find(65001);
  EXPECT_EQ(StoredToUtf16le("", kCp1252), "");
  // Expected values need an explicit length, since every ASCII character brings a zero byte: four
  // digits make eight bytes.
  EXPECT_EQ(StoredToUtf16le("5000", kCp1252), std::string("5\x00" "0\x00" "0\x00" "0\x00", 8));
  EXPECT_EQ(StoredToUtf16le(std::string("a\x00" "b", 3), utf8), std::string("a\x00\x00\x00" "b\x00", 6));
  // The euro sign, U+20AC, is stored low byte first as AC 20. It stands last here and first in the
  // next check, so a shortcut for ASCII runs has to stop and start at the right place.
  EXPECT_EQ(StoredToUtf16le("ab\x80", kCp1252), std::string("a\x00" "b\x00\xAC\x20", 6));
  EXPECT_EQ(StoredToUtf16le("\x80" "ab", kCp1252), std::string("\xAC\x20" "a\x00" "b\x00", 6));
  EXPECT_EQ(StoredToUtf16le("a\xC3\xA9", utf8), std::string("a\x00\xE9\x00", 4));
  EXPECT_EQ(StoredToUtf16le("\xA3" "A", kCp1252), std::string("\xA3\x00" "A\x00", 4));
  EXPECT_EQ(StoredToUtf16le("\x80", kCp1252), std::string("\xAC\x20", 2));
  EXPECT_EQ(Utf16leToStored(std::string("\xAC\x20" "1\x00", 4), kCp1252), "\x80" "1");
}

TEST(CodePageTest, KnownPagesAndWidths) {
  EXPECT_EQ(CodePage::Find(1252), kCp1252);
  EXPECT_FALSE(CodePage::Find(437));
  // The width is the worst case for one stored character. Byte 0x80 becomes the three bytes E2 82
  // AC in 1252, while every character of 28591 lies below U+0100 and needs two at most.
  EXPECT_EQ(kCp1252.MaxUtf8BytesPerChar(), 3u);
  EXPECT_EQ(CodePage::Find(28591)->MaxUtf8BytesPerChar(), 2u);
  const CodePage utf8 = *CodePage::Find(65001);
  EXPECT_TRUE(utf8.stores_utf8());
  EXPECT_EQ(StoredToUtf8("caf\xC3\xA9", utf8), "caf\xC3\xA9");
  EXPECT_EQ(StoredToUtf16le("\xC3\xA9", utf8), std::string("\xE9\x00", 2));
}

// The byte limit depends on the client's charset as well as the page: the same ten stored
// characters need room for 10 * 3 = 30 bytes as UTF-8, but 10 when the client uses the code page
// itself.
TEST(CodePageTest, ContextOfACodePageSetting) {
  EXPECT_EQ(ConversionContextFor(28591).code_page.number(), 28591);
  EXPECT_EQ(ConversionContextFor(437).code_page.number(), 1252);  // unknown: the default
  ConversionContext context = ConversionContextFor(1252);
  context.client_charset = ClientCharset::Utf8;
  EXPECT_EQ(MaxClientTextBytes(10, context), 30u);  // 1252 characters take up to 3 UTF-8 bytes
  context.client_charset = ClientCharset::CodePage;
  EXPECT_EQ(MaxClientTextBytes(10, context), 10u);
}

}  // namespace
}  // namespace corvant
