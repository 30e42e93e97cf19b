// Select-list literal values.
#include "sql/literal_values.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace corvant {

void ConvertSelectLiteral(ValueRecord& literal) {
  if (literal.sqlType != kSqlDouble) return;
  const std::string text = literal.text;  // NUL-terminated copy for strtod
  double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) value = 0.0;
  const double scaled = value * 10000000.0;
  if (std::fabs(scaled) < 9.0e15) {
    value = std::trunc(scaled >= 0 ? scaled + 0.51 : scaled - 0.49) / 10000000.0;
  }
  std::memcpy(literal.inlineData.data(), &value, sizeof value);
  literal.length = sizeof value;
}

}  // namespace corvant
