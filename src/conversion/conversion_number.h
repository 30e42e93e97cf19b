// Numbers between their storage forms, client C types and texts. Every rounding and truncation
// is done in double arithmetic, so values beyond 32-bit integers stay exact.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/conversion_odbc.h"

namespace corvant {

// A number read from a stored value or a client buffer: an integer, or a floating value.
struct Number {
  bool floating = false;
  std::int64_t integer = 0;
  double real = 0.0;

  static Number Integer(std::int64_t v) { return {false, v, 0.0}; }
  static Number Real(double v) { return {true, 0, v}; }
  double AsDouble() const { return floating ? real : static_cast<double>(integer); }
  bool IsZero() const { return floating ? real == 0.0 : integer == 0; }
};

// The value truncated toward zero when it lies in [low, high] afterwards; nothing otherwise
// (NaN and infinities included).
std::optional<std::int64_t> TruncateInto(const Number& n, std::int64_t low, std::int64_t high);
// As above for the unsigned 64-bit range.
std::optional<std::uint64_t> TruncateIntoUnsigned64(const Number& n);

// "%.2f" in the C locale whatever the process locale is.
std::string FormatFixed2(double value);
// The shortest text that reads back as the same double.
std::string FormatShortest(double value);

// atof without the locale: leading blanks, then the longest number prefix; 0 when none.
double LeadingDouble(std::string_view text);
// The whole text as a decimal number (blanks around it allowed), or nothing.
std::optional<double> ParseDecimalText(std::string_view text);

// Text of an integer target: optional sign and digits only, an empty text being 0.
enum class IntegerTextKind { Value, NotDigits, Overflow };
struct IntegerText {
  IntegerTextKind kind;
  std::int64_t value;
};
IntegerText ParseIntegerText(std::string_view text, std::int64_t low, std::int64_t high);

// Rounding of values stored into DOUBLE: 7 decimal places, ties biased as the application
// does (+0.51 for positive, -0.49 for negative products).
double RoundToSevenPlaces(double value);

// SQL_NUMERIC_STRUCT both ways. Encoding rounds half away from zero at the given scale and
// fails when the scaled magnitude needs more than 38 digits.
std::optional<SQL_NUMERIC_STRUCT> EncodeNumeric(const Number& n, int scale);
Number DecodeNumeric(const SQL_NUMERIC_STRUCT& numeric);

}  // namespace corvant
