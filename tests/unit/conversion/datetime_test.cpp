// Day numbers, OLE Automation dates and the date and time texts.
#include <gtest/gtest.h>

#include "conversion/datetime_calendar.h"
#include "conversion/datetime_text.h"

namespace corvant {
namespace {

// Day 1 is 1 January 1970, which leaves 0 free to mean no date. 1 January 2010 follows 40 years of
// 365 days and 10 leap days, so its number is 14600 + 10 + 1 = 14611.
TEST(DayNumberTest, KnownDaysAndRoundTripOverTheWholeRange) {
  EXPECT_EQ(DayNumber(1, 1, 1970), 1);
  EXPECT_EQ(DayNumber(31, 12, 1970), 365);
  EXPECT_EQ(DayNumber(1, 1, 2010), 14611);
  EXPECT_EQ(SplitDayNumber(14611), (CivilDate{2010, 1, 1}));
  // Every day number splits into a real date of the files' calendar (each year divisible by
  // 4 a leap year, 2100 included), one day after the date of the number before it.
  CivilDate before{1969, 12, 31};
  for (int n = 1; n <= 0xFFFF; ++n) {
    const CivilDate d = SplitDayNumber(static_cast<std::uint16_t>(n));
    // ASSERT ends the test at the first bad number, where EXPECT could report tens of thousands of
    // them.
    ASSERT_EQ(DayNumber(d.day, d.month, d.year), n) << d.year << "-" << d.month << "-" << d.day;
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = d.month == 2 && d.year % 4 == 0 ? 29 : kLengths[d.month - 1];
    // The next day is the following day of the same month, the first of the next month, or 1
    // January of the next year.
    const bool nextDay = d.year == before.year ? (d.month == before.month ? d.day == before.day + 1
                                                                          : d.month == before.month + 1 && d.day == 1)
                                               : d.year == before.year + 1 && d.month == 1 && d.day == 1;
    ASSERT_TRUE(d.day >= 1 && d.day <= length && nextDay) << d.year << "-" << d.month << "-" << d.day;
    before = d;
  }
  // This end point also catches a month left too early, which the loop alone would accept: any
  // skipped day would move the last date past 4 June.
  EXPECT_EQ(SplitDayNumber(0xFFFF), (CivilDate{2149, 6, 4}));
  EXPECT_EQ(SplitDayNumber(DayNumber(29, 2, 2100)), (CivilDate{2100, 2, 29}));
  EXPECT_EQ(SplitDayNumber(0), (CivilDate{1970, 1, 0}));  // no date: callers test 0 first
}

// Months 0 and 13 give a length of 0 rather than an error, so no day number from 1 up fits in
// them.
TEST(DaysInMonthTest, EveryFourthYearIsLeapAndMonthsOutsideTheYearHaveNone) {
  EXPECT_EQ(DaysInMonth(2010, 1), 31);
  EXPECT_EQ(DaysInMonth(2010, 2), 28);
  EXPECT_EQ(DaysInMonth(2008, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 29);  // as the day numbers count it
  EXPECT_EQ(DaysInMonth(2010, 4), 30);
  EXPECT_EQ(DaysInMonth(2010, 12), 31);
  EXPECT_EQ(DaysInMonth(2010, 0), 0);
  EXPECT_EQ(DaysInMonth(2010, 13), 0);
}

// 4 June 2149 is the largest number 16 bits hold. The day after would be 65536 and wrap to 0, the
// value for no date, and 31 December 1969 would come out as 0 as well.
TEST(DayNumberTest, RangeCheckedFormRefusesWhatWouldWrap) {
  EXPECT_EQ(DayNumberInRange({2149, 6, 4}), 0xFFFF);
  EXPECT_FALSE(DayNumberInRange({2149, 6, 5}));
  EXPECT_FALSE(DayNumberInRange({1969, 12, 31}));
  EXPECT_FALSE(DayNumberInRange({2010, 13, 1}));
  EXPECT_EQ(DayNumberInRange({2010, 4, 31}), DayNumberInRange({2010, 5, 1}));  // runs on, as the parser allows
}

// 3723 is 3600 + 2 * 60 + 3. Whole days are dropped, not reported: 86461 leaves 61 seconds, or
// 00:01:01.
TEST(SplitSecondsTest, HoursWrapAtADay) {
  EXPECT_EQ(SplitSeconds(3723), (TimeOfDay{1, 2, 3}));
  EXPECT_EQ(SplitSeconds(86399), (TimeOfDay{23, 59, 59}));
  EXPECT_EQ(SplitSeconds(86400 + 61), (TimeOfDay{0, 1, 1}));
}

TEST(OleDateTest, ConvertsBothWays) {
  struct Case {
    double ole;
    CivilDateTime civil;
  };
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, which
  // runs forward even for negative values. So -1.25 is one day back, 29 December, at 06:00, and
  // not 18:00 on the 28th.
  const Case cases[] = {
      {0.0, {{1899, 12, 30}, {0, 0, 0}}},
      {2.5, {{1900, 1, 1}, {12, 0, 0}}},
      {-1.25, {{1899, 12, 29}, {6, 0, 0}}},
      {25569.0, {{1970, 1, 1}, {0, 0, 0}}},
      {40366.75, {{2010, 7, 7}, {18, 0, 0}}},
      {73110.0, {{2100, 3, 1}, {0, 0, 0}}},  // 2100 is no leap year in the OLE calendar
      {2958465.0, {{9999, 12, 31}, {0, 0, 0}}},
      {-657434.0, {{100, 1, 1}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OleDateToCivil(c.ole), c.civil) << c.ole;
    // Exact comparison of doubles works because the fractions used, .25, .5 and .75, have exact
    // binary forms.
    EXPECT_EQ(CivilToOleDate(c.civil), c.ole) << c.ole;
  }
}

TEST(OleDateTest, RoundsToTheSecondAndRefusesWhatItCannotHold) {
  // 10:59:59.9999 rounds up; a value just short of midnight carries into the next day.
  EXPECT_EQ(OleDateToCivil(40366.0 + (10 * 3600 + 59 * 60 + 59.9999) / 86400.0),
            (CivilDateTime{{2010, 7, 7}, {11, 0, 0}}));
  // The value is 0.0000001 of a day, about 0.009 seconds, short of midnight, so rounding must
  // change the date as well as the time.
  EXPECT_EQ(OleDateToCivil(40366.9999999), (CivilDateTime{{2010, 7, 8}, {0, 0, 0}}));
  // One day past either end of the range, 31 December 9999 and 1 January 100, is refused.
  EXPECT_FALSE(OleDateToCivil(2958466.0));
  EXPECT_FALSE(OleDateToCivil(-657435.0));
  // NaN compares false with everything, so a check that only rejects values below or above the
  // limits would let it through.
  EXPECT_FALSE(OleDateToCivil(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(CivilToOleDate({{2010, 13, 1}, {}}));
  // Hour 24 is refused and not carried into the next day.
  EXPECT_FALSE(CivilToOleDate({{2010, 1, 1}, {24, 0, 0}}));
  EXPECT_FALSE(CivilToOleDate({{99, 1, 1}, {}}));
}

TEST(DateTextTest, Forms) {
  EXPECT_EQ(FormatDate({2010, 7, 7}), "2010-07-07");
  EXPECT_EQ(FormatTime({1, 2, 3}), "01:02:03");
  EXPECT_EQ(FormatTimestamp({{2010, 7, 7}, {18, 5, 0}}), "2010-07-07 18:05:00");
}

TEST(DateTextTest, ParseDate) {
  struct Case {
    const char* text;
    std::optional<CivilDate> date;
  };
  // Years before 1970 move up to 1 January 1970, the first day a day number can hold, instead of
  // failing. Days are checked only against 1 to 31, and the time in a {ts} escape is ignored.
  const Case cases[] = {
      {"2010-07-07", CivilDate{2010, 7, 7}},
      {"2010/7/7", CivilDate{2010, 7, 7}},
      {"{d '2010-07-07'}", CivilDate{2010, 7, 7}},
      {"{ts '2010-07-07 10:11:12'}", CivilDate{2010, 7, 7}},
      {"1965-03-04", CivilDate{1970, 1, 1}},
      {"2010-04-31", CivilDate{2010, 4, 31}},  // not checked against the month's length
      {"2010-13-01", std::nullopt},
      {"2010-00-01", std::nullopt},
      {"2010-01-32", std::nullopt},
      {"12345-01-01", std::nullopt},  // first separator too far from the start
      {"2010-123-01", std::nullopt},  // second separator too far from the first
      {"2010-07", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDate(c.text), c.date) << c.text;
}

// A time needs all three parts and has no lenient form: hour 24, minute 60 and a three-digit hour
// all fail.
TEST(DateTextTest, ParseTimeAndTimestamp) {
  EXPECT_EQ(ParseTime("10:11:12"), (TimeOfDay{10, 11, 12}));
  EXPECT_EQ(ParseTime("{t '1:2:3'}"), (TimeOfDay{1, 2, 3}));
  EXPECT_FALSE(ParseTime("24:00:00"));
  EXPECT_FALSE(ParseTime("10:60:00"));
  EXPECT_FALSE(ParseTime("10:11"));
  EXPECT_FALSE(ParseTime("100:11:12"));

  EXPECT_EQ(ParseTimestamp("{ts '2010-07-07 10:11:12'}"), (CivilDateTime{{2010, 7, 7}, {10, 11, 12}}));
  // A missing time means midnight, but a time that is present and wrong, such as 25:00:00 below,
  // fails the whole timestamp. A fraction of a second is cut off, and the year has to come first.
  EXPECT_EQ(ParseTimestamp("2010-07-07"), (CivilDateTime{{2010, 7, 7}, {0, 0, 0}}));
  EXPECT_EQ(ParseTimestamp("2010-07-07 10:11:12.500"), (CivilDateTime{{2010, 7, 7}, {10, 11, 12}}));
  EXPECT_FALSE(ParseTimestamp("2010-07-07 25:00:00"));
  EXPECT_FALSE(ParseTimestamp("07/07/2010 10:11:12"));
}

}  // namespace
}  // namespace corvant
