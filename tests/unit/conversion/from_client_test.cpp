// ConvertFromClient and ConvertLiteral: parameters and literals into stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "conversion/conversion.h"
#include "diag/error.h"
#include "unit/conversion/conversion_fixtures.h"
#include "unit/error_code_of.h"

namespace corvant {
namespace {

using testing::CodeOf;
using testing::TestContext;

// Feeds client parameters and literal texts through ConvertLiteral and ConvertFromClient and
// compares the resulting SqlValue, or the DiagCode of the failure, with a fixed expectation.
// Literal rules sit in a table walked by one loop. C-typed values go through FromC, which builds
// the client buffer, and through FromCFails, which wraps FromC to get its error code. CodeOf
// answers DiagCode::None when nothing fails, so some checks use it to state that a conversion is
// accepted. The tests share no state; a time without a date relies on TestContext, whose today is
// 2010-07-07.
struct LiteralCase {
  const char* text;
  SQLSMALLINT target;
  std::optional<SqlValue> expected;  // nothing: fails with `error`
  // Must be set whenever `expected` is empty: left at None, the row would pass when the conversion
  // succeeds.
  DiagCode error = DiagCode::None;
};

// Integer targets take the whole text or give NULL: "12a", "1.5" and a lone "-" become NULL, an
// empty text becomes 0, and a well-formed number out of range is an error. Double targets read the
// leading number, so " 12.5xyz" is 12.5 and "abc" is 0, and they round to seven decimals. A
// tinyint is an unsigned byte that also takes -1, kept as 255.
TEST(FromClientTest, TextsIntoEveryTarget) {
  constexpr auto kRange = DiagCode::CannotTruncateNumericData;
  // Dates count days with 1970-01-01 as 1, so 2010-07-07 is 14798; 2200-01-01 would be day 84007,
  // more than the 16 bits of a stored date hold. Times are seconds: 10 * 3600 + 11 * 60 + 12 =
  // 36672. Timestamps are days since 1899-12-30 with the time as a fraction, so 18:00 adds 0.75.
  // The pound literals are split before the 5 because the hex escape would otherwise take it in as
  // a digit.
  const LiteralCase cases[] = {
      {"12", SQL_INTEGER, SqlValue::Integer(12)},
      {"", SQL_INTEGER, SqlValue::Integer(0)},
      {"12a", SQL_INTEGER, SqlValue::Null(SQL_INTEGER)},
      {"1.5", SQL_INTEGER, SqlValue::Null(SQL_INTEGER)},
      {"-5", SQL_INTEGER, SqlValue::Integer(-5)},
      {"+7", SQL_SMALLINT, SqlValue::Smallint(7)},
      {"-", SQL_INTEGER, SqlValue::Null(SQL_INTEGER)},
      {"2147483647", SQL_INTEGER, SqlValue::Integer(2147483647)},
      {"-2147483648", SQL_INTEGER, SqlValue::Integer(-2147483647 - 1)},
      {"2147483648", SQL_INTEGER, std::nullopt, kRange},
      {"99999999999999999999999", SQL_INTEGER, std::nullopt, kRange},
      {"40000", SQL_SMALLINT, std::nullopt, kRange},
      {"200", SQL_TINYINT, SqlValue::Tinyint(200)},
      {"-1", SQL_TINYINT, SqlValue::Tinyint(255)},
      {"256", SQL_TINYINT, std::nullopt, kRange},
      {"5   ", SQL_INTEGER, SqlValue::Integer(5)},  // trailing blanks go
      {"1.23456789", SQL_DOUBLE, SqlValue::Double(1.2345679)},
      {"-1.23456789", SQL_DOUBLE, SqlValue::Double(-1.2345679)},
      {"25000000.125", SQL_DOUBLE, SqlValue::Double(25000000.125)},
      {"abc", SQL_DOUBLE, SqlValue::Double(0.0)},
      {" 12.5xyz", SQL_DOUBLE, SqlValue::Double(12.5)},
      {"1e999", SQL_DOUBLE, std::nullopt, kRange},
      {"2.5", SQL_FLOAT, SqlValue::Float(2.5f)},
      {"2010-07-07", SQL_DATE, SqlValue::Date(14798)},
      {"2010/7/7", SQL_DATE, SqlValue::Date(14798)},
      {"{d '2010-07-07'}", SQL_DATE, SqlValue::Date(14798)},
      {"1965-03-04", SQL_DATE, SqlValue::Date(1)},
      {"2010-13-01", SQL_DATE, std::nullopt, DiagCode::InvalidDateFormatShouldBeYyyyMmDd},
      {"2200-01-01", SQL_DATE, std::nullopt, DiagCode::DataDoesNotReferToTimeDate},
      {"10:11:12", SQL_TIME, SqlValue::Time(36672)},
      {"{t '10:11:12'}", SQL_TIME, SqlValue::Time(36672)},
      {"25:00:00", SQL_TIME, std::nullopt, DiagCode::InvalidTimeFormatShouldBeHhMmSs},
      {"{ts '2010-07-07 18:00:00'}", SQL_TIMESTAMP, SqlValue::Timestamp(40366.75)},
      {"2010-07-07", SQL_TIMESTAMP, SqlValue::Timestamp(40366.0)},
      {"not a date", SQL_TIMESTAMP, std::nullopt, DiagCode::CannotConvertNonNumericData},
      {"ABC   ", SQL_VARCHAR, SqlValue::Bytes(SQL_VARCHAR, "ABC")},
      {"\xC2\xA3" "5", SQL_VARCHAR, SqlValue::Bytes(SQL_VARCHAR, "\xA3" "5")},
      {"memo  ", SQL_LONGVARCHAR, SqlValue::Bytes(SQL_LONGVARCHAR, "memo  ")},
  };
  const ConversionContext context = TestContext();
  for (const LiteralCase& c : cases) {
    // Failures in the loop come from the same two source lines, so the trace has to name the row.
    SCOPED_TRACE(::testing::Message() << "'" << c.text << "' to " << c.target);
    if (!c.expected) {
      EXPECT_EQ(CodeOf([&] { ConvertLiteral(c.text, c.target, 0, context); }), c.error);
      continue;
    }
    EXPECT_EQ(ConvertLiteral(c.text, c.target, 0, context), *c.expected);
  }
}

TEST(FromClientTest, TextLimits) {
  const ConversionContext context = TestContext();
  // Text past the limit is cut without an error. A limit of 0 means that none was given: a VARCHAR
  // then stops at kMaxInlineText, while a LONGVARCHAR keeps all 300 characters.
  EXPECT_EQ(ConvertLiteral("ABCDEFGH", SQL_VARCHAR, 4, context).AsText(), "ABCD");
  EXPECT_EQ(ConvertLiteral(std::string(300, 'x'), SQL_VARCHAR, 0, context).AsText().size(), kMaxInlineText);
  EXPECT_EQ(ConvertLiteral(std::string(300, 'x'), SQL_LONGVARCHAR, 0, context).AsText().size(), 300u);
  // The limit counts stored bytes: four pound signs are eight UTF-8 bytes but four stored.
  EXPECT_EQ(ConvertLiteral("\xC2\xA3\xC2\xA3\xC2\xA3\xC2\xA3", SQL_VARCHAR, 4, context).AsText(),
            "\xA3\xA3\xA3\xA3");
  // The Windows library passes code page text unchanged.
  EXPECT_EQ(ConvertLiteral("\xA3", SQL_VARCHAR, 0, TestContext(ClientCharset::CodePage)).AsText(), "\xA3");
}

// The parameter's own storage serves as the client buffer and its size as the length, so T must
// have exactly the layout that c_type names.
template <typename T>
SqlValue FromC(SQLSMALLINT c_type, T value, SQLSMALLINT target, SQLSMALLINT declared = 0) {
  return ConvertFromClient({c_type, &value, sizeof value, declared}, target, 0, TestContext());
}

// Gives DiagCode::None when the conversion succeeds, so it can also show that a pair of types is
// accepted. The declared type stays 0 here.
template <typename T>
DiagCode FromCFails(SQLSMALLINT c_type, T value, SQLSMALLINT target) {
  return CodeOf([&] { FromC(c_type, value, target); });
}

TEST(FromClientTest, NumberCTypes) {
  EXPECT_EQ(FromC(SQL_C_DOUBLE, 1.23456789, SQL_DOUBLE), SqlValue::Double(1.2345679));
  // Fractions are cut toward zero, not rounded: 12345678.9 gives 12345678 and -0.9 gives 0.
  EXPECT_EQ(FromC(SQL_C_DOUBLE, 12345678.9, SQL_INTEGER), SqlValue::Integer(12345678));
  EXPECT_EQ(FromC(SQL_C_DOUBLE, -0.9, SQL_INTEGER), SqlValue::Integer(0));
  EXPECT_EQ(FromC(SQL_C_LONG, std::int32_t{-5}, SQL_SMALLINT), SqlValue::Smallint(-5));
  EXPECT_EQ(FromC(SQL_C_SHORT, std::int16_t{-5}, SQL_INTEGER), SqlValue::Integer(-5));
  EXPECT_EQ(FromC(SQL_C_TINYINT, std::int8_t{-5}, SQL_INTEGER), SqlValue::Integer(-5));
  EXPECT_EQ(FromC(SQL_C_UTINYINT, std::uint8_t{200}, SQL_TINYINT), SqlValue::Tinyint(200));
  // A nonzero bit counts as 1, so the 7 in the buffer does not come through as 7.
  EXPECT_EQ(FromC(SQL_C_BIT, std::uint8_t{7}, SQL_INTEGER), SqlValue::Integer(1));
  EXPECT_EQ(FromC(SQL_C_SBIGINT, std::int64_t{3000000000}, SQL_DOUBLE), SqlValue::Double(3000000000.0));
  EXPECT_EQ(FromC(SQL_C_LONG, std::int32_t{42}, SQL_FLOAT), SqlValue::Float(42.0f));
  EXPECT_EQ(FromC(SQL_C_DOUBLE, 0.5, SQL_FLOAT), SqlValue::Float(0.5f));
  EXPECT_EQ(FromC(SQL_C_LONG, std::int32_t{1001}, SQL_VARCHAR), SqlValue::Bytes(SQL_VARCHAR, "1001"));
  EXPECT_EQ(FromC(SQL_C_DOUBLE, 2.5, SQL_VARCHAR), SqlValue::Bytes(SQL_VARCHAR, "2.5"));
  // With SQL_C_DEFAULT and no declared type, the target decides how the buffer is read, here as a
  // four-byte integer.
  EXPECT_EQ(FromC(SQL_C_DEFAULT, std::int32_t{9}, SQL_INTEGER), SqlValue::Integer(9));

  // One past the largest 32-bit integer. The next check holds that an unsigned 3000000000 is
  // refused instead of wrapping to -1294967296.
  EXPECT_EQ(FromCFails(SQL_C_DOUBLE, 2147483648.0, SQL_INTEGER), DiagCode::CannotTruncateNumericData);
  EXPECT_EQ(FromCFails(SQL_C_ULONG, std::uint32_t{3000000000u}, SQL_INTEGER), DiagCode::CannotTruncateNumericData);
  EXPECT_EQ(FromCFails(SQL_C_LONG, std::int32_t{40000}, SQL_SMALLINT), DiagCode::CannotTruncateNumericData);
  EXPECT_EQ(FromCFails(SQL_C_DOUBLE, 300.0, SQL_TINYINT), DiagCode::CannotTruncateNumericData);
  // Far above the largest float, about 3.4e38: it must fail and not turn into infinity.
  EXPECT_EQ(FromCFails(SQL_C_DOUBLE, 1e300, SQL_FLOAT), DiagCode::CannotTruncateNumericData);
  EXPECT_EQ(FromCFails(SQL_C_LONG, std::int32_t{1}, SQL_DATE), DiagCode::CannotConvertNonNumericData);
  // Expects success: a number may go into a long text, though not into a date.
  EXPECT_EQ(FromCFails(SQL_C_LONG, std::int32_t{1}, SQL_LONGVARCHAR), DiagCode::None);
}

// The declared type changes how text is read. As a plain literal, "1.5" for an integer gives NULL,
// but text declared SQL_NUMERIC is taken as a decimal number and cut toward zero, so "-1.25" gives
// -1 and "1E+2" gives 100. Unreadable text is an error here and not NULL.
TEST(FromClientTest, DecimalTextDeclaredNumeric) {
  // A Decimal parameter arrives as text declared SQL_NUMERIC.
  const auto decimal = [](const char* text, SQLSMALLINT target) {
    return ConvertFromClient({SQL_C_CHAR, text, SQL_NTS, SQL_NUMERIC}, target, 0, TestContext());
  };
  EXPECT_EQ(decimal("5.0", SQL_INTEGER), SqlValue::Integer(5));
  EXPECT_EQ(decimal("-1.25", SQL_SMALLINT), SqlValue::Smallint(-1));
  EXPECT_EQ(decimal("1E+2", SQL_INTEGER), SqlValue::Integer(100));
  EXPECT_EQ(decimal("12.345", SQL_DOUBLE), SqlValue::Double(12.345));
  EXPECT_EQ(CodeOf([&] { decimal("5x", SQL_INTEGER); }), DiagCode::CannotConvertNonNumericData);
  // The magnitude is little-endian: 0x39 + 0x30 * 256 = 57 + 12288 = 12345. Scale 2 makes it
  // 123.45, and in ODBC a sign of 0 means negative.
  SQL_NUMERIC_STRUCT n{};
  n.precision = 5;
  n.scale = 2;
  n.sign = 0;
  n.val[0] = 0x39;  // 12345
  n.val[1] = 0x30;
  EXPECT_EQ(FromC(SQL_C_NUMERIC, n, SQL_DOUBLE), SqlValue::Double(-123.45));
}

TEST(FromClientTest, DateAndTimeStructures) {
  const SQL_DATE_STRUCT date{2010, 7, 7};
  const SQL_TIME_STRUCT time{18, 0, 0};
  // The fraction of 123 billionths of a second leaves no trace in the values expected below.
  SQL_TIMESTAMP_STRUCT ts{2010, 7, 7, 18, 0, 0, 123};
  EXPECT_EQ(FromC(SQL_C_DATE, date, SQL_DATE), SqlValue::Date(14798));
  EXPECT_EQ(FromC(SQL_C_TYPE_DATE, date, SQL_DATE), SqlValue::Date(14798));
  EXPECT_EQ(FromC(SQL_C_TIMESTAMP, ts, SQL_DATE), SqlValue::Date(14798));
  // A day before 1970 is raised to 1 and not to 0, because a stored date of 0 reads back as NULL.
  EXPECT_EQ(FromC(SQL_C_DATE, SQL_DATE_STRUCT{1960, 1, 1}, SQL_DATE), SqlValue::Date(1));
  EXPECT_EQ(FromC(SQL_C_TIMESTAMP, ts, SQL_TIMESTAMP), SqlValue::Timestamp(40366.75));
  EXPECT_EQ(FromC(SQL_C_DATE, date, SQL_TIMESTAMP), SqlValue::Timestamp(40366.0));
  EXPECT_EQ(FromC(SQL_C_TIME, time, SQL_TIMESTAMP), SqlValue::Timestamp(40366.75));  // today is 2010-07-07
  EXPECT_EQ(FromC(SQL_C_TIME, time, SQL_TIME), SqlValue::Time(64800));
  EXPECT_EQ(FromC(SQL_C_TIMESTAMP, ts, SQL_TIME), SqlValue::Time(64800));
  EXPECT_EQ(FromC(SQL_C_DATE, date, SQL_VARCHAR), SqlValue::Bytes(SQL_VARCHAR, "2010-07-07"));

  EXPECT_EQ(FromCFails(SQL_C_DATE, SQL_DATE_STRUCT{2010, 2, 30}, SQL_DATE), DiagCode::None);  // runs on into March
  EXPECT_EQ(FromCFails(SQL_C_DATE, SQL_DATE_STRUCT{2010, 0, 1}, SQL_DATE), DiagCode::InvalidDateFormatShouldBeYyyyMmDd);
  EXPECT_EQ(FromCFails(SQL_C_TIME, SQL_TIME_STRUCT{24, 0, 0}, SQL_TIME), DiagCode::InvalidTimeFormatShouldBeHhMmSs);
  ts.month = 13;
  EXPECT_EQ(FromCFails(SQL_C_TIMESTAMP, ts, SQL_TIMESTAMP), DiagCode::CannotConvertNonNumericData);
  // The month is made valid again so that the year alone is at fault in the next check.
  ts.month = 1;
  ts.year = 20000;
  EXPECT_EQ(FromCFails(SQL_C_TIMESTAMP, ts, SQL_TIMESTAMP), DiagCode::DataDoesNotReferToTimeDate);
  EXPECT_EQ(FromCFails(SQL_C_DOUBLE, 1.0, SQL_TIMESTAMP), DiagCode::CannotConvertNonNumericData);
}

TEST(FromClientTest, WideTextNullsAndLengths) {
  const ConversionContext context = TestContext();
  const char16_t pound[] = u"\u00A3" "5";
  EXPECT_EQ(ConvertFromClient({SQL_C_WCHAR, pound, SQL_NTS, SQL_WVARCHAR}, SQL_VARCHAR, 0, context),
            SqlValue::Bytes(SQL_VARCHAR, "\xA3" "5"));
  // Lengths of wide text are in bytes: 2 covers one UTF-16 unit, so the 5 is left out.
  EXPECT_EQ(ConvertFromClient({SQL_C_WCHAR, pound, 2, SQL_WVARCHAR}, SQL_VARCHAR, 0, context),
            SqlValue::Bytes(SQL_VARCHAR, "\xA3"));
  EXPECT_EQ(ConvertFromClient({SQL_C_WCHAR, u"-12", SQL_NTS, SQL_WVARCHAR}, SQL_INTEGER, 0, context),
            SqlValue::Integer(-12));
  // A null parameter may come without a buffer (None from Python).
  EXPECT_EQ(ConvertFromClient({SQL_C_DEFAULT, nullptr, SQL_NULL_DATA, SQL_VARCHAR}, SQL_INTEGER, 0, context),
            SqlValue::Null(SQL_INTEGER));
  // An explicit length stops at the first NUL.
  EXPECT_EQ(ConvertFromClient({SQL_C_CHAR, "AB\0CD", 5, 0}, SQL_VARCHAR, 0, context), SqlValue::Bytes(SQL_VARCHAR, "AB"));
  // The missing buffer above passes because its length is SQL_NULL_DATA; with a real length it is
  // an error.
  EXPECT_EQ(CodeOf([&] { ConvertFromClient({SQL_C_CHAR, nullptr, 3, 0}, SQL_VARCHAR, 0, context); }),
            DiagCode::NullPointer);
  // Negative, but neither SQL_NTS nor SQL_NULL_DATA, so it is not a usable length.
  EXPECT_EQ(CodeOf([&] { ConvertFromClient({SQL_C_CHAR, "x", -7, 0}, SQL_VARCHAR, 0, context); }),
            DiagCode::InvalidStringOrBufferLength);
  // Binary data keeps its NUL and its trailing blank, which a VARCHAR would not. The expected
  // string needs the explicit 3, or it would end at the NUL.
  EXPECT_EQ(ConvertFromClient({SQL_C_BINARY, "A\0 ", 3, SQL_BINARY}, SQL_BINARY, 0, context),
            SqlValue::Bytes(SQL_BINARY, std::string("A\0 ", 3)));
}

}  // namespace
}  // namespace corvant
