// The tokenizer: one pass over a statement text that splits it into tokens, drops the
// statement word SELECT and the row-limit prefix TOP n, and sorts the tokens into the six
// clause lists by the clause words FROM, WHERE, GROUP, HAVING and ORDER. It decides no
// grammar beyond the clause words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvant {

struct Token {
  std::string text;
  bool quoted = false;  // some part was written in quotes: never a keyword or punctuation

  // True when the token is the unquoted word, compared without regard to case.
  bool Is(std::string_view word) const noexcept;
  // True when the token is unquoted and begins with the character.
  bool StartsWith(char c) const noexcept { return !quoted && !text.empty() && text[0] == c; }
};

enum class Clause : std::uint8_t { Select = 0, From = 1, Where = 2, Group = 3, Having = 4, Order = 5 };

struct ClauseList {
  bool present = false;  // the clause word was seen (or skipped over by a later one)
  std::vector<Token> tokens;
};

struct TokenizedStatement {
  std::array<ClauseList, 6> lists;
  std::uint32_t rowLimit = 0;  // SQL_MAX_ROWS, replaced by the count given with TOP
  bool openQuote = false;      // a quote was still open at the end of the text

  const ClauseList& List(Clause c) const { return lists[static_cast<std::size_t>(c)]; }
};

// Tokenizes the text; characters from the first NUL on are ignored. nullopt when the text
// does not begin with the word SELECT (or SELECT is never followed by a boundary): the caller
// reports "Syntax error: Invalid key word specification".
std::optional<TokenizedStatement> TokenizeStatement(std::string_view text, std::uint32_t maxRows);

// True when the full stop at `dot` belongs to an unsigned decimal number whose token began
// at `tokenStart` (npos: no token yet).
bool IsDecimalPoint(std::string_view text, std::size_t tokenStart, std::size_t dot);

}  // namespace corvant
