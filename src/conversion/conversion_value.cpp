/*
 * Turns native values into storage bytes and back, and maps SQL types to the C types a client
 * uses. The typed factories copy a value's memory into the string that SqlValue owns. AsInteger
 * and AsDouble test for null, then pick ReadStoredInteger or ReadStoredDouble by SQL type; both
 * readers take a plain view, so they need no SqlValue. The C type functions at the end are pure
 * lookups on type codes.
 */
#include "conversion/conversion_value.h"

#include <bit>
#include <cstring>


namespace corvant {
namespace {

// BytesOf and ReadStoredDouble copy memory unchanged, so the host's byte order has to be the
// storage order. ReadLittleEndian shifts bytes and would work on either.
static_assert(std::endian::native == std::endian::little, "storage forms are little-endian");

// The argument's type fixes the stored width, so each factory's parameter type must match its
// storage form: an int16_t of -2 becomes the two bytes FE FF.
template <typename T>
std::string BytesOf(T value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Up to width bytes, little-endian; missing high bytes count as zero.
std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t width) {
  std::uint64_t value = 0;
  const std::size_t n = bytes.size() < width ? bytes.size() : width;
  // The cast to unsigned char stops a byte of 0x80 or more from sign-extending over the higher
  // bits. Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
  for (std::size_t i = 0; i < n; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return value;
}

}  // namespace

// The type is kept for a null and takes part in operator==, so nulls of different SQL types are
// unequal.
SqlValue SqlValue::Null(SQLSMALLINT sql_type) { return SqlValue(sql_type, {}, true); }
SqlValue SqlValue::Tinyint(std::uint8_t value) { return SqlValue(SQL_TINYINT, BytesOf(value), false); }
SqlValue SqlValue::Smallint(std::int16_t value) { return SqlValue(SQL_SMALLINT, BytesOf(value), false); }
SqlValue SqlValue::Integer(std::int32_t value) { return SqlValue(SQL_INTEGER, BytesOf(value), false); }
SqlValue SqlValue::Float(float value) { return SqlValue(SQL_FLOAT, BytesOf(value), false); }
SqlValue SqlValue::Double(double value) { return SqlValue(SQL_DOUBLE, BytesOf(value), false); }
SqlValue SqlValue::Date(std::uint16_t day_number) { return SqlValue(SQL_DATE, BytesOf(day_number), false); }
SqlValue SqlValue::Time(std::uint32_t seconds) { return SqlValue(SQL_TIME, BytesOf(seconds), false); }
SqlValue SqlValue::Timestamp(double ole_date) { return SqlValue(SQL_TIMESTAMP, BytesOf(ole_date), false); }
SqlValue SqlValue::Bytes(SQLSMALLINT sql_type, std::string bytes) {
  return SqlValue(sql_type, std::move(bytes), false);
}

std::int64_t SqlValue::AsInteger() const noexcept {
  if (is_null_) return 0;
  if (sql_type_ == SQL_FLOAT || sql_type_ == SQL_DOUBLE || sql_type_ == SQL_TIMESTAMP) {
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int64_t>(ReadStoredDouble(sql_type_, bytes_));
  }
  return ReadStoredInteger(sql_type_, bytes_);
}

double SqlValue::AsDouble() const noexcept {
  if (is_null_) return 0.0;
  if (sql_type_ == SQL_FLOAT || sql_type_ == SQL_DOUBLE || sql_type_ == SQL_TIMESTAMP) {
    return ReadStoredDouble(sql_type_, bytes_);
  }
  // Stored integers have at most 32 bits, so the conversion to double is exact.
  return static_cast<double>(ReadStoredInteger(sql_type_, bytes_));
}

std::int64_t ReadStoredInteger(SQLSMALLINT sql_type, std::string_view bytes) noexcept {
  switch (sql_type) {
    case SQL_TINYINT:
      return static_cast<std::int64_t>(ReadLittleEndian(bytes, 1));
    // Narrowing to the signed type restores the sign: FE FF reads as 65534 and becomes -2, while
    // the single byte FF stays 255.
    case SQL_SMALLINT:
      // A field shorter than two bytes reads as the bytes it has, not sign-extended.
      return bytes.size() >= 2 ? static_cast<std::int16_t>(ReadLittleEndian(bytes, 2))
                               : static_cast<std::int64_t>(ReadLittleEndian(bytes, 2));
    case SQL_INTEGER:
      return bytes.size() >= 4 ? static_cast<std::int32_t>(ReadLittleEndian(bytes, 4))
                               : static_cast<std::int64_t>(ReadLittleEndian(bytes, 4));
    case SQL_DATE:
      return static_cast<std::int64_t>(ReadLittleEndian(bytes, 2));
    case SQL_TIME:
      return static_cast<std::int64_t>(ReadLittleEndian(bytes, 4));
    // Float types end here too, as do texts, so callers must send floats to ReadStoredDouble
    // first.
    default:
      return 0;
  }
}

double ReadStoredDouble(SQLSMALLINT sql_type, std::string_view bytes) noexcept {
  if (sql_type == SQL_FLOAT) {
    // Unlike an integer, a float with missing bytes has no usable partial value, so a short field
    // reads as 0.
    if (bytes.size() < sizeof(float)) return 0.0;
    float value;
    // Copying avoids an unaligned read, since a view into a row may start at any address.
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
  if (sql_type == SQL_DOUBLE || sql_type == SQL_TIMESTAMP) {
    if (bytes.size() < sizeof(double)) return 0.0;
    double value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
  return static_cast<double>(ReadStoredInteger(sql_type, bytes));
}

SQLSMALLINT DefaultCType(SQLSMALLINT sql_type) noexcept {
  switch (sql_type) {
    case SQL_TINYINT:
      return SQL_C_TINYINT;
    case SQL_INTEGER:
      return SQL_C_LONG;
    case SQL_SMALLINT:
      return SQL_C_SHORT;
    case SQL_FLOAT:
      return SQL_C_FLOAT;
    case SQL_DOUBLE:
      return SQL_C_DOUBLE;
    case SQL_DATE:
    case SQL_TYPE_DATE:
      return SQL_C_DATE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return SQL_C_TIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return SQL_C_TIMESTAMP;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return SQL_C_WCHAR;  // a wide parameter without a C type holds wide characters
    default:
      return SQL_C_CHAR;  // REAL included
  }
}

// sql_type matters only for SQL_C_DEFAULT. DefaultCType already returns the ODBC 2 date and time
// codes, so its result needs no second mapping.
SQLSMALLINT CanonicalCType(SQLSMALLINT c_type, SQLSMALLINT sql_type) noexcept {
  switch (c_type) {
    case SQL_C_DEFAULT:
      return DefaultCType(sql_type);
    case SQL_C_TYPE_DATE:
      return SQL_C_DATE;
    case SQL_C_TYPE_TIME:
      return SQL_C_TIME;
    case SQL_C_TYPE_TIMESTAMP:
      return SQL_C_TIMESTAMP;
    default:
      return c_type;
  }
}

// Both generations of date and time codes are listed, so the C type need not be canonical.
// SQL_C_DEFAULT gives 0 and has to be resolved beforehand.
SQLLEN FixedCTypeLength(SQLSMALLINT c_type) {
  switch (c_type) {
    case SQL_C_DOUBLE:
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
      return 8;
    case SQL_C_DATE:
    case SQL_C_TIME:
    case SQL_C_TYPE_DATE:
    case SQL_C_TYPE_TIME:
      return 6;
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_TIMESTAMP:
      // Six 16-bit fields and a 4-byte fraction: 12 + 4.
      return 16;
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_BIT:
      return 1;
    case SQL_C_LONG:
    case SQL_C_SLONG:
    case SQL_C_ULONG:
    case SQL_C_FLOAT:
      return 4;
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
    case SQL_C_USHORT:
      return 2;
    case SQL_C_NUMERIC:
      return static_cast<SQLLEN>(sizeof(SQL_NUMERIC_STRUCT));
    default:
      return 0;
  }
}

}  // namespace corvant
