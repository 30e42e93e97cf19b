// The ageing rules on their own: the buckets of each ageing method around an ageing date,
// limits that are not in rising order, transactions without a date, the ledgers, and the
// paid status.
#include <gtest/gtest.h>

#include <vector>

#include "accounts/aged_rules.h"
#include "conversion/datetime_calendar.h"

namespace corvant {
namespace {

constexpr std::uint16_t kAgeingDate = 14700;  // 31 March 2010

std::uint16_t Day(int year, int month, int day) { return DayNumber(day, month, year); }

Ageing Method(AgeingMethod method, std::array<std::int16_t, 4> limits = {30, 60, 90, 120}) {
  return Ageing{method, limits};
}

TEST(AgedRules, BucketsAroundTheEndOfMarch2010) {
  struct Case {
    AgeingMethod method;
    std::uint16_t date;
    int bucket;
  };
  const Case cases[] = {
      {AgeingMethod::ByDays, Day(2010, 3, 31), 2},
      {AgeingMethod::ByDays, Day(2010, 3, 21), 2},
      {AgeingMethod::ByDays, Day(2010, 3, 2), 2},    // 29 days
      {AgeingMethod::ByDays, Day(2010, 2, 14), 3},   // 45 days
      {AgeingMethod::ByDays, Day(2010, 1, 30), 4},   // 60 days
      {AgeingMethod::ByDays, Day(2009, 12, 1), 6},   // 120 days
      {AgeingMethod::ByDays, Day(2010, 4, 2), 1},
      {AgeingMethod::ByCalendarMonths, Day(2010, 3, 3), 2},
      {AgeingMethod::ByCalendarMonths, Day(2010, 2, 28), 3},
      {AgeingMethod::ByCalendarMonths, Day(2010, 1, 31), 4},
      {AgeingMethod::ByCalendarMonths, Day(2009, 6, 30), 6},
      {AgeingMethod::ByCalendarMonths, Day(2010, 4, 2), 1},
      {AgeingMethod::ByDaysFromMonthEnd, Day(2010, 2, 14), 3},  // from 28 February: 31 days
      {AgeingMethod::ByDaysFromMonthEnd, Day(2010, 3, 3), 2},   // from 31 March: 0 days
      {AgeingMethod::ByDaysFromMonthEnd, Day(2010, 4, 2), 1},   // future by its own date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgeBucket(Method(c.method), kAgeingDate, c.date), c.bucket)
        << static_cast<int>(c.method) << " " << c.date;
  }
}

TEST(AgedRules, TheOldestLimitReachedWinsWhateverTheirOrder) {
  const Ageing unordered = Method(AgeingMethod::ByDays, {60, 30, 120, 90});
  EXPECT_EQ(AgeBucket(unordered, kAgeingDate, kAgeingDate - 45), 4);   // >= 30 (the second limit)
  EXPECT_EQ(AgeBucket(unordered, kAgeingDate, kAgeingDate - 95), 6);   // >= 90 (the fourth)
  EXPECT_EQ(AgeBucket(unordered, kAgeingDate, kAgeingDate - 10), 2);
}

TEST(AgedRules, ATransactionWithoutADateIsTheOldest) {
  for (AgeingMethod m : {AgeingMethod::ByDays, AgeingMethod::ByCalendarMonths, AgeingMethod::ByDaysFromMonthEnd}) {
    EXPECT_EQ(AgeBucket(Method(m), kAgeingDate, 0), 6) << static_cast<int>(m);
  }
}

TEST(AgedRules, LedgersAndPaidStatus) {
  EXPECT_EQ(LedgerOf(1), AgedLedger::Sales);      // SI
  EXPECT_EQ(LedgerOf(24), AgedLedger::Sales);     // SP
  EXPECT_EQ(LedgerOf(9), AgedLedger::Purchase);   // PA
  EXPECT_EQ(LedgerOf(3), AgedLedger::None);       // SR
  EXPECT_EQ(LedgerOf(15), AgedLedger::None);      // JD
  EXPECT_TRUE(IncreasesBalance(25));              // PR
  EXPECT_FALSE(IncreasesBalance(2));              // SC

  EXPECT_EQ(PaidStatus(1, 117.5, 100, 17.5), "*");
  EXPECT_EQ(PaidStatus(1, 67.5, 100, 17.5), "p");
  EXPECT_EQ(PaidStatus(1, 0, 100, 17.5), " ");
  EXPECT_EQ(PaidStatus(2, -23.5, 20, 3.5), "*");  // a credit owes a negative amount
  EXPECT_EQ(PaidStatus(3, 60, 50, 10), " ");      // a receipt has no status
}

}  // namespace
}  // namespace corvant
