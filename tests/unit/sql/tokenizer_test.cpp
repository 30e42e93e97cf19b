// Tokenization: character classes, quotes, operator runs, decimal points, TOP, the clause
// words and their lists.
#include <gtest/gtest.h>

#include <string>

#include "sql/tokenizer.h"

namespace corvant {
namespace {

// Lists as "select|from|where|group|having|order", tokens joined by spaces, a quoted token
// in brackets, a null (absent) list as "-".
std::string Lists(const TokenizedStatement& t) {
  std::string out;
  // The separator goes by position, not by whether text came before, so a present list without
  // tokens still takes its place. For "SELECT A FROM T ORDER BY A WHERE X=1" the where, group and
  // having lists are present but empty, giving "A|T||||BY A WHERE X = 1", whereas lists after the
  // last clause found are absent and show "-".
  for (std::size_t i = 0; i < t.lists.size(); ++i) {
    if (i > 0) out += "|";
    if (!t.lists[i].present) {
      out += "-";
      continue;
    }
    for (std::size_t k = 0; k < t.lists[i].tokens.size(); ++k) {
      if (k > 0) out += " ";
      const Token& tok = t.lists[i].tokens[k];
      // The brackets keep a literal apart from a bare word of the same text and make an empty
      // literal visible as "[]".
      out += tok.quoted ? "[" + tok.text + "]" : tok.text;
    }
  }
  return out;
}

struct Case {
  const char* text;
  const char* lists;
};

TEST(Tokenizer, SplitsTextIntoClauseLists) {
  // Each row fixes one splitting rule. A repeated or out-of-order clause word stays an ordinary
  // token, as does a WHERE with nothing after it, and semicolons are dropped only at the very end
  // of the text: "T;;" gives "T", but "T; " keeps "T ;".
  const Case cases[] = {
      {"select a from t where x = 1", "a|t|x = 1|-|-|-"},
      {"SELECT A, TOP FROM T", "A , TOP|T|-|-|-|-"},
      {"SELECT A FROM T;;", "A|T|-|-|-|-"},
      {"SELECT A FROM T; ", "A|T ;|-|-|-|-"},
      {"SELECT A FROM T WHERE NAME = 'O''NEIL'", "A|T|NAME = [O'NEIL]|-|-|-"},
      {"SELECT A FROM T WHERE N = 'A B,C'", "A|T|N = [A B,C]|-|-|-"},
      {"SELECT A FROM T WHERE N = \"it's\"", "A|T|N = [it's]|-|-|-"},
      {"SELECT A FROM T WHERE N = 'say \"\"hi\"\"'", "A|T|N = [say \"hi\"]|-|-|-"},
      // A quoted word is never a clause word.
      {"SELECT A FROM T WHERE B = 'GROUP'", "A|T|B = [GROUP]|-|-|-"},
      {"SELECT 'FROM' FROM T", "[FROM]|T|-|-|-|-"},
      // An empty quoted string stays a token.
      {"SELECT A FROM T WHERE B = ''", "A|T|B = []|-|-|-"},
      {"SELECT A FROM T WHERE B IN ('', 'X')", "A|T|B IN ( [] , [X] )|-|-|-"},
      {"SELECT A FROM T WHERE A<=B AND A<>B", "A|T|A <= B AND A <> B|-|-|-"},
      {"SELECT A FROM T WHERE A!=B OR A*=B OR A=*B", "A|T|A != B OR A *= B OR A =* B|-|-|-"},
      {"SELECT A FROM T WHERE A=-1", "A|T|A = - 1|-|-|-"},
      {"SELECT COUNT(*) FROM T", "COUNT ( * )|T|-|-|-|-"},
      {"SELECT*FROM T", "*|T|-|-|-|-"},
      {"SELECT A FROM(T)WHERE(X=1)", "A|( T )|( X = 1 )|-|-|-"},
      {"SELECT A FROM T ORDER BY A WHERE X=1", "A|T||||BY A WHERE X = 1"},
      {"SELECT A FROM T WHERE", "A|T WHERE|-|-|-|-"},
      {"SELECT A FROM T GROUP BY A", "A|T||BY A|-|-"},
      {"SELECT A FROM T WHERE X = 1 ORDER BY A", "A|T|X = 1|||BY A"},
      {"SELECT A FROM T HAVING X > 1", "A|T|||X > 1|-"},
      {"SELECT A FROM T WHERE X = 1 WHERE Y = 2", "A|T|X = 1 WHERE Y = 2|-|-|-"},
      {"SELECT A WHERE X = 1", "A|X = 1|-|-|-|-"},
      {"SELECT 12.50, 12., T.COL, 1.E5, .5 FROM T", "12.50 , 12. , T . COL , 1 . E5 , . 5|T|-|-|-|-"},
      {"SELECT A FROM T WHERE x = .5", "A|T|x = . 5|-|-|-"},
      {"SELECT 'A' 'B' FROM T", "[A] [B]|T|-|-|-|-"},
      {"SELECT ab'c d'e FROM T", "[abc de]|T|-|-|-|-"},
      {"SELECT 'unclosed FROM T", "[unclosed FROM T]|-|-|-|-|-"},
      {"SELECT\tA\r\nFROM\nT", "A|T|-|-|-|-"},
  };
  for (const auto& c : cases) {
    auto t = TokenizeStatement(c.text, 0);
    // The assertion must come before the dereference, since reading an empty optional is
    // undefined; it also ends the test at that row, while a list mismatch lets the remaining rows
    // run.
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(Lists(*t), c.lists) << c.text;
  }
}

// The second argument is the limit that holds when the statement has no TOP. Comparing the lists
// as well shows that TOP and its operand do not reach the select list.
TEST(Tokenizer, TopGivesTheRowLimit) {
  auto top = TokenizeStatement("SELECT TOP 5 A FROM T", 0);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->rowLimit, 5u);
  EXPECT_EQ(Lists(*top), "A|T|-|-|-|-");

  // A word after TOP is still consumed and sets the limit to 0, replacing the 7 passed in.
  auto word = TokenizeStatement("SELECT TOP X A FROM T", 7);
  ASSERT_TRUE(word);
  EXPECT_EQ(word->rowLimit, 0u);
  EXPECT_EQ(Lists(*word), "A|T|-|-|-|-");

  auto none = TokenizeStatement("SELECT A FROM T", 7);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->rowLimit, 7u);  // SQL_MAX_ROWS stands without TOP

  auto star = TokenizeStatement("SELECT TOP 3 * FROM T", 0);
  ASSERT_TRUE(star);
  EXPECT_EQ(star->rowLimit, 3u);
  EXPECT_EQ(Lists(*star), "*|T|-|-|-|-");

  // The number exceeds 32 bits, so the limit stops at the largest value; wrapping would give
  // 276447231.
  auto huge = TokenizeStatement("SELECT TOP 99999999999999 A FROM T", 0);
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->rowLimit, 0xFFFFFFFFu);
}

TEST(Tokenizer, OnlySelectStatementsTokenize) {
  for (const char* text : {"UPDATE T SET A=1", "", "   ", "SELECT", "DELETE FROM T", "'SELECT' A FROM T",
                           "INSERT INTO T VALUES (1)"}) {
    EXPECT_FALSE(TokenizeStatement(text, 0).has_value()) << text;
  }
  EXPECT_TRUE(TokenizeStatement("sElEcT A FROM T", 0).has_value());
}

TEST(Tokenizer, AQuoteLeftOpenIsMarked) {
  EXPECT_TRUE(TokenizeStatement("SELECT 'unclosed FROM T", 0)->openQuote);
  EXPECT_FALSE(TokenizeStatement("SELECT 'closed' FROM T", 0)->openQuote);
  EXPECT_FALSE(TokenizeStatement("SELECT 'it''s' FROM T", 0)->openQuote);
}

TEST(Tokenizer, TextEndsAtTheFirstNul) {
  // The explicit length counts 15 characters, the NUL and 8 more. Without it the string would be
  // cut at the NUL before the tokenizer saw it.
  const std::string text("SELECT A FROM T\0 WHERE X", 24);
  auto t = TokenizeStatement(text, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(Lists(*t), "A|T|-|-|-|-");
}

// The arguments are the text, the start of the current token (npos when none is open) and the
// position of the point. What follows counts too: the end or ")" is accepted after "12." or
// "12.5", while a letter or a second point, as in "1.2.3", rules the first point out.
TEST(Tokenizer, DecimalPointBelongsOnlyToUnsignedNumbers) {
  EXPECT_TRUE(IsDecimalPoint("12.50", 0, 2));
  EXPECT_TRUE(IsDecimalPoint("12.", 0, 2));
  EXPECT_TRUE(IsDecimalPoint("12.5)", 0, 2));
  EXPECT_FALSE(IsDecimalPoint("T.COL", 0, 1));
  EXPECT_FALSE(IsDecimalPoint("1.E5", 0, 1));
  EXPECT_FALSE(IsDecimalPoint(".5", std::string_view::npos, 0));
  EXPECT_FALSE(IsDecimalPoint("1.2.3", 0, 1));
}

}  // namespace
}  // namespace corvant
