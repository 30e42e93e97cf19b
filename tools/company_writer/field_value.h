// A value handed to the writer for one column: a whole number, a real number, a text or a
// calendar date. Which of them a column accepts follows from its SQL type (see Record).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "company_writer/calendar_date.h"

namespace corvant {

using FieldValue = std::variant<std::int64_t, double, std::string, CalendarDate>;

// "a number", "a text", ... for messages.
inline const char* DescribeValueKind(const FieldValue& value) {
  switch (value.index()) {
    case 0: return "a whole number";
    case 1: return "a real number";
    case 2: return "a text";
    default: return "a date";
  }
}

}  // namespace corvant
