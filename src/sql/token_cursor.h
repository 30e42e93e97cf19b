// A position in one clause list (or a stretch of it, such as an ON condition).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "sql/tokenizer.h"

namespace corvant {

class TokenCursor {
 public:
  TokenCursor() = default;
  explicit TokenCursor(std::span<const Token> tokens, std::size_t pos = 0) : tokens_(tokens), pos_(pos) {}

  bool AtEnd() const noexcept { return pos_ >= tokens_.size(); }
  // The token `ahead` places on; null past the end.
  const Token* Peek(std::size_t ahead = 0) const noexcept {
    return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
  }
  const Token& Current() const { return tokens_[pos_]; }
  // The unquoted word (any case) `ahead` places on.
  bool Is(std::string_view word, std::size_t ahead = 0) const noexcept {
    const Token* t = Peek(ahead);
    return t != nullptr && t->Is(word);
  }
  // An unquoted token beginning with c `ahead` places on.
  bool StartsWith(char c, std::size_t ahead = 0) const noexcept {
    const Token* t = Peek(ahead);
    return t != nullptr && t->StartsWith(c);
  }
  void Next(std::size_t n = 1) noexcept { pos_ = pos_ + n < tokens_.size() ? pos_ + n : tokens_.size(); }
  std::size_t Position() const noexcept { return pos_; }
  void SetPosition(std::size_t pos) noexcept { pos_ = pos; }
  std::span<const Token> Tokens() const noexcept { return tokens_; }

 private:
  std::span<const Token> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace corvant
