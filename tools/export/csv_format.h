// CSV as RFC 4180 has it: fields separated by commas, records ended by CR LF, a field that
// holds a comma, a double quote, CR or LF (or nothing but is a text) in double quotes with
// its quotes doubled. NULL is an empty field; an empty text is "" so that the two differ.
// Values are written in forms every reader parses back exactly: numbers in their shortest
// round-trip form, dates, times and timestamps in ISO 8601.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

namespace corvant::csv {

// Appends the text as one field (quoted when it must be, or when it is empty).
void AppendText(std::string& out, std::string_view text);
// A field that needs no quotes (a number, a date).
void AppendPlain(std::string& out, std::string_view text);

std::string FormatDouble(double value);  // shortest text that reads back as the same double
std::string FormatDate(const SQL_DATE_STRUCT& date);            // 2024-06-30
std::string FormatTime(const SQL_TIME_STRUCT& time);            // 13:45:00
std::string FormatTimestamp(const SQL_TIMESTAMP_STRUCT& stamp);  // 2024-06-30 13:45:00[.25]

}  // namespace corvant::csv
