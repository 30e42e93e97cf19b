// Name conversions between the client's form and the catalog's form.
#include "sql/names.h"

#include <algorithm>

#include "sql/sql_text.h"

namespace corvant {

char SeparatorFromSettings(std::string_view separatorChar, std::string_view separatorSpace) {
  char separator = separatorChar.empty() ? '_' : separatorChar.front();
  constexpr std::string_view kReserved = "{}()?,;/+-&|^<>=!*\"'";
  // NUL is tested apart because kReserved does not contain it. A SeparatorChar of "-x" gives '-',
  // which is reserved, so '_' is used.
  if (kReserved.find(separator) != std::string_view::npos || separator == '\0') separator = '_';
  // Tested last, so Yes wins over whatever SeparatorChar gave.
  if (EqualsNoCase(separatorSpace, "Yes")) separator = ' ';
  return separator;
}

std::string ToCatalogForm(std::string_view name, char separator) {
  std::string out(name);
  for (char& c : out) {
    if (c == separator) c = '_';
  }
  return out;
}

// Undoes ToCatalogForm only for names without a "_" of their own: with '.', A.B_C goes to A_B_C
// and comes back as A.B.C.
std::string ToClientForm(std::string_view name, char separator) {
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = separator;
  }
  return out;
}

bool CompareName(std::string_view clientName, std::string_view catalogName, char separator,
                 std::size_t n) {
  // Names of different lengths only match when both run past the n characters compared.
  if (clientName.size() != catalogName.size() && std::min(clientName.size(), catalogName.size()) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const bool clientEnd = i >= clientName.size();
    const bool catalogEnd = i >= catalogName.size();
    // Unequal lengths below n were refused above, so both names end together here: AB and ABC fail
    // for n = 64 but match for n = 2.
    if (clientEnd || catalogEnd) return clientEnd && catalogEnd;
    const char a = clientName[i];
    const char b = catalogName[i];
    if (a == separator && b == '_') continue;
    if (UpperAscii(a) != UpperAscii(b)) return false;
  }
  return true;
}

}  // namespace corvant
