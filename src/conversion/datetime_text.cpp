/*
 * Writes dates and times as text and parses them leniently. Parsing strips an escape prefix,
 * locates two separators, then lets LeadingInteger read each field up to the first character that
 * is not part of a number. That is why a closing quote and brace need no handling. ParseTimestamp
 * runs the date step on the whole text and the time step on what follows the first blank. Failure
 * is an empty optional.
 */
#include "conversion/datetime_text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace corvant {
namespace {

constexpr std::string_view kDateSeparators = "-/";
constexpr std::size_t kMaxYearDigits = 4;
constexpr std::size_t kMaxFieldDigits = 2;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// "{ts '", "{d '" or "{t '" and their shorter forms.
std::string_view SkipEscapePrefix(std::string_view text) {
  if (text.empty() || text.front() != '{') return text;
  text.remove_prefix(1);
  // "ts" has to be tried before "t", which would also match and leave the "s" in front of the
  // date.
  for (std::string_view keyword : {"ts", "d", "t"}) {
    if (StartsWithNoCase(text, keyword)) {
      text.remove_prefix(keyword.size());
      break;
    }
  }
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '\'') text.remove_prefix(1);
  return text;
}

// The two separators of a three-field text: the first within first_limit characters of the
// start, the second at most kMaxFieldDigits after the character following the first.
bool FindSeparators(std::string_view text, std::string_view separators, std::size_t first_limit,
                    std::size_t& first, std::size_t& second) {
  first = text.find_first_of(separators);
  if (first == std::string_view::npos || first > first_limit) return false;
  second = text.find_first_of(separators, first + 1);
  // For "2010-07-07" the separators are at 4 and 7, and 7 - 5 = 2 passes; "2010-007-07" gives 8 -
  // 5 = 3 and fails.
  return second != std::string_view::npos && second - (first + 1) <= kMaxFieldDigits;
}

std::optional<CivilDate> ParseDateBody(std::string_view text) {
  std::size_t first = 0;
  std::size_t second = 0;
  if (!FindSeparators(text, kDateSeparators, kMaxYearDigits, first, second)) return std::nullopt;
  const CivilDate date{LeadingInteger(text), LeadingInteger(text.substr(first + 1)),
                       LeadingInteger(text.substr(second + 1))};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  // The clamp follows the range check, so "1950-13-01" is rejected while "1950-05-20" becomes
  // 1970-01-01.
  if (date.year < 1970) return CivilDate{1970, 1, 1};
  return date;
}

std::optional<TimeOfDay> ParseTimeBody(std::string_view text) {
  std::size_t first = 0;
  std::size_t second = 0;
  if (!FindSeparators(text, ":", kMaxFieldDigits, first, second)) return std::nullopt;
  const TimeOfDay time{LeadingInteger(text), LeadingInteger(text.substr(first + 1)),
                       LeadingInteger(text.substr(second + 1))};
  // The lower bounds matter because LeadingInteger accepts a sign: "10:-5:00" passes the separator
  // test with minute -5.
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
      time.second > 59) {
    return std::nullopt;
  }
  return time;
}

}  // namespace

int LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::numeric_limits<int>::max();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the value at 2147483648 keeps the next multiplication far inside 64 bits. Negated,
    // it is exactly the smallest int; positive, it is clamped to 2147483647.
    if (value > kLimit) value = kLimit + 1;  // saturate; clamped below
  }
  if (negative) value = -value;
  if (value > kLimit) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string FormatDate(const CivilDate& date) {
  char text[32];
  // The cast wraps years above 32767: 40000 prints as -25536.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<std::int16_t>(date.year), date.month,
                date.day);
  return text;
}

std::string FormatTime(const TimeOfDay& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::string FormatTimestamp(const CivilDateTime& value) {
  return FormatDate(value.date) + ' ' + FormatTime(value.time);
}

std::optional<CivilDate> ParseDate(std::string_view text) { return ParseDateBody(SkipEscapePrefix(text)); }

std::optional<TimeOfDay> ParseTime(std::string_view text) { return ParseTimeBody(SkipEscapePrefix(text)); }

std::optional<CivilDateTime> ParseTimestamp(std::string_view text) {
  // The prefix is removed once here, so the body parsers are called directly instead of ParseDate
  // and ParseTime.
  text = SkipEscapePrefix(text);
  auto date = ParseDateBody(text);
  if (!date) return std::nullopt;
  CivilDateTime out{*date, {}};
  std::size_t at = text.find(' ');
  if (at != std::string_view::npos) {
    while (at < text.size() && !IsDigit(text[at])) ++at;
    // A blank with no digit after it, as in "2010-07-07 '}", leaves the time at midnight.
    if (at < text.size()) {
      auto time = ParseTimeBody(text.substr(at));
      // A time that is present but malformed rejects the whole value: "2010-07-07 10:20" has one
      // colon and gives nothing.
      if (!time) return std::nullopt;
      out.time = *time;
    }
  }
  return out;
}

}  // namespace corvant
