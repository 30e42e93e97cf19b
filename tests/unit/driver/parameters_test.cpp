// SQLBindParameter, SQLNumParams, the value of a marker at execution and the BindParam trace.
#include <gtest/gtest.h>


#include "diag/error.h"
#include "driver/handle_calls.h"
#include "driver/parameters.h"
#include "driver/parameters_trace.h"
#include "driver/parameters_value.h"
#include "unit/driver/info_records_fixture.h"
#include "unit/error_code_of.h"

namespace corvant {
namespace {

using testing::CodeOf;

// Binds local variables to parameter markers and then asks for each marker's value, as an
// execution would. A binding holds the addresses of the value and its length, so the tests can
// change a variable after Bind and see which state counts, and the variables must outlive the
// calls that read them. Refusals while binding come back as a return code with pending set,
// whereas those while fetching a value are caught through CodeOf. The trace tests at the end need
// no handles, as they only format text.
class ParametersTest : public testing::DriverRecords {
 protected:
  // ipar counts from 1. The buffer size comes last here, though BindParameter takes it before the
  // length pointer.
  SQLRETURN Bind(SQLUSMALLINT ipar, SQLSMALLINT c_type, SQLSMALLINT sql_type, void* value, SQLLEN* length,
                 SQLULEN column_size = 0, SQLLEN buffer_max = 0) {
    return BindParameter(stmt(), ipar, SQL_PARAM_INPUT, c_type, sql_type, column_size, 0, value, buffer_max, length);
  }
  // marker counts from 0, so the parameter bound as 1 is read as 0.
  SqlValue Value(std::size_t marker, SQLSMALLINT target) {
    return BindParameterValue(stmt(), marker, target, 0, context_);
  }
  ConversionContext context_;
};

TEST_F(ParametersTest, BindingChecks) {
  std::int32_t v = 1;
  SQLLEN length = 0;
  EXPECT_EQ(Bind(0, SQL_C_LONG, SQL_INTEGER, &v, &length), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::BadParameterNumber);
  // A null value is refused here because nothing marks the parameter as NULL; ClientParameterForms
  // binds one with SQL_C_DEFAULT and SQL_NULL_DATA.
  EXPECT_EQ(Bind(1, SQL_C_LONG, SQL_INTEGER, nullptr, &length), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::NullPointer);
  EXPECT_EQ(Bind(1, SQL_C_LONG, SQL_INTEGER, &v, &length, 0, -2), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::InvalidStringOrBufferLength);
  // A negative buffer size is not refused as such: -1 passes where -2 did not.
  EXPECT_EQ(Bind(1, SQL_C_LONG, SQL_INTEGER, &v, &length, 0, -1), SQL_SUCCESS);
  // Binding beyond the markers is allowed and does not change their count.
  stmt().parameterCount = 2;
  EXPECT_EQ(Bind(3, SQL_C_LONG, SQL_INTEGER, &v, &length), SQL_SUCCESS);
  SQLSMALLINT count = 0;
  EXPECT_EQ(NumParams(stmt(), &count), SQL_SUCCESS);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(NumParams(stmt(), nullptr), SQL_ERROR);
  EXPECT_EQ(stmt().pending, DiagCode::NullPointer);
}

TEST_F(ParametersTest, UnboundMarkerAndReset) {
  std::int32_t v = 7;
  SQLLEN length = 4;
  ASSERT_EQ(Bind(1, SQL_C_LONG, SQL_INTEGER, &v, &length), SQL_SUCCESS);
  EXPECT_EQ(Value(0, SQL_INTEGER), SqlValue::Integer(7));
  // Only the first parameter is bound, so the second marker has nothing to read.
  EXPECT_EQ(CodeOf([&] { Value(1, SQL_INTEGER); }), DiagCode::FewerParametersBoundThanFoundInStatement);
  ASSERT_EQ(FreeStmt(stmt(), SQL_RESET_PARAMS), SQL_SUCCESS);
  // The reset dropped the binding, so the marker that gave 7 now fails like one never bound.
  EXPECT_EQ(CodeOf([&] { Value(0, SQL_INTEGER); }), DiagCode::FewerParametersBoundThanFoundInStatement);
}

TEST_F(ParametersTest, LengthInForceFollowsBindParamEarly) {
  char text[] = "ABC";
  SQLLEN length = SQL_NTS;
  // With 0 the length is read when the value is asked for, so the later SQL_NULL_DATA makes it
  // null and the later 2 gives "AB". With 1 the SQL_NTS found at binding stays in force, and both
  // changes go unseen.
  for (std::uint16_t early : {0, 1}) {
    dbc().connection.bindParamsEarly = early;
    // The pass before left 2 here, which early binding would pick up.
    length = SQL_NTS;
    ASSERT_EQ(Bind(1, SQL_C_CHAR, SQL_VARCHAR, text, &length, 3), SQL_SUCCESS);
    length = SQL_NULL_DATA;  // changed after binding, before executing
    EXPECT_EQ(Value(0, SQL_VARCHAR).is_null(), early == 0) << early;
    length = 2;
    EXPECT_EQ(Value(0, SQL_VARCHAR).AsText(), early ? "ABC" : "AB") << early;
  }
}

TEST_F(ParametersTest, WithoutLengthPointerTheColumnSizeIsTheLength) {
  char text[] = "HELLO\0JUNK";
  // Eight bytes reach past the embedded NUL, and the text ends there; the column size of 3 below
  // cuts it before the NUL.
  ASSERT_EQ(Bind(1, SQL_C_CHAR, SQL_VARCHAR, text, nullptr, 8), SQL_SUCCESS);
  EXPECT_EQ(Value(0, SQL_VARCHAR).AsText(), "HELLO");
  ASSERT_EQ(Bind(1, SQL_C_CHAR, SQL_VARCHAR, text, nullptr, 3), SQL_SUCCESS);
  EXPECT_EQ(Value(0, SQL_VARCHAR).AsText(), "HEL");
}

TEST_F(ParametersTest, ClientParameterForms) {
  // None: SQL_C_DEFAULT, no buffer, SQL_NULL_DATA.
  SQLLEN null_length = SQL_NULL_DATA;
  ASSERT_EQ(Bind(1, SQL_C_DEFAULT, SQL_VARCHAR, nullptr, &null_length, 1), SQL_SUCCESS);
  EXPECT_TRUE(Value(0, SQL_INTEGER).is_null());
  // str: UTF-16LE with SQL_WVARCHAR.
  char16_t wide[] = u"\u00A3" "7";
  // The length is in bytes and the column size in characters: two UTF-16 units make 4 and 2.
  SQLLEN wide_length = 4;
  ASSERT_EQ(Bind(2, SQL_C_WCHAR, SQL_WVARCHAR, wide, &wide_length, 2), SQL_SUCCESS);
  EXPECT_EQ(Value(1, SQL_VARCHAR).AsText(), "\xA3" "7");
  // Decimal: text declared SQL_NUMERIC.
  char decimal[] = "12.0";
  SQLLEN decimal_length = SQL_NTS;
  ASSERT_EQ(Bind(3, SQL_C_CHAR, SQL_NUMERIC, decimal, &decimal_length, 3), SQL_SUCCESS);
  EXPECT_EQ(Value(2, SQL_INTEGER), SqlValue::Integer(12));
  // A buffer later reset to a value needs its length too.
  null_length = 4;
  // The length is read again at this point, and 4 no longer excuses the null buffer that was
  // accepted at binding.
  EXPECT_EQ(CodeOf([&] { Value(0, SQL_INTEGER); }), DiagCode::NullPointer);
}

TEST_F(ParametersTest, MarkerGetsTheConvertedValue) {
  // The literal is split because a hex escape takes every hex digit after it and would swallow the
  // "12".
  char text[] = "\xC2\xA3" "12   ";
  SQLLEN length = SQL_NTS;
  ASSERT_EQ(Bind(1, SQL_C_CHAR, SQL_VARCHAR, text, &length, 8), SQL_SUCCESS);
  ValueRecord marker;
  marker.sqlType = SQL_VARCHAR;
  marker.maxLength = 2;
  BindParameterInto(stmt(), 0, marker, context_);
  // The limit of 2 counts converted bytes: the pound sign goes from two bytes to one, which leaves
  // room for the "1". The comparison below also needs a terminator after them.
  EXPECT_EQ(marker.length, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(marker.inlineData.data())), "\xA3" "1");
  length = SQL_NULL_DATA;
  BindParameterInto(stmt(), 0, marker, context_);
  // A null value is marked by a length with all bits set, not by 0, which would be an empty text.
  EXPECT_EQ(marker.length, 0xFFFFFFFFu);
}

TEST(ParametersTraceTest, LineAndBoundValues) {
  EXPECT_EQ(BindParamTraceLine(1, SQL_C_CHAR, SQL_VARCHAR),
            "\r\n{SQLBindParam, wParam=0001, cType= SQL_C_CHAR , SQLType= SQL_VARCHAR ");
  // The number is printed as four lowercase hex digits, and the names stay blank for the wide
  // types.
  EXPECT_EQ(BindParamTraceLine(0x1A, SQL_C_WCHAR, SQL_WVARCHAR), "\r\n{SQLBindParam, wParam=001a, cType=, SQLType=");

  char text[] = "A fairly long parameter text of more than thirty characters";
  SQLLEN length = SQL_NTS;
  BoundParameter b;
  b.value = text;
  b.indicator = &length;
  // The length is printed as given, SQL_NTS being -3, and the text stops after 30 characters.
  EXPECT_EQ(BoundValueTraceText(SQL_C_CHAR, b), ", length=-3, A fairly long parameter text o");
  length = 6;
  EXPECT_EQ(BoundValueTraceText(SQL_C_CHAR, b), ", length=6, A fair");
  length = SQL_NULL_DATA;
  EXPECT_EQ(BoundValueTraceText(SQL_C_CHAR, b), ", length=-1, NULL data");
  length = 0;
  EXPECT_EQ(BoundValueTraceText(SQL_C_CHAR, b), ", length=0, ");
  b.indicator = nullptr;
  // Without a length pointer the length part is left out and the text is read to its terminator,
  // with the same limit of 30.
  EXPECT_EQ(BoundValueTraceText(SQL_C_CHAR, b), "A fairly long parameter text o");

  // From here the indicator stays null, and the C type decides how the bytes behind b.value are
  // read, so each variable must match the type passed.
  std::int16_t s = -5;
  b.value = &s;
  EXPECT_EQ(BoundValueTraceText(SQL_C_SHORT, b), " -5");
  double d = 1.5;
  b.value = &d;
  EXPECT_EQ(BoundValueTraceText(SQL_C_DOUBLE, b), "1.500000");
  SQL_DATE_STRUCT date{2010, 7, 7};
  b.value = &date;
  EXPECT_EQ(BoundValueTraceText(SQL_C_DATE, b), " 2010-07-07");
  std::uint8_t byte = 200;
  b.value = &byte;
  // The byte is shown unsigned: 200, not -56.
  EXPECT_EQ(BoundValueTraceText(SQL_C_TINYINT, b), " 200");
  EXPECT_EQ(BoundValueTraceText(SQL_C_BINARY, b), "");
}

}  // namespace
}  // namespace corvant
