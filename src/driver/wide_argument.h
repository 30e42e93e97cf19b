// WideArgument: a UTF-16 string argument of a wide entry point as the UTF-8 text its narrow
// function takes, so that each wide function is its narrow one behind a conversion. A null
// argument stays null; a length the narrow function would refuse is handed on unchanged, so
// that it is refused the same way.
#pragma once

#include <string>

#include "driver/odbc_api.h"

namespace corvant {

class WideArgument {
 public:
  // length: characters, or SQL_NTS.
  WideArgument(const SQLWCHAR* text, SQLINTEGER length);

  SQLCHAR* data() { return null_ ? nullptr : reinterpret_cast<SQLCHAR*>(utf8_.data()); }
  // The UTF-8 length in bytes, or the refused length as given.
  SQLINTEGER length() const { return refused_ ? given_ : static_cast<SQLINTEGER>(utf8_.size()); }
  // The same for the functions with 16-bit lengths; a text too long for them is refused.
  SQLSMALLINT length16() const;

  const std::string& text() const { return utf8_; }

 private:
  std::string utf8_;
  SQLINTEGER given_ = 0;
  bool null_ = false;
  bool refused_ = false;
};

}  // namespace corvant
