// The conversion routines chosen once per column give what ConvertToClient gives: the same
// bytes, length, status and piece position, NULLs, cut texts and unexpected types included.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "conversion/to_client_routine.h"
#include "unit/conversion/conversion_fixtures.h"

namespace corvant {
namespace {

using testing::Stored;
using testing::StoredText;
using testing::TestContext;

// Checks that the routine picked for a column's C type and SQL type behaves exactly like the
// general ConvertToClient. Deliver runs either converter over a value and records a Delivery per
// call; the main test runs both over a table of cases in two client charsets and compares the
// records, or the fact that both failed. A second test pins pairs that must have a routine of
// their own, since the comparison would also pass if ConvertToClient were chosen for all of them.
struct Delivery {
  ToClientStatus status;
  // Compared as a whole, beyond the delivered part too, so that a stray write shows as a
  // difference. The size in a case must not exceed these 24 bytes.
  std::array<unsigned char, 24> bytes;
  SQLLEN length;
  // Where the next piece starts, taken after the call.
  SQLLEN offset;
  bool operator==(const Delivery&) const = default;
};

// Reads the value as a client would, piece after piece until it is whole or four calls have
// been made, with either converter.
std::vector<Delivery> Deliver(ToClientRoutine convert, const StoredValue& value, SQLSMALLINT c_type, SQLLEN size,
                              const ConversionContext& context) {
  std::vector<Delivery> calls;
  SQLLEN offset = 0;
  // A value still cut after four calls is left there: thirteen wide characters with size 7 go two
  // at a time, so eight are compared. Thirteen narrow ones with size 5 just finish, as 4 + 4 + 4 +
  // 1.
  for (int call = 0; call < 4; ++call) {
    Delivery d{};
    // Known fillers make untouched bytes and an unwritten length equal in both runs, while a write
    // by one converter alone shows up.
    d.bytes.fill(0xAB);
    d.length = 12345;
    d.status = convert(value, {c_type, d.bytes.data(), size, &d.length}, offset, context);
    d.offset = offset;
    calls.push_back(d);
    if (d.status != ToClientStatus::Truncated) break;
  }
  return calls;
}

TEST(ToClientRoutineTest, EveryRoutineDeliversWhatTheGeneralConversionDelivers) {
  std::string s1, s2, s3, s4, s5, s6, s7;
  struct Case {
    const char* what;
    StoredValue value;
    SQLSMALLINT c_type;
    SQLLEN size;
  };
  // Several sizes sit at an edge. "ABCD" as wide text needs 4 * 2 + 2 = 10 bytes, so 10 fits, 11
  // leaves a byte over and 9 is cut; as narrow text it needs 5. Fixed-size C types pass 0, as
  // their size follows from the type. The short integer field has two bytes where an integer has
  // four.
  const Case cases[] = {
      {"integer as long", Stored(SQL_INTEGER, std::int32_t{-123456}, s1), SQL_C_SLONG, 0},
      {"smallint as long", Stored(SQL_SMALLINT, std::int16_t{-7}, s2), SQL_C_LONG, 0},
      {"tinyint as long", Stored(SQL_TINYINT, std::uint8_t{250}, s3), SQL_C_SLONG, 0},
      {"integer as default", Stored(SQL_INTEGER, std::int32_t{42}, s1), SQL_C_DEFAULT, 0},
      {"short integer field", StoredText(SQL_INTEGER, std::string_view("\xFF\xFF", 2)), SQL_C_SLONG, 0},
      {"double as double", Stored(SQL_DOUBLE, -1234.5678, s4), SQL_C_DOUBLE, 0},
      {"float as double", Stored(SQL_FLOAT, 0.1f, s5), SQL_C_DOUBLE, 0},
      {"date as date", Stored(SQL_DATE, std::uint16_t{19725}, s6), SQL_C_DATE, 0},
      {"date as ODBC 3 date", Stored(SQL_DATE, std::uint16_t{1}, s6), SQL_C_TYPE_DATE, 0},
      {"no date", Stored(SQL_DATE, std::uint16_t{0}, s7), SQL_C_DATE, 0},
      {"date as timestamp", Stored(SQL_DATE, std::uint16_t{19725}, s6), SQL_C_TIMESTAMP, 0},
      {"date as ODBC 3 timestamp", Stored(SQL_DATE, std::uint16_t{1}, s6), SQL_C_TYPE_TIMESTAMP, 0},
      {"no date as timestamp", Stored(SQL_DATE, std::uint16_t{0}, s7), SQL_C_TIMESTAMP, 0},
      {"NULL integer", {SQL_INTEGER, {}, true, -1}, SQL_C_SLONG, 0},
      {"NULL double", {SQL_DOUBLE, {}, true, -1}, SQL_C_DOUBLE, 0},
      {"NULL text", {SQL_VARCHAR, {}, true, -1}, SQL_C_CHAR, 10},
      {"text", StoredText(SQL_VARCHAR, "4000  "), SQL_C_CHAR, 24},
      {"text up to its NUL", StoredText(SQL_CHAR, std::string_view("AB\0CD", 5)), SQL_C_CHAR, 24},
      {"text cut into pieces", StoredText(SQL_VARCHAR, "ABCDEFGHIJKLM"), SQL_C_CHAR, 5},
      {"text into no room", StoredText(SQL_VARCHAR, "ABC"), SQL_C_CHAR, 0},
      {"text and terminator just fit", StoredText(SQL_VARCHAR, "ABCD"), SQL_C_CHAR, 5},
      {"text one byte too long", StoredText(SQL_VARCHAR, "ABCDE"), SQL_C_CHAR, 5},
      {"blank text", StoredText(SQL_CHAR, "   "), SQL_C_CHAR, 8},
      {"code page text for a UTF-8 client", StoredText(SQL_VARCHAR, "Caf\xE9 \xA3" "5"), SQL_C_CHAR, 24},
      {"wide text", StoredText(SQL_VARCHAR, "4000  "), SQL_C_WCHAR, 24},
      {"wide text up to its NUL", StoredText(SQL_CHAR, std::string_view("AB\0CD", 5)), SQL_C_WCHAR, 24},
      {"NULL wide text", {SQL_VARCHAR, {}, true, -1}, SQL_C_WCHAR, 10},
      {"blank wide text", StoredText(SQL_CHAR, "   "), SQL_C_WCHAR, 8},
      {"wide text and terminator just fit", StoredText(SQL_VARCHAR, "ABCD"), SQL_C_WCHAR, 10},
      {"wide text into an odd size", StoredText(SQL_VARCHAR, "ABCD"), SQL_C_WCHAR, 11},
      {"wide text one unit too long", StoredText(SQL_VARCHAR, "ABCD"), SQL_C_WCHAR, 9},
      {"wide text cut into pieces", StoredText(SQL_VARCHAR, "ABCDEFGHIJKLM"), SQL_C_WCHAR, 7},
      {"wide text into no room", StoredText(SQL_VARCHAR, "ABC"), SQL_C_WCHAR, 0},
      {"code page text as wide text", StoredText(SQL_VARCHAR, "Caf\xE9 \xA3" "5"), SQL_C_WCHAR, 24},
      {"long text", StoredText(SQL_LONGVARCHAR, "a long text"), SQL_C_DEFAULT, 6},
      {"a date chosen for, a text given", StoredText(SQL_VARCHAR, "2010-01-01"), SQL_C_DATE, 0},
  };
  // The choice takes no charset, so a chosen routine has to follow the context of each call: the
  // same stored bytes grow for a UTF-8 client and pass unchanged for a code page client.
  const ConversionContext contexts[] = {TestContext(ClientCharset::Utf8), TestContext(ClientCharset::CodePage)};
  for (const ConversionContext& context : contexts) {
    for (const Case& c : cases) {
      // The routine is chosen for the SQL type a column declares; the date case declares DATE.
      const SQLSMALLINT declared = std::string_view(c.what).starts_with("a date chosen") ? SQL_DATE : c.value.sql_type;
      const ToClientRoutine routine = ChooseToClientRoutine(c.c_type, declared);
      std::vector<Delivery> expected, actual;
      bool expectedThrows = false, actualThrows = false;
      // On a throw the list stays empty, so the records match when both converters fail. Just the
      // fact of a failure is compared, not which error it was.
      try { expected = Deliver(ConvertToClient, c.value, c.c_type, c.size, context); } catch (...) { expectedThrows = true; }
      try { actual = Deliver(routine, c.value, c.c_type, c.size, context); } catch (...) { actualThrows = true; }
      EXPECT_EQ(actualThrows, expectedThrows) << c.what;
      EXPECT_EQ(actual, expected) << c.what;
    }
  }
}

TEST(ToClientRoutineTest, TheCommonPairsHaveRoutinesOfTheirOwn) {
  EXPECT_NE(ChooseToClientRoutine(SQL_C_SLONG, SQL_INTEGER), &ConvertToClient);
  EXPECT_NE(ChooseToClientRoutine(SQL_C_DEFAULT, SQL_DOUBLE), &ConvertToClient);
  EXPECT_NE(ChooseToClientRoutine(SQL_C_TYPE_DATE, SQL_DATE), &ConvertToClient);
  EXPECT_NE(ChooseToClientRoutine(SQL_C_CHAR, SQL_VARCHAR), &ConvertToClient);
  EXPECT_NE(ChooseToClientRoutine(SQL_C_WCHAR, SQL_VARCHAR), &ConvertToClient);
  EXPECT_NE(ChooseToClientRoutine(SQL_C_TYPE_TIMESTAMP, SQL_DATE), &ConvertToClient);
  // Pairs without a routine of their own fall back to the general conversion.
  EXPECT_EQ(ChooseToClientRoutine(SQL_C_CHAR, SQL_DOUBLE), &ConvertToClient);
  EXPECT_EQ(ChooseToClientRoutine(SQL_C_NUMERIC, SQL_DOUBLE), &ConvertToClient);

  ToClientChoice choice;
  // Asking again for the same pair must give the same routine, while a changed C type or SQL type
  // must not get the earlier answer.
  const ToClientRoutine first = choice.For(SQL_C_SLONG, SQL_INTEGER);
  EXPECT_EQ(choice.For(SQL_C_SLONG, SQL_INTEGER), first);
  EXPECT_EQ(choice.For(SQL_C_CHAR, SQL_DOUBLE), &ConvertToClient);  // a new pair: chosen again
}

}  // namespace
}  // namespace corvant
