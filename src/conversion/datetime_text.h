// The text forms of dates, times and timestamps: what the driver writes for a client that asks
// for characters, and the lenient parsers for literals and text parameters. The parsers accept
// an ODBC escape prefix ({d '...'}, {t '...'}, {ts '...'}).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/datetime_calendar.h"

namespace corvant {

// "yyyy-mm-dd", "hh:mm:ss" and "yyyy-mm-dd hh:mm:ss"; the year printed as a signed 16-bit number.
std::string FormatDate(const CivilDate& date);
std::string FormatTime(const TimeOfDay& time);
std::string FormatTimestamp(const CivilDateTime& value);

// Year, month and day separated by '-' or '/' (2010-07-07, 2010/7/7). Month 1-12, day 1-31,
// not checked against the month's length. A year before 1970, the first day numbers can
// hold, gives 1970-01-01.
std::optional<CivilDate> ParseDate(std::string_view text);
// hh:mm:ss, hour 0-23, minute and second 0-59.
std::optional<TimeOfDay> ParseTime(std::string_view text);
// A date, then optionally a blank and a time; missing time fields are 0.
std::optional<CivilDateTime> ParseTimestamp(std::string_view text);

// The C library's atoi over a view: leading blanks, a sign, digits; stops at the first other
// character; 0 when there are no digits. Saturates instead of overflowing.
int LeadingInteger(std::string_view text);

}  // namespace corvant
