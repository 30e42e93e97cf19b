// ConvertToClient: numbers, texts, dates and NULLs in every C type a client may ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "conversion/conversion.h"
#include "diag/error.h"
#include "unit/conversion/conversion_fixtures.h"
#include "unit/error_code_of.h"

namespace corvant {
namespace {

using testing::CodeOf;
using testing::Stored;
using testing::StoredText;
using testing::TestContext;

// Converts stored values to the C types a client can ask for and checks the bytes written, the
// length reported and the failure codes. Number cases come from a table: StoredNumber lays a
// double out in the width of its SQL type, ConvertToClient fills a buffer, and ReadBack turns
// those bytes into a double again for comparison. AsText does the same for character results, and
// structures are checked field by field. No value is read on in pieces here, so offsets simply
// start at 0.
StoredValue StoredNumber(SQLSMALLINT sql_type, double v, std::string& storage) {
  // The value must fit its type once the fraction is dropped, because casting a double out of
  // range to an integer is undefined.
  switch (sql_type) {
    case SQL_TINYINT:
      return Stored(sql_type, static_cast<std::uint8_t>(v), storage);
    case SQL_SMALLINT:
      return Stored(sql_type, static_cast<std::int16_t>(v), storage);
    case SQL_INTEGER:
      return Stored(sql_type, static_cast<std::int32_t>(v), storage);
    // SQL_FLOAT is stored as a four-byte float; SQL_DOUBLE takes the default branch with eight
    // bytes.
    case SQL_FLOAT:
      return Stored(sql_type, static_cast<float>(v), storage);
    case SQL_DATE:
      return Stored(sql_type, static_cast<std::uint16_t>(v), storage);
    default:
      return Stored(sql_type, v, storage);
  }
}

// Copies the bytes instead of casting the pointer, since a byte buffer promises no alignment for
// T. The double is exact for integers up to 2^53 and for larger ones with few significant bits,
// such as 1e19.
template <typename T>
double As(const unsigned char* b) {
  T v;
  std::memcpy(&v, b, sizeof v);
  return static_cast<double>(v);
}

// Byte types are read as unsigned whatever their name says, so the table writes -128 as 128.
// SQL_C_DEFAULT would be read as a double here; the caller must replace it with a real type first.
double ReadBack(SQLSMALLINT c_type, const unsigned char* b) {
  switch (c_type) {
    case SQL_C_BIT:
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
    case SQL_C_UTINYINT:
      return As<std::uint8_t>(b);
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      return As<std::int16_t>(b);
    case SQL_C_USHORT:
      return As<std::uint16_t>(b);
    case SQL_C_LONG:
    case SQL_C_SLONG:
      return As<std::int32_t>(b);
    case SQL_C_ULONG:
      return As<std::uint32_t>(b);
    case SQL_C_SBIGINT:
      return As<std::int64_t>(b);
    case SQL_C_UBIGINT:
      return As<std::uint64_t>(b);
    case SQL_C_FLOAT:
      return As<float>(b);
    default:
      return As<double>(b);
  }
}

struct NumberCase {
  SQLSMALLINT sql_type;
  double stored;
  SQLSMALLINT c_type;
  std::optional<double> expected;  // nothing: fails with `error`
  DiagCode error = DiagCode::None;
  // The byte size of the C type, which the conversion must report. It is not looked at in rows
  // that fail.
  SQLLEN length = 0;
};

TEST(ToClientTest, NumbersIntoNumberCTypes) {
  constexpr auto kRange = DiagCode::CannotTruncateNumericData;
  // Doubles lose their fraction before the range check: 2147483647.9 and -2147483648.5 pass as a
  // long, 2147483648.0 does not. A bit is 1 for a nonzero value, so 0.25 gives 1 although cutting
  // it would give 0. 1e19 lies between 2^63 and 2^64, so it fits the unsigned 64-bit type but not
  // the signed one. 0.1 as a float is expected as the nearest float widened back, since that is
  // what ReadBack yields.
  const NumberCase cases[] = {
      {SQL_DOUBLE, 1234.5678, SQL_C_LONG, 1234, {}, 4},
      {SQL_DOUBLE, -0.7, SQL_C_SHORT, 0, {}, 2},
      {SQL_DOUBLE, 300.0, SQL_C_TINYINT, std::nullopt, kRange},
      {SQL_DOUBLE, -128.9, SQL_C_TINYINT, 128, {}, 1},  // -128 as a byte
      {SQL_INTEGER, -1, SQL_C_TINYINT, std::nullopt, kRange},  // integers: only 0 to 255
      {SQL_INTEGER, 255, SQL_C_STINYINT, 255, {}, 1},
      {SQL_TINYINT, 200, SQL_C_TINYINT, 200, {}, 1},
      {SQL_TINYINT, 200, SQL_C_LONG, 200, {}, 4},
      {SQL_TINYINT, 200, SQL_C_DOUBLE, 200, {}, 8},  // the same unsigned byte as its text shows
      {SQL_SMALLINT, -5, SQL_C_LONG, -5, {}, 4},  // signed, not 65531
      {SQL_SMALLINT, -5, SQL_C_ULONG, std::nullopt, kRange},
      {SQL_INTEGER, 40000, SQL_C_SHORT, std::nullopt, kRange},
      {SQL_INTEGER, 40000, SQL_C_USHORT, 40000, {}, 2},
      {SQL_INTEGER, -1, SQL_C_SHORT, -1, {}, 2},
      {SQL_DOUBLE, 2147483647.9, SQL_C_LONG, 2147483647, {}, 4},
      {SQL_DOUBLE, 2147483648.0, SQL_C_LONG, std::nullopt, kRange},
      {SQL_DOUBLE, -2147483648.5, SQL_C_LONG, -2147483648.0, {}, 4},
      {SQL_DOUBLE, 4294967295.0, SQL_C_ULONG, 4294967295.0, {}, 4},
      {SQL_DOUBLE, 25000000.99, SQL_C_SBIGINT, 25000000, {}, 8},
      {SQL_DOUBLE, 1e19, SQL_C_SBIGINT, std::nullopt, kRange},
      {SQL_DOUBLE, 1e19, SQL_C_UBIGINT, 1e19, {}, 8},
      {SQL_INTEGER, -7, SQL_C_SBIGINT, -7, {}, 8},
      {SQL_DOUBLE, NAN, SQL_C_LONG, std::nullopt, kRange},
      {SQL_DOUBLE, 1e300, SQL_C_FLOAT, std::nullopt, kRange},
      {SQL_DOUBLE, 0.1, SQL_C_FLOAT, static_cast<double>(0.1f), {}, 4},
      {SQL_FLOAT, 2.5, SQL_C_DOUBLE, 2.5, {}, 8},
      {SQL_INTEGER, -3, SQL_C_DOUBLE, -3, {}, 8},
      {SQL_DOUBLE, 0.25, SQL_C_BIT, 1, {}, 1},
      {SQL_INTEGER, 0, SQL_C_BIT, 0, {}, 1},
      {SQL_INTEGER, 5, SQL_C_DEFAULT, 5, {}, 4},
      {SQL_DOUBLE, 5, SQL_C_DATE, std::nullopt, DiagCode::CannotConvertDataType},
      {SQL_INTEGER, 5, SQL_C_TIMESTAMP, std::nullopt, DiagCode::CannotConvertDataType},
      {SQL_INTEGER, 5, SQL_C_BINARY, std::nullopt, DiagCode::CannotConvertNonNumericData},
      {SQL_DATE, 14611, SQL_C_LONG, std::nullopt, DiagCode::CannotConvertDataType},
  };
  const ConversionContext context = TestContext();
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.sql_type << " value " << c.stored << " c_type " << c.c_type);
    std::string storage;
    const StoredValue value = StoredNumber(c.sql_type, c.stored, storage);
    unsigned char buffer[16] = {};
    // Not a length that a row expects, so an indicator left unwritten is noticed.
    SQLLEN length = -99;
    SQLLEN offset = 0;
    const ClientBuffer target{c.c_type, buffer, sizeof buffer, &length};
    if (!c.expected) {
      EXPECT_EQ(CodeOf([&] { ConvertToClient(value, target, offset, context); }), c.error);
      continue;
    }
    EXPECT_EQ(ConvertToClient(value, target, offset, context), ToClientStatus::Success);
    // The one default row holds a SQL_INTEGER, which arrives as a 32-bit integer. A row with
    // SQL_C_DEFAULT and another SQL type would need its own mapping here.
    const SQLSMALLINT read_as = c.c_type == SQL_C_DEFAULT ? SQL_C_LONG : c.c_type;
    EXPECT_EQ(ReadBack(read_as, buffer), *c.expected);
    EXPECT_EQ(length, c.length);
  }
}

// Returns what stands before the first NUL. The filler has none, so without a terminator the whole
// buffer comes back and the comparison fails. The status is dropped unless the caller passes a
// pointer for it.
std::string AsText(const StoredValue& value, SQLLEN size = 64, ToClientStatus* status = nullptr,
                   SQLLEN* length_out = nullptr, const ConversionContext& context = TestContext()) {
  std::string buffer(static_cast<std::size_t>(size), '\x7F');
  SQLLEN length = -99;
  SQLLEN offset = 0;
  const ToClientStatus s = ConvertToClient(value, {SQL_C_CHAR, buffer.data(), size, &length}, offset, context);
  if (status) *status = s;
  if (length_out) *length_out = length;
  return buffer.substr(0, buffer.find('\0'));
}

TEST(ToClientTest, TextForms) {
  std::string s;
  // Floating-point values get two decimals as text, kept even when they are zero.
  EXPECT_EQ(AsText(Stored(SQL_DOUBLE, 1234.5678, s)), "1234.57");
  EXPECT_EQ(AsText(Stored(SQL_DOUBLE, 25000000.75, s)), "25000000.75");
  EXPECT_EQ(AsText(Stored(SQL_DOUBLE, 0.125, s)), "0.12");  // as printf rounds the exact binary value
  EXPECT_EQ(AsText(Stored(SQL_DOUBLE, 3.0, s)), "3.00");
  EXPECT_EQ(AsText(Stored(SQL_FLOAT, -0.5f, s)), "-0.50");
  EXPECT_EQ(AsText(Stored(SQL_TINYINT, std::uint8_t{200}, s)), "200");
  EXPECT_EQ(AsText(Stored(SQL_SMALLINT, std::int16_t{-12}, s)), "-12");
  EXPECT_EQ(AsText(Stored(SQL_INTEGER, std::int32_t{-2147483647 - 1}, s)), "-2147483648");
  // Dates are days with 1970-01-01 as 1, times are seconds (3723 = 3600 + 2 * 60 + 3), and
  // timestamps are days since 1899-12-30 plus a fraction.
  EXPECT_EQ(AsText(Stored(SQL_DATE, std::uint16_t{14611}, s)), "2010-01-01");
  EXPECT_EQ(AsText(Stored(SQL_TIME, std::uint32_t{3723}, s)), "01:02:03");
  EXPECT_EQ(AsText(Stored(SQL_TIMESTAMP, 40366.75, s)), "2010-07-07 18:00:00");
  // What follows the NUL is ignored and the blanks before it go. The view needs its explicit
  // length, or it would end at the NUL and leave nothing to test.
  EXPECT_EQ(AsText(StoredText(SQL_VARCHAR, std::string_view("ABC  \0junk", 10))), "ABC");
  EXPECT_EQ(AsText(StoredText(SQL_BINARY, std::string_view("AB\0CD", 5))), "AB");
}

TEST(ToClientTest, StoredTextReachesTheClientInItsCharset) {
  // The literal is split because the hex escape would take in the digits that follow it.
  const StoredValue pound = StoredText(SQL_VARCHAR, "\xA3" "12");
  SQLLEN length = 0;
  EXPECT_EQ(AsText(pound, 64, nullptr, &length), "\xC2\xA3" "12");
  EXPECT_EQ(length, 4);  // the bytes the client receives
  EXPECT_EQ(AsText(pound, 64, nullptr, &length, TestContext(ClientCharset::CodePage)), "\xA3" "12");
  EXPECT_EQ(length, 3);

  // Truncation counts client bytes, and a cut never splits a character when it can help it.
  ToClientStatus status{};
  // The text is 1 + 3 + 1 = 5 bytes in UTF-8. Three bytes fit beside the terminator, but after the
  // "a" two are left and the euro sign needs three, so it is held back; the length still reports
  // all 5.
  EXPECT_EQ(AsText(StoredText(SQL_VARCHAR, "a\x80" "b"), 4, &status, &length), "a");
  EXPECT_EQ(status, ToClientStatus::Truncated);
  EXPECT_EQ(length, 5);

  char wide[16];
  SQLLEN offset = 0;
  EXPECT_EQ(ConvertToClient(pound, {SQL_C_WCHAR, wide, sizeof wide, &length}, offset, TestContext()),
            ToClientStatus::Success);
  // Three characters of two bytes. The terminator is not counted, but the next check covers its
  // two bytes as well.
  EXPECT_EQ(length, 6);
  EXPECT_EQ(std::string(wide, 8), std::string("\xA3\x00" "1\x00" "2\x00\x00\x00", 8));
}

TEST(ToClientTest, NullsAndEmptyDates) {
  std::string s;
  // A stored date of 0 means no date and must behave exactly like a NULL.
  const StoredValue values[] = {
      StoredValue{SQL_INTEGER, {}, true, -1},
      Stored(SQL_DATE, std::uint16_t{0}, s),
  };
  for (const StoredValue& value : values) {
    for (SQLSMALLINT c_type : {SQL_C_CHAR, SQL_C_LONG, SQL_C_DATE, SQL_C_DEFAULT}) {
      char buffer[8] = "xxxxxxx";
      SQLLEN length = 0;
      SQLLEN offset = 0;
      EXPECT_EQ(ConvertToClient(value, {c_type, buffer, sizeof buffer, &length}, offset, TestContext()),
                ToClientStatus::Success);
      EXPECT_EQ(length, SQL_NULL_DATA);
      // A text buffer gets an empty string; for the other types the client's memory stays as it
      // was.
      EXPECT_EQ(buffer[0], c_type == SQL_C_CHAR ? '\0' : 'x');
    }
  }
  // Eight zero bytes are the double 0.0, which counts as an empty timestamp and not as 1899-12-30.
  std::string zero(8, '\0');
  EXPECT_EQ(AsText(StoredText(SQL_TIMESTAMP, zero)), "");
  // A null indicator pointer is allowed: the value is written, the length goes nowhere.
  std::int32_t out = 0;
  SQLLEN offset = 0;
  // The buffer size of 0 does no harm, because a fixed-size C type is written whole regardless of
  // it.
  ConvertToClient(Stored(SQL_INTEGER, std::int32_t{42}, s), {SQL_C_LONG, &out, 0, nullptr}, offset, TestContext());
  EXPECT_EQ(out, 42);
}

TEST(ToClientTest, DatesAndTimesIntoStructures) {
  std::string s;
  const ConversionContext context = TestContext();
  SQLLEN offset = 0;
  SQLLEN length = 0;

  SQL_TIMESTAMP_STRUCT ts{};
  ConvertToClient(Stored(SQL_DATE, std::uint16_t{14611}, s), {SQL_C_TIMESTAMP, &ts, 0, &length}, offset, context);
  // The size of the structure: six 16-bit fields and a 32-bit fraction.
  EXPECT_EQ(length, 16);
  EXPECT_EQ(std::tie(ts.year, ts.month, ts.day, ts.hour, ts.fraction), std::make_tuple(2010, 1, 1, 0, 0u));

  ConvertToClient(Stored(SQL_TIMESTAMP, 40366.75, s), {SQL_C_TYPE_TIMESTAMP, &ts, 0, &length}, offset, context);
  EXPECT_EQ(std::tie(ts.year, ts.month, ts.day, ts.hour, ts.minute), std::make_tuple(2010, 7, 7, 18, 0));

  ConvertToClient(Stored(SQL_TIME, std::uint32_t{3723}, s), {SQL_C_TIMESTAMP, &ts, 0, &length}, offset, context);
  EXPECT_EQ(std::tie(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second),
            std::make_tuple(2010, 7, 7, 1, 2, 3));  // a time stands on today's date

  SQL_DATE_STRUCT d{};
  ConvertToClient(Stored(SQL_TIMESTAMP, 40366.75, s), {SQL_C_DATE, &d, 0, &length}, offset, context);
  // Three 16-bit fields.
  EXPECT_EQ(length, 6);
  EXPECT_EQ(std::tie(d.year, d.month, d.day), std::make_tuple(2010, 7, 7));

  SQL_TIME_STRUCT t{};
  ConvertToClient(Stored(SQL_TIMESTAMP, 40366.75, s), {SQL_C_TIME, &t, 0, &length}, offset, context);
  EXPECT_EQ(std::tie(t.hour, t.minute, t.second), std::make_tuple(18, 0, 0));

  // ts serves as the buffer for whichever type is asked for, with size 0. These calls are expected
  // to fail, so its content is not looked at.
  const auto fails = [&](StoredValue v, SQLSMALLINT c_type) {
    return CodeOf([&] { ConvertToClient(v, {c_type, &ts, 0, &length}, offset, context); });
  };
  EXPECT_EQ(fails(Stored(SQL_DATE, std::uint16_t{1}, s), SQL_C_TIME), DiagCode::CannotConvertDataType);
  // A time is refused as a date, even though as a timestamp it borrows today's date.
  EXPECT_EQ(fails(Stored(SQL_TIME, std::uint32_t{1}, s), SQL_C_DATE), DiagCode::CannotConvertDataType);
  // Stored text is not parsed on the way out: this well-formed date and the "12" below are
  // refused, while the same texts are accepted as literals going in.
  EXPECT_EQ(fails(StoredText(SQL_VARCHAR, "2010-01-01"), SQL_C_DATE), DiagCode::CannotConvertDataType);
  // 1e12 days is more than two billion years, so there is no calendar date to print.
  EXPECT_EQ(fails(Stored(SQL_TIMESTAMP, 1e12, s), SQL_C_CHAR), DiagCode::DataDoesNotReferToTimeDate);
  EXPECT_EQ(fails(StoredText(SQL_VARCHAR, "12"), SQL_C_LONG), DiagCode::CannotConvertNonNumericData);
}

TEST(ToClientTest, NumericStructure) {
  std::string s;
  SQL_NUMERIC_STRUCT n{};
  SQLLEN offset = 0;
  SQLLEN length = 0;
  StoredValue amount = Stored(SQL_DOUBLE, -1234.567, s);
  // The scale of the stored value sets how many decimals the structure keeps: -1234.567 becomes
  // 123456.7 hundredths, rounded to 123457. That has six digits, hence precision 6, and ODBC marks
  // a negative number with sign 0.
  amount.scale = 2;
  ConvertToClient(amount, {SQL_C_NUMERIC, &n, 0, &length}, offset, TestContext());
  // One byte each for precision, scale and sign, and 16 for the magnitude.
  EXPECT_EQ(length, 19);
  EXPECT_EQ(n.sign, 0);
  EXPECT_EQ(n.scale, 2);
  EXPECT_EQ(n.precision, 6);
  // The magnitude is stored lowest byte first, so it is put together by shifts.
  EXPECT_EQ(n.val[0] | (n.val[1] << 8) | (n.val[2] << 16), 123457);

  // 300 = 44 + 1 * 256, three digits with no decimals. Sign 1 marks a number that is not negative.
  ConvertToClient(Stored(SQL_INTEGER, std::int32_t{300}, s), {SQL_C_NUMERIC, &n, 0, &length}, offset, TestContext());
  EXPECT_EQ(std::make_tuple(n.sign, n.scale, n.precision, n.val[0], n.val[1]), std::make_tuple(1, 0, 3, 44, 1));
}

TEST(ToClientTest, BinaryColumnAsRawBytes) {
  // Holds a NUL, a byte outside ASCII and a trailing blank, which a text conversion would stop at,
  // recode or drop. As raw bytes all five must arrive unchanged.
  const std::string raw("A\0B\xFF ", 5);
  unsigned char buffer[8];
  SQLLEN length = 0;
  SQLLEN offset = 0;
  EXPECT_EQ(ConvertToClient(StoredText(SQL_BINARY, raw), {SQL_C_BINARY, buffer, sizeof buffer, &length}, offset,
                            TestContext()),
            ToClientStatus::Success);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), raw);
  // A character column is refused as raw bytes instead of being copied without conversion.
  EXPECT_EQ(CodeOf([&] {
              ConvertToClient(StoredText(SQL_VARCHAR, "x"), {SQL_C_BINARY, buffer, 8, &length}, offset, TestContext());
            }),
            DiagCode::CannotConvertNonNumericData);
}

}  // namespace
}  // namespace corvant
