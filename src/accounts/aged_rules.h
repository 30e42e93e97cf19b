// The rules of aged debt as pure functions: which ledger a transaction type ages in, the age
// bucket of a date as seen from the ageing date by each of the company's ageing methods, and
// the paid status of what a transaction still owes. aged_balances.cpp applies them to the
// audit trail's records.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvant {

// Buckets: 0 the balance, 1 future, 2 current, 3-6 the four age periods (6: and older).
using AgedBuckets = std::array<double, 7>;

enum class AgedLedger : std::uint8_t { None, Sales, Purchase };

// SI SC SA SP age in the sales ledger, PI PC PA PR in the purchase ledger; no other type ages.
AgedLedger LedgerOf(std::uint8_t type);

// Whether the type adds to what is owed (SI, PI, SP, PR); credits and payments on account
// take from it.
bool IncreasesBalance(std::uint8_t type);

// A ledger's ageing method and its four period limits.
enum class AgeingMethod : std::uint8_t { ByDays, ByCalendarMonths, ByDaysFromMonthEnd };
struct Ageing {
  AgeingMethod method = AgeingMethod::ByDays;
  std::array<std::int16_t, 4> limits{};
};

// The ledger's settings in the company record (SALES_AGE_BY_MONTH and SALES_AGED_PERIOD_1-4,
// or the purchase ledger's).
Ageing AgeingOf(std::span<const std::byte> companyRecord, AgedLedger ledger);

// The bucket (1-6) of a transaction dated `date` at the ageing date. A transaction without a
// date (day number 0) has no month to count from: by calendar months and from the month end it
// is as old as can be, bucket 6, as its age in days puts it.
int AgeBucket(const Ageing& ageing, std::uint16_t ageingDate, std::uint16_t date);

// " " settled (or a type without a status), "*" nothing paid, "p" part paid, for what is still
// owed on a transaction of that net and tax.
std::string_view PaidStatus(std::uint8_t type, double owed, double net, double tax);

}  // namespace corvant
