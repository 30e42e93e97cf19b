// Calendar dates as the company files store them: a DATE field is an unsigned 16-bit day
// number (1 = 1 January 1970, 0 = no date) and a TIMESTAMP an OLE Automation date (days since
// 30 December 1899, the fraction being the time of day).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvant {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Whether the date exists in the Gregorian calendar.
bool IsValidDate(const CalendarDate& date);

// The stored day number of a date; WriterError when the date does not exist or lies outside
// 1 January 1970 ... the last day a u16 can hold (6 June 2149).
std::uint16_t DayNumber(const CalendarDate& date);

// The date of a day number from 1 on.
CalendarDate DateOfDayNumber(std::uint32_t dayNumber);

// The OLE Automation date of a date and a time of day in seconds.
double OleDate(const CalendarDate& date, std::uint32_t secondsOfDay = 0);

// "YYYY-MM-DD"; nullopt when the text is not such a date or the date does not exist.
std::optional<CalendarDate> ParseCalendarDate(std::string_view text);

// "YYYY-MM-DD".
std::string FormatDate(const CalendarDate& date);

// Adds days to a date.
CalendarDate AddDays(const CalendarDate& date, int days);

}  // namespace corvant
