/*
 * Decides how old a debt is and how its payment state is shown, using only the arguments passed
 * in. A transaction type first selects a ledger, the ledger selects the settings read from the
 * company record, and those settings drive the choice of bucket. The paid status is separate and
 * works from amounts alone.
 */
#include "accounts/aged_rules.h"

#include "accounts/amounts.h"
#include "accounts/audit_trail.h"
#include "conversion/datetime_calendar.h"
#include "files/record_field.h"

namespace corvant {
namespace {

namespace tt = tran_type;

// The ageing settings of the company record: the method byte and four signed 16-bit limits.
constexpr std::size_t kSalesMethod = 655, kSalesLimits = 840, kPurchaseMethod = 959, kPurchaseLimits = 984;

// With limits 30, 60, 90 and 120, 59 days gives 3 and 60 gives 4. Anything under the lowest limit,
// negative days included, is current.
int BucketByDays(const Ageing& ageing, int days) {
  const auto& l = ageing.limits;
  // From the oldest limit down: the first reached wins, whatever order the limits are in.
  if (days >= l[3]) return 6;
  if (days >= l[2]) return 5;
  if (days >= l[1]) return 4;
  if (days >= l[0]) return 3;
  return 2;
}

}  // namespace

AgedLedger LedgerOf(std::uint8_t type) {
  switch (type) {
    case tt::kSI: case tt::kSC: case tt::kSA: case tt::kSP: return AgedLedger::Sales;
    case tt::kPI: case tt::kPC: case tt::kPA: case tt::kPR: return AgedLedger::Purchase;
    default: return AgedLedger::None;
  }
}

bool IncreasesBalance(std::uint8_t type) {
  return type == tt::kSI || type == tt::kPI || type == tt::kSP || type == tt::kPR;
}

Ageing AgeingOf(std::span<const std::byte> companyRecord, AgedLedger ledger) {
  const bool sales = ledger == AgedLedger::Sales;
  const std::span<const std::byte> method = FieldBytes(companyRecord, sales ? kSalesMethod : kPurchaseMethod, 1);
  Ageing ageing;
  // A record too short to hold the method byte ages by days, and every value other than 0 and 2
  // means calendar months.
  switch (method.empty() ? 0 : std::to_integer<int>(method[0])) {
    case 0: ageing.method = AgeingMethod::ByDays; break;
    case 2: ageing.method = AgeingMethod::ByDaysFromMonthEnd; break;
    default: ageing.method = AgeingMethod::ByCalendarMonths; break;
  }
  const std::size_t limits = sales ? kSalesLimits : kPurchaseLimits;
  for (std::size_t i = 0; i < 4; ++i) {
    ageing.limits[i] = static_cast<std::int16_t>(FieldU16(companyRecord, limits + 2 * i));
  }
  return ageing;
}

int AgeBucket(const Ageing& ageing, std::uint16_t ageingDate, std::uint16_t date) {
  const int a = ageingDate;
  const int t = date;
  switch (ageing.method) {
    case AgeingMethod::ByDays:
      return a < t ? 1 : BucketByDays(ageing, a - t);
    case AgeingMethod::ByDaysFromMonthEnd: {
      if (date == 0) return 6;
      const CivilDate d = SplitDayNumber(date);
      // Adds the days left in the month: an item of 10 June counts from 30 June, so on 5 August it
      // is 36 days old, not 56.
      const int monthEnd = t + DaysInMonth(d.year, d.month) - d.day;
      // Future or not by the date itself, not by its month's end.
      return a < t ? 1 : BucketByDays(ageing, a - monthEnd);
    }
    case AgeingMethod::ByCalendarMonths: {
      if (date == 0) return 6;
      const CivilDate from = SplitDayNumber(ageingDate);
      const CivilDate d = SplitDayNumber(date);
      // Days of the month and the limits play no part: November 2023 seen from February 2024 is 12
      // + (2 - 11) = 3 months, bucket 5. A later day in the ageing month is still current.
      const int months = 12 * (from.year - d.year) + (from.month - d.month);
      if (months < 0) return 1;
      return months + 2 > 6 ? 6 : months + 2;
    }
  }
  return 2;
}

std::string_view PaidStatus(std::uint8_t type, double owed, double net, double tax) {
  switch (type) {
    case tt::kSI: case tt::kSC: case tt::kSA: case tt::kPI: case tt::kPC: case tt::kPA: break;
    default: return " ";
  }
  // Credits can arrive as negative balances, so only the size is compared. For net 100 and tax 20,
  // 120 or -120 gives "*" and 50 gives "p".
  const double left = owed < 0 ? -owed : owed;
  if (left <= kAmountTolerance) return " ";
  const double gap = left - (net + tax);
  return (gap < 0 ? -gap : gap) <= kAmountTolerance ? "*" : "p";
}

}  // namespace corvant
