// Iterative matching with one backtrack point (the latest "%"), so the time is bounded by
// text length x pattern length and no pattern can recurse deeply.
#include "sql/like_pattern.h"

#include "sql/sql_text.h"

namespace corvant {

bool LikeMatches(std::string_view text, std::string_view pattern) noexcept {
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t starP = std::string_view::npos;  // pattern position after the latest "%"
  std::size_t starT = 0;                       // text position that "%" is tried up to
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '_' || UpperAscii(pattern[p]) == UpperAscii(text[t]))) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

}  // namespace corvant
