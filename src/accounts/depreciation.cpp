// The next depreciation of a fixed asset (FIXED_ASSET.DEP_NEXT).
#include <cmath>

#include "accounts/amounts.h"
#include "accounts/projects_assets.h"
#include "files/record_field.h"

namespace corvant {
namespace {

constexpr std::size_t kMethod = 296, kRate = 306, kCost = 314, kNetBook = 338;

double Round2(double x) { return RoundAmount(x, 2); }

// The year of straight-line depreciation in progress: the first year y whose end value
// (cost - y years' depreciation) the book value is still above. Found directly rather than
// year by year, so that a book value far below the cost (or a tiny rate) costs nothing.
double YearInProgress(double cost, double year, double book) {
  const auto above = [&](double y) { return book - (cost - y * year) >= kAmountTolerance; };
  if (above(1) || !(year > kAmountTolerance)) return 1;
  double y = std::max(2.0, std::ceil((cost - book) / year));
  // The division may be out by one either way; a few steps put it right. Past 2^53 whole
  // numbers no longer step, and the estimate is as good as any.
  for (int i = 0; i < 4 && y > 2 && above(y - 1); ++i) y -= 1;
  for (int i = 0; i < 4 && !above(y); ++i) y += 1;
  return y;
}

std::optional<double> StraightLine(double cost, double rate, double book) {
  const double month = Round2(cost * rate / 1200);
  const double year = Round2(cost * rate / 100);
  const double remainder = Round2(year - 12 * month);  // what twelve rounded months leave
  const double y = YearInProgress(cost, year, book);
  // The last month of the year takes the remainder.
  double next = (book - month - remainder) - (cost - Round2(y * year)) >= kAmountTolerance ? month
                                                                                         : Round2(month + remainder);
  if (book < next) next = book;
  return next;
}

}  // namespace

std::optional<double> DepNext(double cost, std::int16_t method, double rate, double book) {
  std::optional<double> next;
  switch (method) {
    case 1:
      if (std::isfinite(cost) && std::isfinite(rate) && std::isfinite(book)) next = StraightLine(cost, rate, book);
      break;
    case 2:
      // The monthly rate equivalent to the yearly one.
      if (std::isfinite(rate) && std::isfinite(book)) next = Round2((1 - std::pow(1 - rate / 100, 1.0 / 12)) * book);
      break;
    case 3:
      if (std::isfinite(book)) next = book;
      break;
    default: return 0.0;
  }
  if (next && !std::isfinite(*next)) next.reset();
  return next;
}

void DepNextColumn(FieldComputation& c) {
  const auto asset = c.Record();
  const std::optional<double> next =
      DepNext(FieldDouble(asset, kCost), static_cast<std::int16_t>(FieldU16(asset, kMethod)), FieldDouble(asset, kRate),
              FieldDouble(asset, kNetBook));
  if (!next) return c.SetNull();
  c.SetDouble(*next);
}

}  // namespace corvant
