// TextOut: a client's buffer for a text answer (a column name, a message, an information
// text, a connection out string), narrow or wide. Narrow texts follow CopyOutString; wide
// texts are the same text in UTF-16, cut between characters, with the lengths counted in
// characters or in bytes as the wide function defines them. The functions that answer with
// a text write it through a TextOut, so that their narrow and wide entry points share them.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/odbc_api.h"

namespace corvant {

class TextOut {
 public:
  enum class Unit : std::uint8_t {
    Bytes,      // narrow: size and length in bytes
    WideChars,  // UTF-16: size and length in characters (SQLDescribeColW, SQLGetDiagRecW ...)
    WideBytes,  // UTF-16: size and length in bytes (SQLGetInfoW, SQLColAttributeW ...)
  };

  TextOut() = default;
  TextOut(Unit unit, void* buffer, SQLLEN size, SQLSMALLINT* length)
      : buffer_(buffer), size_(size), length16_(length), unit_(unit) {}
  TextOut(Unit unit, void* buffer, SQLLEN size, SQLINTEGER* length)
      : buffer_(buffer), size_(size), length32_(length), unit_(unit) {}

  static TextOut Narrow(void* buffer, SQLLEN size, SQLSMALLINT* length) { return {Unit::Bytes, buffer, size, length}; }

  // Writes the text (UTF-8 on Linux), its trailing blanks and NULs dropped, cut to the buffer
  // with a terminator; the length out receives the full length. Nothing at all is written,
  // not even the length, when the buffer is null or its size 0 or less. Returns 1 when cut.
  int Copy(std::string_view text) const;

  // The full length of the text in the buffer's unit, written to the length out alone.
  void ReportLength(std::string_view text) const;

  bool HasBuffer() const { return buffer_ != nullptr && size_ > 0; }
  bool Wide() const { return unit_ != Unit::Bytes; }

 private:
  void SetLength(std::size_t units) const;

  void* buffer_ = nullptr;
  SQLLEN size_ = 0;
  SQLSMALLINT* length16_ = nullptr;
  SQLINTEGER* length32_ = nullptr;
  Unit unit_ = Unit::Bytes;
};

}  // namespace corvant
