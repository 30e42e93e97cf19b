/*
 * Converts between calendar dates, 16-bit day numbers, OLE dates and ISO text. DayNumber, OleDate
 * and ParseCalendarDate first check that the date exists, and the two number forms then count days
 * through DaysFromEpoch. DateOfDayNumber reverses that count, and AddDays joins the two
 * directions.
 */
#include "company_writer/calendar_date.h"

#include <cstdio>

#include "company_writer/writer_error.h"

namespace corvant {
namespace {

// Days from 1970-01-01 to the date (civil-from-days inverse, proleptic Gregorian).
std::int64_t DaysFromEpoch(int y, int m, int d) {
  // The year is counted from March, so a leap day comes last and shifts no later month. 1970-01-01
  // becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 gives 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// 25569 is 1 January 1970 as an OLE Automation date.
constexpr double kOleEpoch1970 = 25569.0;

}  // namespace

bool IsValidDate(const CalendarDate& date) {
  // The month is tested first because DaysInMonth uses it to index a table of twelve.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

std::uint16_t DayNumber(const CalendarDate& date) {
  if (!IsValidDate(date)) throw WriterError("invalid date " + FormatDate(date));
  const std::int64_t n = DaysFromEpoch(date.year, date.month, date.day) + 1;
  // Day 1 is 1970-01-01, so the result is never 0, the value that means no date, and the cast
  // below loses nothing.
  if (n < 1 || n > 0xFFFF) {
    throw WriterError("date " + FormatDate(date) + " lies outside 1970-01-01 ... 2149-06-06");
  }
  return static_cast<std::uint16_t>(n);
}

CalendarDate DateOfDayNumber(std::uint32_t dayNumber) {
  // civil_from_days of (dayNumber - 1) days after 1970-01-01
  std::int64_t z = static_cast<std::int64_t>(dayNumber) - 1 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February of the next calendar year.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

double OleDate(const CalendarDate& date, std::uint32_t secondsOfDay) {
  if (!IsValidDate(date)) throw WriterError("invalid date " + FormatDate(date));
  // Noon on 1970-01-01 gives 25569 + 0 + 43200 / 86400 = 25569.5.
  return kOleEpoch1970 + static_cast<double>(DaysFromEpoch(date.year, date.month, date.day)) +
         static_cast<double>(secondsOfDay) / 86400.0;
}

std::optional<CalendarDate> ParseCalendarDate(std::string_view text) {
  // The exact length keeps every index read by number() inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t at, std::size_t len) -> int {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  // A non-digit makes its part -1. IsValidDate rejects that for month and day but puts no limit on
  // the year, hence the separate test.
  if (date.year < 0 || !IsValidDate(date)) return std::nullopt;
  return date;
}

std::string FormatDate(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

CalendarDate AddDays(const CalendarDate& date, int days) {
  // Going through the day count carries over month ends and leap days: 2024-02-28 plus 2 days is
  // 2024-03-01.
  const std::int64_t n = DaysFromEpoch(date.year, date.month, date.day) + 1 + days;
  return DateOfDayNumber(static_cast<std::uint32_t>(n));
}

}  // namespace corvant
