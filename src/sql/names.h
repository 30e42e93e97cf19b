// Client names and catalog names. The connection's separator character stands for "_" in
// the table and column names clients write and see (a space lets them write ACCOUNT REF,
// quoted, for ACCOUNT_REF).
#pragma once

#include <string>
#include <string_view>

namespace corvant {

inline constexpr std::size_t kNameCompareLength = 64;

// The separator from the data source's settings: the first character of SeparatorChar ("_"
// when empty), "_" again when that character has a meaning in statements (a separator,
// operator or quote character), and a space when SeparatorSpace is "Yes" (any case).
char SeparatorFromSettings(std::string_view separatorChar, std::string_view separatorSpace);

// Every separator character becomes "_".
std::string ToCatalogForm(std::string_view name, char separator);
// Every "_" becomes the separator character.
std::string ToClientForm(std::string_view name, char separator);

// Compares at most n characters without regard to case; a client character equal to the
// separator matches a catalog "_". The names match when both end at the same position or
// when n characters were equal.
bool CompareName(std::string_view clientName, std::string_view catalogName, char separator,
                 std::size_t n = kNameCompareLength);

}  // namespace corvant
