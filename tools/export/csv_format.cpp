/*
 * Turns single values into CSV field text; separators and line ends are left to the caller. The
 * date and time functions copy the ODBC structs into the types of the shared conversion code.
 */
#include "export/csv_format.h"

#include "conversion/datetime_text.h"

#include <charconv>
#include <cstdio>

namespace corvant::csv {

// An empty text fails the first test on purpose and comes out as two quotes, while a"b becomes
// "a""b".
void AppendText(std::string& out, std::string_view text) {
  if (!text.empty() && text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendPlain(std::string& out, std::string_view text) { out += text; }

std::string FormatDouble(double value) {
  if (value == 0) return "0";  // and never "-0"
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string FormatDate(const SQL_DATE_STRUCT& date) {
  return corvant::FormatDate(CivilDate{date.year, date.month, date.day});
}

std::string FormatTime(const SQL_TIME_STRUCT& time) {
  return corvant::FormatTime(TimeOfDay{time.hour, time.minute, time.second});
}

std::string FormatTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
  std::string text = corvant::FormatTimestamp(
      CivilDateTime{{stamp.year, stamp.month, stamp.day}, {stamp.hour, stamp.minute, stamp.second}});
  // The nine-digit padding keeps leading zeros: 5000000 gives .005000000, then .005. The trimming
  // loop stops before the point because a fraction other than 0 has a nonzero digit.
  if (stamp.fraction != 0) {  // nanoseconds, without their trailing zeros
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, ".%09u", static_cast<unsigned>(stamp.fraction));
    std::string fraction = buffer;
    while (fraction.back() == '0') fraction.pop_back();
    text += fraction;
  }
  return text;
}

}  // namespace corvant::csv
