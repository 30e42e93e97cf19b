// LIKE pattern matching: "%" matches any run of characters (the empty run included), "_"
// exactly one character; every other character matches itself without regard to case.
// There is no escape character.
#pragma once

#include <string_view>

namespace corvant {

bool LikeMatches(std::string_view text, std::string_view pattern) noexcept;

}  // namespace corvant
