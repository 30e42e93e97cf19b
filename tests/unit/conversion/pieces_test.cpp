// Long character values read in pieces through the column's partial offset.
#include <gtest/gtest.h>

#include <vector>

#include "conversion/conversion.h"
#include "unit/conversion/conversion_fixtures.h"

namespace corvant {
namespace {

using testing::StoredText;
using testing::TestContext;

// Reads one stored value several times with the same offset variable, as a client fetching a long
// column does, and checks the pieces one by one or joined to the whole value. ReadPieces makes the
// calls and collects a Piece for each. The offset, which ConvertToClient moves, is the one link
// between a call and the next.
struct Piece {
  std::string text;
  ToClientStatus status;
  SQLLEN length;
};

// Makes exactly `calls` calls, even after the value has ended, so that a test can see what a
// further read returns.
std::vector<Piece> ReadPieces(const StoredValue& value, SQLSMALLINT c_type, SQLLEN size, int calls,
                              const ConversionContext& context = TestContext()) {
  std::vector<Piece> pieces;
  SQLLEN offset = 0;
  for (int i = 0; i < calls; ++i) {
    // The filler is not NUL, so the first NUL found below is the terminator that the conversion
    // wrote.
    std::string buffer(static_cast<std::size_t>(size), '\x7F');
    SQLLEN length = -99;
    const ToClientStatus status = ConvertToClient(value, {c_type, buffer.data(), size, &length}, offset, context);
    std::size_t end = buffer.find('\0');
    // Raw bytes have no terminator. The length tells what was left before this call and can exceed
    // the buffer, hence the smaller of the two.
    if (c_type == SQL_C_BINARY) end = static_cast<std::size_t>(std::min(length, size));
    // Two bytes go to the terminator and the rest is rounded down to whole units: size 5 gives (5
    // - 2) & ~1 = 2, one character.
    if (c_type == SQL_C_WCHAR) end = static_cast<std::size_t>(std::min(length, (size - 2) & ~SQLLEN{1}));
    pieces.push_back({status == ToClientStatus::NoData ? "" : buffer.substr(0, end), status, length});
  }
  return pieces;
}

TEST(PiecesTest, VarcharInTenBytePieces) {
  // A VARCHAR of length 40 holding 30 characters, read into a 10-byte buffer.
  std::string column = "abcdefghijklmnopqrstuvwxyz0123";
  column.resize(40, '\0');
  const auto pieces = ReadPieces(StoredText(SQL_VARCHAR, column), SQL_C_CHAR, 10, 5);
  const std::vector<std::pair<std::string, ToClientStatus>> expected = {
      {"abcdefghi", ToClientStatus::Truncated}, {"jklmnopqr", ToClientStatus::Truncated},
      {"stuvwxyz0", ToClientStatus::Truncated}, {"123", ToClientStatus::Success},
      {"", ToClientStatus::NoData}};
  // Nine characters fit beside the terminator, and each length is what remained before the call:
  // 30, 21, 12, 3. The NoData call has no entry.
  const SQLLEN lengths[] = {30, 21, 12, 3};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pieces[i].text, expected[i].first) << i;
    EXPECT_EQ(pieces[i].status, expected[i].second) << i;
    if (i < 4) {
      EXPECT_EQ(pieces[i].length, lengths[i]) << i;
    }
  }
}

// Unlike the last of several pieces, a value that fits in the first call is not followed by
// NoData.
TEST(PiecesTest, ValueThatFitsIsReturnedWholeEveryTime) {
  for (const Piece& p : ReadPieces(StoredText(SQL_VARCHAR, "short"), SQL_C_CHAR, 10, 3)) {
    EXPECT_EQ(p.text, "short");
    EXPECT_EQ(p.status, ToClientStatus::Success);
  }
}

TEST(PiecesTest, MemoTextAndNumbersContinueToo) {
  // A memo text longer than the buffer is read in pieces like any text, so a client that reads
  // until the value is no longer cut ends.
  std::string memo(100, 'm');
  memo += "END";
  std::string joined;
  // Four calls deliver 32 + 32 + 32 + 7 = 103 characters; the fifth adds nothing.
  for (const Piece& p : ReadPieces(StoredText(SQL_LONGVARCHAR, memo), SQL_C_CHAR, 33, 5)) joined += p.text;
  EXPECT_EQ(joined, memo);
}

TEST(PiecesTest, Utf8PiecesJoinToTheWholeText) {
  const std::string stored = "\xA3\xA3\xA3\x80\x80\x80 total";  // six characters of 2 and 3 bytes
  std::string joined;
  int truncated = 0;
  // The text is 6 + 9 + 6 = 21 bytes in UTF-8 and a call has room for three. Twelve calls are
  // enough even when a cut gives up room to keep a character whole.
  for (const Piece& p : ReadPieces(StoredText(SQL_VARCHAR, stored), SQL_C_CHAR, 4, 12)) {
    joined += p.text;
    truncated += p.status == ToClientStatus::Truncated;
  }
  EXPECT_EQ(joined, "\xC2\xA3\xC2\xA3\xC2\xA3\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC total");
  EXPECT_GT(truncated, 0);
}

TEST(PiecesTest, WideAndBinaryPieces) {
  std::string wide_joined;
  for (const Piece& p : ReadPieces(StoredText(SQL_VARCHAR, "abcde"), SQL_C_WCHAR, 5, 5)) wide_joined += p.text;
  EXPECT_EQ(wide_joined, std::string("a\0b\0c\0d\0e\0", 10));
  const std::string raw = "0123456789";
  std::string joined;
  for (const Piece& p : ReadPieces(StoredText(SQL_BINARY, raw), SQL_C_BINARY, 4, 4)) joined += p.text;
  EXPECT_EQ(joined, raw);
}

TEST(PiecesTest, BufferTooSmallForAnyByteMakesNoProgressButReportsTheLength) {
  // The single byte goes to the terminator, so the offset stays put and the second call reports
  // the same 3.
  const auto pieces = ReadPieces(StoredText(SQL_VARCHAR, "abc"), SQL_C_CHAR, 1, 2);
  for (const Piece& p : pieces) {
    EXPECT_EQ(p.text, "");
    EXPECT_EQ(p.status, ToClientStatus::Truncated);
    EXPECT_EQ(p.length, 3);
  }
}

}  // namespace
}  // namespace corvant
