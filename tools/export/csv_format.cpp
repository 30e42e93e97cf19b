#include "export/csv_format.h"

#include <charconv>
#include <cstdio>

namespace corvant::csv {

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
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", date.year, date.month, date.day);
  return buffer;
}

std::string FormatTime(const SQL_TIME_STRUCT& time) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", time.hour, time.minute, time.second);
  return buffer;
}

std::string FormatTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02u:%02u:%02u", stamp.year, stamp.month, stamp.day, stamp.hour,
                stamp.minute, stamp.second);
  std::string text = buffer;
  if (stamp.fraction != 0) {  // nanoseconds, without their trailing zeros
    std::snprintf(buffer, sizeof buffer, ".%09u", static_cast<unsigned>(stamp.fraction));
    std::string fraction = buffer;
    while (fraction.back() == '0') fraction.pop_back();
    text += fraction;
  }
  return text;
}

}  // namespace corvant::csv
