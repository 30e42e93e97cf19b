#include "files/memo_file.h"

#include <gtest/gtest.h>

#include "file_fixture.h"

namespace corvant {
namespace {

class MemoFileTest : public test::FileFixture {
 protected:
  // A memo at `offset`: the unused u16, the length u16, then the text.
  static std::string Memo(const std::string& text, std::uint16_t length) {
    std::string memo = {'\x01', '\x02', static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    return memo + text;
  }
  static std::string Memo(const std::string& text) { return Memo(text, static_cast<std::uint16_t>(text.size())); }
};

TEST_F(MemoFileTest, PiecesOfAPlainMemo) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
  // Something before the memo, so that the offset matters.
  const std::string path = Write("VATMEMO.DTA", std::string(10, '-') + Memo(hundred) + "trailing");
  DataFile memo;
  Setup(memo, path, 4);

  EXPECT_EQ(ReadMemo(memo, 10, 0, MemoStyle::Plain), hundred);
  EXPECT_EQ(ReadMemo(memo, 10, 40, MemoStyle::Plain), hundred.substr(40));
  EXPECT_EQ(ReadMemo(memo, 10, 100, MemoStyle::Plain), "");
  EXPECT_EQ(ReadMemo(memo, 10, 500, MemoStyle::Plain), "");
  EXPECT_EQ(ReadMemo(memo, kNoMemo, 0, MemoStyle::Plain), "");
  EXPECT_EQ(memo.open_count(), 0);
}

TEST_F(MemoFileTest, FlaggedItemTextsStartWithAStar) {
  const std::string path = Write("ITEMMEMO.DTA", Memo("first") + Memo("second"));
  DataFile memo;
  Setup(memo, path, 4);
  const std::uint32_t flag = 0x80000000;

  EXPECT_EQ(ReadMemo(memo, 0, 0, MemoStyle::FlaggedItemText), "first");
  EXPECT_EQ(ReadMemo(memo, 9 | flag, 0, MemoStyle::FlaggedItemText), "* second");
  // Pieces count the prefix as part of the value.
  EXPECT_EQ(ReadMemo(memo, 9 | flag, 1, MemoStyle::FlaggedItemText), " second");
  EXPECT_EQ(ReadMemo(memo, 9 | flag, 4, MemoStyle::FlaggedItemText), "cond");
  EXPECT_EQ(ReadMemo(memo, 9 | flag, 8, MemoStyle::FlaggedItemText), "");
  EXPECT_EQ(ReadMemo(memo, 0xFFFFFFFE, 0, MemoStyle::FlaggedItemText), "* ");
  EXPECT_EQ(ReadMemo(memo, kNoMemo, 0, MemoStyle::FlaggedItemText), "");
  // The flag means nothing in a plain memo file: the offset lies far beyond the end.
  EXPECT_EQ(ReadMemo(memo, 9 | flag, 0, MemoStyle::Plain), "");
}

TEST_F(MemoFileTest, PiecesAreBoundedByTheMemoBuffer) {
  std::string text(40000, 'x');
  text[32766] = 'L';  // the last byte of the first piece
  text[32767] = 'N';  // the first byte of the next
  const std::string path = Write("LONG.DTA", Memo(text));
  DataFile memo;
  Setup(memo, path, 4);

  const std::string first = ReadMemo(memo, 0, 0, MemoStyle::Plain);
  ASSERT_EQ(first.size(), 32767u);
  EXPECT_EQ(first.back(), 'L');
  const std::string second = ReadMemo(memo, 0, 32767, MemoStyle::Plain);
  EXPECT_EQ(second.size(), 40000u - 32767u);
  EXPECT_EQ(second.front(), 'N');

  const std::string flagged = ReadMemo(memo, 0x80000000, 0, MemoStyle::FlaggedItemText);
  ASSERT_EQ(flagged.size(), 32767u);
  EXPECT_EQ(flagged.substr(0, 3), "* x");
  EXPECT_EQ(flagged.back(), text[32764]);
}

TEST_F(MemoFileTest, DamagedMemosAreCutAtTheEndOfTheFile) {
  // The header claims 50 bytes, the file holds 6 of them; a header cut in half follows nothing.
  const std::string path = Write("CUT.DTA", Memo("abcdef", 50));
  DataFile memo;
  Setup(memo, path, 4);
  EXPECT_EQ(ReadMemo(memo, 0, 0, MemoStyle::Plain), "abcdef");
  EXPECT_EQ(ReadMemo(memo, 0, 3, MemoStyle::Plain), "def");
  EXPECT_EQ(ReadMemo(memo, 8, 0, MemoStyle::Plain), "");   // half a header
  EXPECT_EQ(ReadMemo(memo, 10, 0, MemoStyle::Plain), "");  // at the end
  EXPECT_EQ(ReadMemo(memo, 0x7FFFFFF0, 0, MemoStyle::Plain), "");

  DataFile missing;
  Setup(missing, PathOf("NOMEMO.DTA"), 4);
  EXPECT_EQ(ReadMemo(missing, 0, 0, MemoStyle::Plain), "");
}

}  // namespace
}  // namespace corvant
