// What a conversion needs to know about its connection: the code page of the stored texts and
// the character set of the client. One value per connection, passed to every conversion.
#pragma once

#include <cstddef>
#include <optional>

#include "conversion/codepage.h"
#include "conversion/datetime_calendar.h"

namespace corvant {

enum class ClientCharset {
  Utf8,      // texts to and from the client are UTF-8 (Linux)
  CodePage,  // texts are passed in the stored code page unchanged (the Windows library)
};

#ifdef _WIN32
inline constexpr ClientCharset kPlatformClientCharset = ClientCharset::CodePage;
#else
inline constexpr ClientCharset kPlatformClientCharset = ClientCharset::Utf8;
#endif

struct ConversionContext {
  CodePage code_page = CodePage::Windows1252();  // the data source's CodePage setting
  ClientCharset client_charset = kPlatformClientCharset;
  // The date a time without a date takes (ODBC's rule: today); the local clock when empty.
  std::optional<CivilDate> today;

  CivilDate Today() const { return today ? *today : TodayLocal(); }
};

// The context of a connection whose data source names this CodePage. A code page the driver
// does not know gives the default, 1252 (CodePage::Find tells beforehand).
ConversionContext ConversionContextFor(int code_page);

// Most bytes a client can receive for a stored text of n bytes, terminator not counted:
// what a character column's octet length and display size report.
std::size_t MaxClientTextBytes(std::size_t stored_bytes, const ConversionContext& context) noexcept;

}  // namespace corvant
