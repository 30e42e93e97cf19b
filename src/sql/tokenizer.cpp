// One pass over the statement text; see tokenizer.h. Quoted stretches are copied without
// their quotes (a doubled quote character stands for itself) and mark their token as quoted,
// so a quoted word is never taken for a keyword and an empty quoted string stays a token.
#include "sql/tokenizer.h"

#include <limits>
#include <string_view>

#include "sql/sql_text.h"

namespace corvant {
namespace {

constexpr std::string_view kWhiteSpace = " \r\n\t";
constexpr std::string_view kSingleSeparators = "{}()?,;/+-&|^";
constexpr std::string_view kOperatorChars = "<>=!*";
constexpr std::string_view kQuotes = "\"'";
// Clause words of SELECT in the order they must appear; index k lands in list k + 2
// (k + 1 when the statement has no FROM).
constexpr std::array<std::string_view, 4> kClauseWords = {"WHERE", "GROUP", "HAVING", "ORDER"};

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::uint32_t maxRows) : text_(text) { out_.rowLimit = maxRows; }

  std::optional<TokenizedStatement> Run() {
    out_.lists[0].present = true;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (!Step(i)) return std::nullopt;
    }
    CloseRun();
    // A token still pending at the end of the text gets no keyword check.
    if (pendingActive_) EmitPending();
    if (!selectSeen_) return std::nullopt;
    out_.openQuote = inQuote_;
    return std::move(out_);
  }

 private:
  // Handles text_[i] (and, for a doubled quote, text_[i + 1]); false when the statement
  // word is wrong.
  bool Step(std::size_t& i) {
    const char c = text_[i];
    if (In(kQuotes, c)) {
      if (!inQuote_) {
        inQuote_ = true;
        quoteChar_ = c;
        CloseRun();
        if (!pendingActive_) StartPending(i + 1);
        pendingQuoted_ = true;
        return true;
      }
      if (i + 1 < text_.size() && text_[i + 1] == c) {
        Append(i, c);
        ++i;
        return true;
      }
      if (c == quoteChar_) {
        inQuote_ = false;  // the token stays pending until the next boundary
        return true;
      }
      Append(i, c);
      return true;
    }
    if (inQuote_) {
      Append(i, c);
      return true;
    }
    const bool separator =
        In(kSingleSeparators, c) || (c == '.' && !IsDecimalPoint(text_, recordedStart_, i));
    const bool operatorChar = In(kOperatorChars, c);
    if (operatorChar && runOpen_) {
      run_.push_back(c);
      return true;
    }
    if (!operatorChar) CloseRun();
    if (!In(kWhiteSpace, c) && !operatorChar && !separator) {
      Append(i, c);
      return true;
    }
    if (pendingActive_ && !EndPendingWithKeywordStep()) return false;
    if (separator) {
      Emit(Token{std::string(1, c), false});
    } else if (operatorChar) {
      runOpen_ = true;
      run_.assign(1, c);
    }
    return true;
  }

  void StartPending(std::size_t start) {
    pendingActive_ = true;
    pendingQuoted_ = false;
    pending_.clear();
    recordedStart_ = start;
  }
  void Append(std::size_t i, char c) {
    if (!pendingActive_) StartPending(i);
    pending_.push_back(c);
  }
  void CloseRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    Emit(Token{std::move(run_), false});
    run_.clear();
  }
  void Emit(Token token) { out_.lists[current_].tokens.push_back(std::move(token)); }
  void EmitPending() {
    pendingActive_ = false;
    Emit(Token{std::move(pending_), pendingQuoted_});
    pending_.clear();
  }
  void SwitchTo(std::size_t list) {
    current_ = list;
    out_.lists[list].present = true;
  }

  // The keyword step for a word token that a boundary has just ended.
  bool EndPendingWithKeywordStep() {
    Token token{std::move(pending_), pendingQuoted_};
    pending_.clear();
    pendingActive_ = false;
    if (!selectSeen_) {
      if (!token.Is("SELECT")) return false;
      selectSeen_ = true;
      topState_ = 1;
      return true;
    }
    if (!pastSelectList_) {
      // Only the first word after SELECT can be TOP, and only the word after TOP its count.
      if (topState_ == 1) {
        topState_ = 0;
        if (token.Is("TOP")) {
          topState_ = 2;
          return true;
        }
      } else if (topState_ == 2) {
        topState_ = 0;
        out_.rowLimit = LeadingNumber(token.text);
        return true;
      }
      if (token.Is("FROM")) {
        SwitchTo(static_cast<std::size_t>(Clause::From));
        fromSeen_ = true;
        pastSelectList_ = true;
        return true;
      }
    }
    for (std::size_t k = clauseCounter_; k < kClauseWords.size(); ++k) {
      if (!token.Is(kClauseWords[k])) continue;
      const std::size_t offset = fromSeen_ ? 2 : 1;
      for (std::size_t skipped = clauseCounter_; skipped < k; ++skipped) {
        out_.lists[skipped + offset].present = true;
      }
      SwitchTo(k + offset);
      clauseCounter_ = k + 1;
      pastSelectList_ = true;
      topState_ = 0;
      return true;
    }
    Emit(std::move(token));
    return true;
  }

  static std::uint32_t LeadingNumber(std::string_view s) {
    std::uint64_t value = 0;
    for (char c : s) {
      if (!IsDigit(c)) break;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
  }

  std::string_view text_;
  TokenizedStatement out_;
  std::size_t current_ = 0;
  std::string pending_;
  bool pendingActive_ = false;
  bool pendingQuoted_ = false;
  std::size_t recordedStart_ = std::string_view::npos;
  std::string run_;
  bool runOpen_ = false;
  bool inQuote_ = false;
  char quoteChar_ = 0;
  bool selectSeen_ = false;
  bool pastSelectList_ = false;  // FROM or a clause word was seen: no TOP, no FROM
  int topState_ = 0;
  std::size_t clauseCounter_ = 0;
  bool fromSeen_ = false;
};

}  // namespace

bool Token::Is(std::string_view word) const noexcept { return !quoted && EqualsNoCase(text, word); }

bool IsDecimalPoint(std::string_view text, std::size_t tokenStart, std::size_t dot) {
  if (tokenStart == std::string_view::npos || tokenStart >= dot) return false;
  for (std::size_t i = tokenStart; i < dot; ++i) {
    if (!IsDigit(text[i])) return false;
  }
  for (std::size_t i = dot + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    return In(kWhiteSpace, c) || In(kSingleSeparators, c) || In(kOperatorChars, c);
  }
  return true;
}

std::optional<TokenizedStatement> TokenizeStatement(std::string_view text, std::uint32_t maxRows) {
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ';') text.remove_suffix(1);
  return Tokenizer(text, maxRows).Run();
}

}  // namespace corvant
