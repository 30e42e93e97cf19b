/*
 * Renders a parameter binding as trace text: one line naming the C and SQL types, and separately
 * the value found in the application's buffer. The two type-name functions feed the line builder,
 * while the value text comes from the binding's pointer and length indicator. No state is kept
 * between calls, and the buffers are read at the moment of the call.
 */
#include "driver/parameters_trace.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

#include "conversion/conversion_odbc.h"

namespace corvant {
namespace {

constexpr std::size_t kTracedTextChars = 30;

std::string Between(const char* name) { return std::string(" ") + name + " "; }

// Copies the bytes instead of casting the pointer, since an application's buffer need not be
// aligned for T. The buffer must hold at least sizeof(T) bytes.
template <typename T>
T ReadValue(const void* data) {
  T v;
  std::memcpy(&v, data, sizeof v);
  return v;
}

// Arguments the format does not use are ignored, so one helper serves one to three numbers. Text
// beyond 63 characters is cut.
std::string Printf(const char* format, long a, long b = 0, long c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

std::string CTypeTraceName(SQLSMALLINT c_type) {
  switch (c_type) {
    case SQL_C_CHAR: return Between("SQL_C_CHAR");
    case SQL_C_DOUBLE: return Between("SQL_C_DOUBLE");
    case SQL_C_FLOAT: return Between("SQL_C_FLOAT");
    case SQL_C_LONG: return Between("SQL_C_LONG");
    case SQL_C_SHORT: return Between("SQL_C_SHORT");
    case SQL_C_TINYINT: return Between("SQL_C_TINYINT");
    case SQL_C_BIT: return Between("SQL_C_BIT");
    case SQL_C_DATE: return Between("SQL_C_DATE");
    case SQL_C_TIME: return Between("SQL_C_TIME");
    case SQL_C_TIMESTAMP: return Between("SQL_C_TIMESTAMP");
    case SQL_C_DEFAULT: return Between("SQL_C_DEFAULT");
    default: return {};
  }
}

std::string SqlTypeTraceName(SQLSMALLINT sql_type) {
  switch (sql_type) {
    case SQL_VARCHAR: return Between("SQL_VARCHAR");
    case SQL_NUMERIC: return Between("SQL_NUMERIC");
    case SQL_DECIMAL: return Between("SQL_DECIMAL");
    case SQL_DOUBLE: return Between("SQL_DOUBLE");
    case SQL_FLOAT: return Between("SQL_FLOAT");
    case SQL_INTEGER: return Between("SQL_INTEGER");
    case SQL_TINYINT: return Between("SQL_TINYINT");
    case SQL_DATE: return Between("SQL_DATE");
    case SQL_TIME: return Between("SQL_TIME");
    case SQL_TIMESTAMP: return Between("SQL_TIMESTAMP");
    case SQL_LONGVARCHAR: return Between("SQL_LONGVARCHAR");
    case SQL_BINARY: return Between("SQL_BINARY");
    case SQL_LONGVARBINARY: return Between("SQL_LONGBINARY");
    case SQL_BIGINT: return Between("SQL_BIGINT");
    case SQL_BIT: return Between("SQL_BIT");
    default: return {};
  }
}

std::string BindParamTraceLine(SQLUSMALLINT ipar, SQLSMALLINT c_type, SQLSMALLINT sql_type) {
  char head[48];
  // The head takes 36 characters and a terminator: ipar has 16 bits, so %04x gives exactly four
  // digits.
  std::snprintf(head, sizeof head, "\r\n{SQLBindParam, wParam=%04x, cType=", ipar);
  return head + CTypeTraceName(c_type) + ", SQLType=" + SqlTypeTraceName(sql_type);
}

std::string BoundValueTraceText(SQLSMALLINT c_type, const BoundParameter& binding) {
  const void* data = binding.value;
  if (c_type == SQL_C_CHAR) {
    const auto* text = static_cast<const char*>(data);
    std::size_t chars = kTracedTextChars;
    std::string out;
    if (binding.indicator) {
      const SQLLEN length = *binding.indicator;
      out = Printf(", length=%ld, ", static_cast<long>(length));
      if (length == SQL_NULL_DATA) return out + "NULL data";
      // Zero and the remaining negative lengths, such as SQL_DATA_AT_EXEC, end here with the
      // length alone, before the value pointer is read as text.
      if (length != SQL_NTS && length < 1) return out;
      // A length of 5 reads at most 5 characters and a length of 100 stays at 30; SQL_NTS also
      // keeps 30 and relies on the terminator search below.
      if (length != SQL_NTS && static_cast<std::size_t>(length) < chars) chars = static_cast<std::size_t>(length);
    }
    if (text == nullptr) return out;
    const void* nul = std::memchr(text, '\0', chars);
    if (nul) chars = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    return out + std::string(text, chars);
  }
  if (data == nullptr) return {};
  switch (c_type) {
    case SQL_C_BIT:
    case SQL_C_TINYINT:
      // Read as unsigned, so a byte of 0xFF is shown as 255.
      return Printf(" %ld", ReadValue<std::uint8_t>(data));
    case SQL_C_LONG:
      return Printf(" %ld", ReadValue<std::int32_t>(data));
    case SQL_C_SHORT:
      return Printf(" %ld", ReadValue<std::int16_t>(data));
    case SQL_C_FLOAT:
    case SQL_C_DOUBLE: {
      const double v = c_type == SQL_C_FLOAT ? ReadValue<float>(data) : ReadValue<double>(data);
      // The largest double takes 309 digits before the point and six after it, which Printf's 64
      // characters could not hold.
      char text[400];
      std::snprintf(text, sizeof text, "%f", v);
      return text;
    }
    case SQL_C_DATE: {
      const auto d = ReadValue<SQL_DATE_STRUCT>(data);
      return Printf(" %04ld-%02ld-%02ld", d.year, d.month, d.day);
    }
    default:
      return {};
  }
}

}  // namespace corvant
