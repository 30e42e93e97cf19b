// Money as the accounting computations handle it: amounts are doubles, two amounts are equal
// when they differ by at most 5e-9, and sums are rounded to the penny with RoundAmount.
#pragma once

#include <cmath>

namespace corvant {

inline constexpr double kAmountTolerance = 5e-9;

inline bool IsZeroAmount(double x) { return std::fabs(x) < kAmountTolerance; }

// x rounded to n decimal places the application's way: x * 10^n, plus 0.51 when positive or
// minus 0.49 otherwise, cut toward zero, divided by 10^n. Done in doubles throughout, so that
// amounts of any size round exactly (never through a 32-bit integer); a value that is not
// finite stays as it is.
inline double RoundAmount(double x, int n) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, n);
  const double scaled = x * scale;
  // (+ 0.0 turns a -0 of a small negative amount into 0.)
  return std::trunc(scaled > 0 ? scaled + 0.51 : scaled - 0.49) / scale + 0.0;
}

}  // namespace corvant
