#include "driver/wide_argument.h"

#include <limits>
#include <string_view>

#include "conversion/codepage.h"

namespace corvant {

WideArgument::WideArgument(const SQLWCHAR* text, SQLINTEGER length) : given_(length) {
  if (text == nullptr) {
    null_ = true;
    return;
  }
  std::size_t units = 0;
  if (length == SQL_NTS) {
    while (text[units] != 0) ++units;
  } else if (length >= 0) {
    units = static_cast<std::size_t>(length);
  } else {
    refused_ = true;
    return;
  }
  // SQLWCHAR is a 16-bit unit in the platform's (little-endian) byte order.
  utf8_ = Utf16leToUtf8(std::string_view(reinterpret_cast<const char*>(text), units * sizeof(SQLWCHAR)));
}

SQLSMALLINT WideArgument::length16() const {
  if (refused_) return static_cast<SQLSMALLINT>(given_);
  if (utf8_.size() > static_cast<std::size_t>(std::numeric_limits<SQLSMALLINT>::max())) return -1;
  return static_cast<SQLSMALLINT>(utf8_.size());
}

}  // namespace corvant
