// The wide entry points' texts: TextOut, which writes every text answer narrow or as UTF-16,
// and WideArgument, which turns a UTF-16 argument into the UTF-8 its narrow function takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/text_out.h"
#include "driver/wide_argument.h"

namespace corvant {
namespace {

std::u16string Units(const SQLWCHAR* p) {
  std::u16string s;
  while (*p != 0) s.push_back(static_cast<char16_t>(*p++));
  return s;
}

TEST(TextOut, WritesNarrowAndWideTextsWithTheirOwnLengthsAndCuts) {
  struct Case {
    TextOut::Unit unit;
    std::string text;        // UTF-8
    SQLLEN size;             // as the function counts it
    int cut;
    std::u16string written;  // for the wide units; the narrow case compares bytes
    SQLSMALLINT length;
  };
  const Case cases[] = {
      {TextOut::Unit::WideChars, "Caf\xc3\xa9 \xe2\x82\xac  ", 10, 0, u"Café €", 6},  // trailing blanks go
      {TextOut::Unit::WideChars, "Caf\xc3\xa9", 4, 1, u"Caf", 4},
      {TextOut::Unit::WideBytes, "Caf\xc3\xa9", 10, 0, u"Café", 8},
      {TextOut::Unit::WideBytes, "Caf\xc3\xa9", 7, 1, u"Ca", 8},      // 7 bytes: 3 units, the terminator one
      {TextOut::Unit::WideChars, "a\xf0\x9f\x98\x80z", 3, 1, u"a", 4},  // never half of a pair
      {TextOut::Unit::WideChars, "a\xf0\x9f\x98\x80z", 4, 1, u"a\U0001F600", 4},
      {TextOut::Unit::WideBytes, "abc", 1, 0, u"", -7},               // no room even for the terminator
  };
  for (const Case& c : cases) {
    SQLWCHAR buffer[16];
    std::memset(buffer, 0x7F, sizeof buffer);
    SQLSMALLINT length = -7;
    const TextOut out(c.unit, buffer, c.size, &length);
    EXPECT_EQ(out.Copy(c.text), c.cut) << c.text << " " << c.size;
    EXPECT_EQ(length, c.length) << c.text << " " << c.size;
    if (c.length != -7) {
      EXPECT_EQ(Units(buffer), c.written) << c.text << " " << c.size;
    }
    // Nothing past the buffer's size is touched.
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
    const std::size_t limit = c.unit == TextOut::Unit::WideBytes ? c.size : c.size * 2;
    for (std::size_t i = limit; i < sizeof buffer; ++i) EXPECT_EQ(bytes[i], 0x7F) << c.text << " " << i;
  }

  char narrow[6];
  SQLINTEGER length32 = 0;
  EXPECT_EQ(TextOut(TextOut::Unit::Bytes, narrow, sizeof narrow, &length32).Copy("Caf\xc3\xa9 Noel"), 1);
  EXPECT_STREQ(narrow, "Caf\xc3\xa9");
  EXPECT_EQ(length32, 10);
}

TEST(TextOut, ReportsTheLengthAloneWithoutABuffer) {
  SQLSMALLINT length = 0;
  TextOut(TextOut::Unit::WideBytes, nullptr, 0, &length).ReportLength("Caf\xc3\xa9 ");
  EXPECT_EQ(length, 8);
  TextOut::Narrow(nullptr, 0, &length).ReportLength("Caf\xc3\xa9 ");
  EXPECT_EQ(length, 5);
}

TEST(WideArgument, ConvertsUtf16ToTheUtf8OfTheNarrowFunctions) {
  const char16_t literal[] = u"SELECT '\U0001F600', '\u00e9'\0tail";
  const std::u16string text(literal, sizeof literal / sizeof literal[0] - 1);
  std::vector<SQLWCHAR> units(text.begin(), text.end());
  units.push_back(0);

  WideArgument terminated(units.data(), SQL_NTS);
  EXPECT_EQ(terminated.text(), "SELECT '\xf0\x9f\x98\x80', '\xc3\xa9'");
  EXPECT_EQ(terminated.length(), 19);
  // An explicit length keeps what follows a NUL, for the narrow function to judge.
  WideArgument counted(units.data(), static_cast<SQLINTEGER>(text.size()));
  EXPECT_EQ(counted.text().size(), 24u);
  EXPECT_EQ(counted.text().substr(19), std::string("\0tail", 5));

  WideArgument none(nullptr, SQL_NTS);
  EXPECT_EQ(none.data(), nullptr);
  WideArgument refused(units.data(), -5);
  EXPECT_NE(refused.data(), nullptr);
  EXPECT_EQ(refused.length(), -5);
  EXPECT_EQ(refused.length16(), -5);

  const SQLWCHAR lone[] = {'a', 0xD800, 'b', 0};
  EXPECT_EQ(WideArgument(lone, SQL_NTS).text(), "a\xef\xbf\xbd" "b");  // U+FFFD
}

}  // namespace
}  // namespace corvant
