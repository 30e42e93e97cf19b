/*
 * Converts numbers between int64 or double values, text and the ODBC numeric struct. The
 * floating-point text readers share ParseNumberPrefix, built on from_chars so that the decimal
 * point does not depend on the process locale; one takes a leading number, the other insists on
 * the whole text. Range failures come back as an empty optional or an IntegerTextKind, which
 * leaves the choice of error to the caller. Unscaled integers are kept as integers where they fit,
 * and other values pass through a double with its limited precision.
 */
#include "conversion/conversion_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvant {
namespace {

constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kMaxNumericMagnitude = 1e38;  // 38 digits
constexpr double kSevenPlaces = 10000000.0;
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes neither blanks nor a plus sign; atof takes both.
std::optional<double> ParseNumberPrefix(std::string_view text, std::size_t& used) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t digits = start;
  if (digits < text.size() && text[digits] == '+') ++digits;
  double value = 0.0;
  const char* first = text.data() + digits;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr == first) return std::nullopt;
  used = static_cast<std::size_t>(ptr - text.data());
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves value unchanged; atof gives infinity or 0 as the magnitude says.
    const bool negative = digits < text.size() && text[digits] == '-';
    std::string_view body(first, static_cast<std::size_t>(ptr - first));
    // "1e-999" has a minus in its exponent and becomes 0; "1e999" has none and becomes infinity,
    // which callers can refuse with isfinite.
    const bool tiny = body.find_first_of("eE") != std::string_view::npos &&
                      body.find('-', body.find_first_of("eE")) != std::string_view::npos;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) value = -value;
  }
  return value;
}

int DecimalDigits(double magnitude) {
  if (magnitude < 1.0) return 1;
  return static_cast<int>(std::floor(std::log10(magnitude))) + 1;
}

}  // namespace

std::optional<std::int64_t> TruncateInto(const Number& n, std::int64_t low, std::int64_t high) {
  if (!n.floating) {
    if (n.integer < low || n.integer > high) return std::nullopt;
    return n.integer;
  }
  // Truncation precedes the range test, so 255.9 passes for a high of 255 and becomes 255, while
  // 256.0 fails.
  const double t = std::trunc(n.real);
  // high + 1 is a power of two (or near one) and exact in a double, unlike high itself.
  const double high_exclusive = static_cast<double>(high) + 1.0;
  // Written as a negated test so that NaN, for which the comparisons are false, is refused too.
  // The cast below is defined only for values inside the int64 range.
  if (!(t >= static_cast<double>(low) && t < high_exclusive)) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

std::optional<std::uint64_t> TruncateIntoUnsigned64(const Number& n) {
  if (!n.floating) {
    if (n.integer < 0) return std::nullopt;
    return static_cast<std::uint64_t>(n.integer);
  }
  const double t = std::trunc(n.real);
  if (!(t >= 0.0 && t < kTwoTo64)) return std::nullopt;
  return static_cast<std::uint64_t>(t);
}

std::string FormatFixed2(double value) {
  // Room for the largest double in fixed notation: a sign, 309 digits, the point and two decimals.
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

std::string FormatShortest(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

double LeadingDouble(std::string_view text) {
  std::size_t used = 0;
  return ParseNumberPrefix(text, used).value_or(0.0);
}

std::optional<double> ParseDecimalText(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t used = 0;
  auto value = ParseNumberPrefix(text, used);
  // used is compared with the trimmed length, so " 12.5 " passes and "12.5x" does not. The
  // isfinite test also refuses "inf" and "nan", which from_chars accepts.
  if (!value || used != text.size() || !std::isfinite(*value)) return std::nullopt;
  return value;
}

IntegerText ParseIntegerText(std::string_view text, std::int64_t low, std::int64_t high) {
  bool negative = false;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
    if (text.size() == 1) return {IntegerTextKind::NotDigits, 0};
  }
  // Accumulate as a negative number so that the lowest value of the range fits too.
  std::int64_t value = 0;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return {IntegerTextKind::NotDigits, 0};
    const int digit = text[i] - '0';
    // Tests before multiplying whether value * 10 - digit would drop below the int64 minimum.
    // Reading goes on after an overflow, so a later letter still gives NotDigits rather than
    // Overflow.
    if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) overflow = true;
    if (!overflow) value = value * 10 - digit;
  }
  if (!negative) {
    if (value == std::numeric_limits<std::int64_t>::min()) overflow = true;
    value = -value;
  }
  if (overflow || value < low || value > high) return {IntegerTextKind::Overflow, 0};
  return {IntegerTextKind::Value, value};
}

double RoundToSevenPlaces(double value) {
  const double scaled = value * kSevenPlaces;
  // From 2^53 on a double has no fraction bits left, so there is nothing to round and the value is
  // returned unchanged.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kExactIntegerLimit) return value;
  // The bias followed by truncation sends ties upward: 2.5 units become 3.01 and then 3, while
  // -2.5 become -2.99 and then -2.
  const double biased = scaled >= 0.0 ? scaled + 0.51 : scaled - 0.49;
  return std::trunc(biased) / kSevenPlaces;
}

std::optional<SQL_NUMERIC_STRUCT> EncodeNumeric(const Number& n, int scale) {
  SQL_NUMERIC_STRUCT out;
  std::memset(&out, 0, sizeof out);
  out.scale = static_cast<SQLSCHAR>(scale);
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  double magnitude = 0.0;
  if (!n.floating && scale == 0) {
    out.sign = n.integer >= 0 ? 1 : 0;
    low = n.integer >= 0 ? static_cast<std::uint64_t>(n.integer)
                         : static_cast<std::uint64_t>(-(n.integer + 1)) + 1;  // INT64_MIN too
    magnitude = static_cast<double>(low);
  } else {
    const double scaled = n.AsDouble() * std::pow(10.0, scale);
    if (!std::isfinite(scaled)) return std::nullopt;
    magnitude = std::trunc(std::fabs(scaled) + 0.5);
    if (magnitude >= kMaxNumericMagnitude) return std::nullopt;
    // A negative value that rounds to zero is marked positive: -0.004 at scale 2 gives magnitude 0
    // and sign 1.
    out.sign = scaled < 0.0 && magnitude != 0.0 ? 0 : 1;
    // magnitude is a whole number below 2^127: split exactly into two 64-bit halves.
    const double high_part = std::floor(magnitude / kTwoTo64);
    high = static_cast<std::uint64_t>(high_part);
    low = static_cast<std::uint64_t>(magnitude - high_part * kTwoTo64);
  }
  for (int i = 0; i < 8; ++i) {
    out.val[i] = static_cast<SQLCHAR>(low >> (8 * i));
    out.val[8 + i] = static_cast<SQLCHAR>(high >> (8 * i));
  }
  // The precision is kept from falling below the scale: 0.05 at scale 2 has magnitude 5, one
  // digit, but reports precision 2.
  out.precision = static_cast<SQLCHAR>(std::max(DecimalDigits(magnitude), scale > 0 ? scale : 1));
  return out;
}

Number DecodeNumeric(const SQL_NUMERIC_STRUCT& numeric) {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  for (int i = 7; i >= 0; --i) {
    low = (low << 8) | numeric.val[i];
    high = (high << 8) | numeric.val[8 + i];
  }
  const bool negative = numeric.sign == 0;
  // Unscaled values that fit stay exact integers, and the bound lets -v be formed without
  // overflow. Larger or scaled ones go through a double and may be rounded.
  if (high == 0 && numeric.scale == 0 && low <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    const auto v = static_cast<std::int64_t>(low);
    return Number::Integer(negative ? -v : v);
  }
  double value = static_cast<double>(high) * kTwoTo64 + static_cast<double>(low);
  value /= std::pow(10.0, numeric.scale);
  return Number::Real(negative ? -value : value);
}

}  // namespace corvant
