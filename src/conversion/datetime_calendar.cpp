#include "conversion/datetime_calendar.h"

#include <cmath>
#include <ctime>

namespace corvant {
namespace {

constexpr int kDaysPerWeekCycle = 7;
constexpr double kSecondsPerDay = 86400.0;
// Days from 1 January 1970 of the civil calendar (below) to 30 December 1899.
constexpr std::int64_t kOleEpochFromUnix = -25569;
constexpr double kOleMin = -657434.0;         // 1 January 100
constexpr double kOleMaxExclusive = 2958466.0;  // 1 January 10000

// The formula before it wraps: 1 January 1970 gives 1.
std::int64_t LinearDayNumber(int day, int month, int year) {
  const std::int64_t raw = (275 * month / 9) - (kDaysPerWeekCycle * (year + 1 + (month - 9) / 7)) / 4 +
                           367LL * year;
  return raw + day + 1323 - 11 * 65536LL;
}

// Gregorian days since 1 January 1970 (H. Hinnant's algorithm), day allowed past the month's end.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace

std::uint16_t DayNumber(int day, int month, int year) {
  return static_cast<std::uint16_t>(LinearDayNumber(day, month, year) & 0xFFFF);
}

std::optional<std::uint16_t> DayNumberInRange(const CivilDate& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  const std::int64_t n = LinearDayNumber(date.day, date.month, date.year);
  if (n < 1 || n > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

CivilDate SplitDayNumber(std::uint16_t n) {
  if (n == 0) return {1970, 1, 0};
  // Every fourth year is a leap year, so the days fall into cycles of four years that begin
  // with a leap year; 1968, the leap year before 1970, begins the first of them.
  constexpr int kCycleDays = 4 * 365 + 1;
  constexpr int kDaysFrom1968 = 366 + 365;
  const int days = n - 1 + kDaysFrom1968;
  const int cycle = days / kCycleDays;
  int rest = days % kCycleDays;
  int yearInCycle = 0;
  if (rest >= 366) {
    yearInCycle = 1 + (rest - 366) / 365;
    rest = (rest - 366) % 365;
  }
  const int year = 1968 + 4 * cycle + yearInCycle;
  const bool leap = yearInCycle == 0;
  // The first day of each month within the year, from 0; the thirteenth entry ends December.
  static constexpr int kMonthStarts[2][13] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
  };
  const int* starts = kMonthStarts[leap ? 1 : 0];
  // An estimate from the average month length is never more than one month short.
  int month = rest / 32;
  if (rest >= starts[month + 1]) ++month;
  return {year, month + 1, rest - starts[month] + 1};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

TimeOfDay SplitSeconds(std::uint32_t seconds) {
  return {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

std::uint32_t SecondsOfDay(const TimeOfDay& time) {
  return static_cast<std::uint32_t>(time.hour * 3600 + time.minute * 60 + time.second);
}

std::optional<CivilDateTime> OleDateToCivil(double ole_date) {
  if (!(ole_date >= kOleMin && ole_date < kOleMaxExclusive)) return std::nullopt;
  const double whole = std::trunc(ole_date);
  auto seconds = static_cast<std::int64_t>(std::round(std::fabs(ole_date - whole) * kSecondsPerDay));
  auto days = static_cast<std::int64_t>(whole);
  if (seconds >= 86400) {  // rounded up to midnight: the next calendar day
    seconds -= 86400;
    days += 1;
  }
  CivilDateTime out;
  out.date = CivilFromDays(days + kOleEpochFromUnix);
  out.time = {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
              static_cast<int>(seconds % 60)};
  if (out.date.year > 9999) return std::nullopt;
  return out;
}

std::optional<double> CivilToOleDate(const CivilDateTime& value) {
  const CivilDate& d = value.date;
  const TimeOfDay& t = value.time;
  if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 ||
      t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) -
                            kOleEpochFromUnix;
  const double fraction = SecondsOfDay(t) / kSecondsPerDay;
  // Before the epoch the whole days count back but the time of day still counts forward.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

CivilDate TodayLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace corvant
