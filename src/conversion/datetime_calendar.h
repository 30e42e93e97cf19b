// Calendar arithmetic of the stored date and time forms:
//  - day numbers (unsigned 16 bits): 1 is 1 January 1970, 0 means no date; every year
//    divisible by 4 counts as a leap year, as in the application's own files;
//  - times: seconds since midnight;
//  - timestamps: OLE Automation dates, whole days since 30 December 1899 with the time of day
//    as the fraction (negative values count days back, their fraction still forward).
#pragma once

#include <cstdint>
#include <optional>

namespace corvant {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct CivilDateTime {
  CivilDate date;
  TimeOfDay time;
  friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// The application's day-number formula; the result wraps modulo 65536 as stored.
std::uint16_t DayNumber(int day, int month, int year);
// The same, or nothing when the date lies outside 1 January 1970 .. 4 June 2149 (1 .. 65535).
std::optional<std::uint16_t> DayNumberInRange(const CivilDate& date);
// Day number n >= 1 back to its date (0 gives 1970-01-00, never a valid date: callers test 0).
CivilDate SplitDayNumber(std::uint16_t n);

// Days of a month of the day-number calendar: 28-31 (29 for February of every year divisible
// by 4), 0 for a month outside 1-12.
int DaysInMonth(int year, int month);

// Seconds since midnight to hours, minutes and seconds; hours wrap at 24 so that a damaged
// value still gives a valid time of day.
TimeOfDay SplitSeconds(std::uint32_t seconds);
std::uint32_t SecondsOfDay(const TimeOfDay& time);

// OLE Automation dates, proleptic Gregorian, between 1 January 100 and 31 December 9999.
// The time of day is rounded to the nearest second. Nothing for NaN or out of range.
std::optional<CivilDateTime> OleDateToCivil(double ole_date);
// Nothing when a field is out of its range (month 1-12, day 1-31, hour 0-23, minute and second
// 0-59, year 100-9999). A day past the month's end runs on into the next month.
std::optional<double> CivilToOleDate(const CivilDateTime& value);

// Today's date on the local clock.
CivilDate TodayLocal();

}  // namespace corvant
