// Values inside the driver. Every value is kept in the storage form of its SQL type, the form
// in which data records and result rows hold it (little-endian):
//   TINYINT     1 byte, unsigned          SMALLINT  2 bytes, signed    INTEGER  4 bytes, signed
//   FLOAT (6)   4-byte IEEE float         DOUBLE    8-byte IEEE double
//   DATE        2-byte day number, 0 = no date          TIME  4-byte seconds since midnight
//   TIMESTAMP   8-byte OLE Automation date, all bytes 0 = no value
//   CHAR, VARCHAR, LONG VARCHAR  text in the stored code page     BINARY  raw bytes
// StoredValue is a view of such bytes (a column of a result row); SqlValue owns them (a
// converted literal or parameter). Texts hold no terminator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/conversion_odbc.h"

namespace corvant {

struct StoredValue {
  SQLSMALLINT sql_type = SQL_VARCHAR;
  std::string_view bytes;  // storage form; for texts up to the column length, cut at a NUL
  bool is_null = false;    // the row's length indicator said SQL_NULL_DATA
  int scale = -1;          // decimal digits of a number, for SQL_C_NUMERIC; -1 = the type's own
};

class SqlValue {
 public:
  SqlValue() = default;

  static SqlValue Null(SQLSMALLINT sql_type);
  static SqlValue Tinyint(std::uint8_t value);
  static SqlValue Smallint(std::int16_t value);
  static SqlValue Integer(std::int32_t value);
  static SqlValue Float(float value);
  static SqlValue Double(double value);
  static SqlValue Date(std::uint16_t day_number);
  static SqlValue Time(std::uint32_t seconds);
  static SqlValue Timestamp(double ole_date);
  // CHAR, VARCHAR, LONG VARCHAR (stored code page) or BINARY bytes.
  static SqlValue Bytes(SQLSMALLINT sql_type, std::string bytes);

  SQLSMALLINT sql_type() const noexcept { return sql_type_; }
  bool is_null() const noexcept { return is_null_; }
  // The storage form; empty when null.
  std::string_view bytes() const noexcept { return bytes_; }
  StoredValue view() const noexcept { return {sql_type_, bytes_, is_null_, -1}; }

  // Decoded forms. Integers, day numbers and seconds widen to 64 bits; the float types and
  // timestamps to double. Text types give their bytes. Null values give 0 or empty.
  std::int64_t AsInteger() const noexcept;
  double AsDouble() const noexcept;
  std::string_view AsText() const noexcept { return bytes_; }

  friend bool operator==(const SqlValue&, const SqlValue&) = default;

 private:
  SqlValue(SQLSMALLINT sql_type, std::string bytes, bool is_null)
      : sql_type_(sql_type), bytes_(std::move(bytes)), is_null_(is_null) {}

  SQLSMALLINT sql_type_ = SQL_VARCHAR;
  std::string bytes_;
  bool is_null_ = true;
};

// Reads a number of the given storage type from its bytes (missing high bytes count as 0).
std::int64_t ReadStoredInteger(SQLSMALLINT sql_type, std::string_view bytes) noexcept;
double ReadStoredDouble(SQLSMALLINT sql_type, std::string_view bytes) noexcept;

// The C type a client gets for SQL_C_DEFAULT.
SQLSMALLINT DefaultCType(SQLSMALLINT sql_type) noexcept;

// The C type the converters work with: SQL_C_DEFAULT as DefaultCType gives it for sql_type,
// the ODBC 3 date, time and timestamp codes as their ODBC 2 ones, any other as it is.
SQLSMALLINT CanonicalCType(SQLSMALLINT c_type, SQLSMALLINT sql_type) noexcept;

// The byte size of a fixed-length C type (dates, numbers); 0 for texts, binary and unknown types.
SQLLEN FixedCTypeLength(SQLSMALLINT c_type);

}  // namespace corvant
