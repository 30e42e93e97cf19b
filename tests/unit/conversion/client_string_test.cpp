/*
 * Checks how a client's pointer and length become a string view, once over the whole length and
 * once only up to the first NUL.
 */
#include "conversion/client_string.h"

#include <gtest/gtest.h>

namespace corvant {
namespace {

TEST(ClientString, ReadsEveryLengthForm) {
  const char text[] = "AB\0CD";  // six bytes with the terminator
  struct Case {
    const char* pointer;
    long long length;
    std::optional<std::string_view> whole;
    std::string_view toNul;
  };
  // A null pointer reads as empty text even with length -7, while a real pointer with a negative
  // length other than SQL_NTS has no whole text.
  const Case cases[] = {
      {text, SQL_NTS, "AB", "AB"},
      {text, 5, std::string_view(text, 5), "AB"},  // an explicit length may hold a NUL
      {text, 1, "A", "A"},
      {text, 0, "", ""},
      {text, -1, std::nullopt, ""},
      {text, SQL_NULL_DATA, std::nullopt, ""},
      {nullptr, SQL_NTS, "", ""},
      {nullptr, -7, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(ClientString(c.pointer, c.length), c.whole);
    EXPECT_EQ(ClientStringToNul(c.pointer, c.length), c.toNul);
  }
}

}  // namespace
}  // namespace corvant
