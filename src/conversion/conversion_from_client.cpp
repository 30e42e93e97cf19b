// ConvertFromClient: a client value or a literal's text into the storage form of an SQL type.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <variant>

#include "conversion/client_string.h"
#include "conversion/codepage.h"
#include "conversion/conversion.h"
#include "conversion/conversion_number.h"
#include "conversion/datetime_text.h"
#include "diag/error.h"

namespace corvant {
namespace {

// Whatever charset the client uses, ReadClientInput has already brought the text to the stored
// code page, so the target converters never look at the charset again.
struct Text {
  std::string stored;  // in the stored code page
};
struct Binary {
  std::string bytes;
};
// Stands for a C type ReadClientInput does not know. It is no error yet: the target converters
// find no alternative they take and end in NotAccepted.
struct Unsupported {};

// The client's value read out of its buffer, before the target type is looked at.
using ClientInput = std::variant<Unsupported, Text, Binary, Number, CivilDate, TimeOfDay, CivilDateTime>;

template <typename T>
T ReadAs(const void* data) {
  // Copied rather than read through a cast pointer, since a client buffer need not be aligned for
  // T. No length arrives here, so the buffer must hold at least sizeof(T) bytes.
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

std::size_t NarrowLength(const ClientValue& s) { return ClientStringToNul(s.data, s.length).size(); }

std::size_t WideLength(const ClientValue& s) {
  const auto* bytes = static_cast<const unsigned char*>(s.data);
  // An explicit length is rounded down to whole two-byte units, so 5 bytes are scanned as 4 and
  // bytes[n + 1] stays inside the limit. With SQL_NTS only a two-byte zero ends the scan, so the
  // client must have written one. A zero unit also ends a text of explicit length.
  const std::size_t limit = s.length == SQL_NTS ? std::numeric_limits<std::size_t>::max()
                                                : static_cast<std::size_t>(s.length) & ~std::size_t{1};
  std::size_t n = 0;
  while (n < limit && (bytes[n] != 0 || bytes[n + 1] != 0)) n += 2;
  return n;
}

// Reduces the many C types to the few ClientInput kinds the target converters deal with. Expects
// c_type from CanonicalCType, and data and length already checked by ConvertFromClient.
ClientInput ReadClientInput(const ClientValue& s, SQLSMALLINT c_type, const ConversionContext& context) {
  switch (c_type) {
    case SQL_C_CHAR: {
      std::string_view text(static_cast<const char*>(s.data), NarrowLength(s));
      // Such a client already sends the stored code page; reading its bytes as UTF-8 would damage
      // accented letters.
      if (context.client_charset == ClientCharset::CodePage) return Text{std::string(text)};
      return Text{Utf8ToStored(text, context.code_page)};
    }
    case SQL_C_WCHAR:
      return Text{Utf16leToStored(std::string_view(static_cast<const char*>(s.data), WideLength(s)), context.code_page)};
    case SQL_C_BINARY:
      if (s.length == SQL_NTS) Fail(DiagCode::InvalidStringOrBufferLength);  // binary data has no terminator
      return Binary{std::string(static_cast<const char*>(s.data), static_cast<std::size_t>(s.length))};
    case SQL_C_BIT:
      return Number::Integer(ReadAs<std::uint8_t>(s.data) != 0 ? 1 : 0);
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
      return Number::Integer(ReadAs<std::int8_t>(s.data));
    case SQL_C_UTINYINT:
      return Number::Integer(ReadAs<std::uint8_t>(s.data));
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      return Number::Integer(ReadAs<std::int16_t>(s.data));
    case SQL_C_USHORT:
      return Number::Integer(ReadAs<std::uint16_t>(s.data));
    case SQL_C_LONG:
    case SQL_C_SLONG:
      return Number::Integer(ReadAs<std::int32_t>(s.data));
    case SQL_C_ULONG:
      return Number::Integer(ReadAs<std::uint32_t>(s.data));
    case SQL_C_SBIGINT:
      return Number::Integer(ReadAs<std::int64_t>(s.data));
    case SQL_C_UBIGINT: {
      const auto v = ReadAs<std::uint64_t>(s.data);
      // Values above 9223372036854775807 do not fit Number's signed integer. As a double they may
      // be rounded but keep their magnitude, so integer targets report them as out of range
      // instead of seeing a negative number.
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Number::Real(static_cast<double>(v));
      }
      return Number::Integer(static_cast<std::int64_t>(v));
    }
    case SQL_C_FLOAT:
      return Number::Real(ReadAs<float>(s.data));
    case SQL_C_DOUBLE:
      return Number::Real(ReadAs<double>(s.data));
    case SQL_C_NUMERIC:
      return DecodeNumeric(ReadAs<SQL_NUMERIC_STRUCT>(s.data));
    case SQL_C_DATE: {
      const auto d = ReadAs<SQL_DATE_STRUCT>(s.data);
      return CivilDate{d.year, d.month, d.day};
    }
    case SQL_C_TIME: {
      const auto t = ReadAs<SQL_TIME_STRUCT>(s.data);
      return TimeOfDay{t.hour, t.minute, t.second};
    }
    case SQL_C_TIMESTAMP: {
      const auto ts = ReadAs<SQL_TIMESTAMP_STRUCT>(s.data);
      return CivilDateTime{{ts.year, ts.month, ts.day}, {ts.hour, ts.minute, ts.second}};  // fraction dropped
    }
    default:
      return Unsupported{};
  }
}

bool IsNumericDeclaration(SQLSMALLINT sql_type) {
  return sql_type == SQL_NUMERIC || sql_type == SQL_DECIMAL || sql_type == SQL_FLOAT || sql_type == SQL_REAL ||
         sql_type == SQL_DOUBLE;
}

// The text as staged for a value: at most limit bytes, trailing blanks removed.
std::string Staged(std::string text, std::size_t limit) {
  // Cutting comes first, so blanks that the cut lays bare at the end go too: "ab  cd" with limit 4
  // becomes "ab  " and then "ab".
  if (text.size() > limit) text.resize(limit);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

[[noreturn]] void NotAccepted() { Fail(DiagCode::CannotConvertNonNumericData); }

// Gives the number for DOUBLE and FLOAT targets. A text is read by its leading number: "12abc"
// gives 12, and a text without one gives 0 with no error.
double FiniteDouble(const ClientInput& in) {
  double d = 0.0;
  if (const auto* n = std::get_if<Number>(&in)) {
    d = n->AsDouble();
  } else if (const auto* t = std::get_if<Text>(&in)) {
    d = LeadingDouble(Staged(t->stored, kMaxInlineText));
  } else {
    NotAccepted();
  }
  // Stops NaN and infinities, whether sent as a client double or made from a text such as "1e999",
  // for which LeadingDouble returns infinity.
  if (!std::isfinite(d)) Fail(DiagCode::CannotTruncateNumericData);
  return d;
}

// An integer target: numbers truncated into [low, high]; texts of digits (with a sign) read
// exactly; other texts make the value null, unless the binding declared them numeric.
std::optional<std::int64_t> IntegerValue(const ClientInput& in, const ClientValue& source, std::int64_t low,
                                         std::int64_t high) {
  if (const auto* n = std::get_if<Number>(&in)) {
    auto v = TruncateInto(*n, low, high);
    if (!v) Fail(DiagCode::CannotTruncateNumericData);
    return v;
  }
  const auto* t = std::get_if<Text>(&in);
  if (!t) NotAccepted();
  const std::string text = Staged(t->stored, kMaxInlineText);
  // An empty or all-blank text becomes 0 here, not null, because Staged leaves it empty and
  // ParseIntegerText reads that as 0.
  const IntegerText parsed = ParseIntegerText(text, low, high);
  if (parsed.kind == IntegerTextKind::Value) return parsed.value;
  if (parsed.kind == IntegerTextKind::Overflow) Fail(DiagCode::CannotTruncateNumericData);
  // The text has something other than digits, such as "12.5". Declared as SQL_VARCHAR it makes the
  // value null; declared as SQL_DECIMAL it is read as 12.5 and stored as 12.
  if (!IsNumericDeclaration(source.declared_sql_type)) return std::nullopt;
  auto number = ParseDecimalText(text);
  if (!number) NotAccepted();
  auto v = TruncateInto(Number::Real(*number), low, high);
  if (!v) Fail(DiagCode::CannotTruncateNumericData);
  return v;
}

SqlValue ToDate(const ClientInput& in) {
  CivilDate date;
  if (const auto* t = std::get_if<Text>(&in)) {
    auto parsed = ParseDate(Staged(t->stored, kMaxInlineText));
    if (!parsed) Fail(DiagCode::InvalidDateFormatShouldBeYyyyMmDd);
    date = *parsed;
  } else if (const auto* d = std::get_if<CivilDate>(&in)) {
    date = *d;
  } else if (const auto* ts = std::get_if<CivilDateTime>(&in)) {
    date = ts->date;
  } else {
    NotAccepted();
  }
  // Checked before the year is raised below; otherwise month 13 of 1960 would become 1 January
  // 1970 without an error.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    Fail(DiagCode::InvalidDateFormatShouldBeYyyyMmDd);
  }
  if (date.year < 1970) date = {1970, 1, 1};  // as for texts: the first date day numbers hold
  auto number = DayNumberInRange(date);
  if (!number) Fail(DiagCode::DataDoesNotReferToTimeDate);
  return SqlValue::Date(*number);
}

SqlValue ToTime(const ClientInput& in) {
  TimeOfDay time;
  if (const auto* t = std::get_if<Text>(&in)) {
    auto parsed = ParseTime(Staged(t->stored, kMaxInlineText));
    if (!parsed) Fail(DiagCode::InvalidTimeFormatShouldBeHhMmSs);
    time = *parsed;
  } else if (const auto* tm = std::get_if<TimeOfDay>(&in)) {
    time = *tm;
  } else if (const auto* ts = std::get_if<CivilDateTime>(&in)) {
    time = ts->time;
  } else {
    NotAccepted();
  }
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
      time.second > 59) {
    Fail(DiagCode::InvalidTimeFormatShouldBeHhMmSs);
  }
  return SqlValue::Time(SecondsOfDay(time));
}

SqlValue ToTimestamp(const ClientInput& in, const ConversionContext& context) {
  CivilDateTime value;
  if (const auto* t = std::get_if<Text>(&in)) {
    auto parsed = ParseTimestamp(Staged(t->stored, kMaxInlineText));
    if (!parsed) NotAccepted();
    value = *parsed;
  } else if (const auto* d = std::get_if<CivilDate>(&in)) {
    value = {*d, {}};
  } else if (const auto* tm = std::get_if<TimeOfDay>(&in)) {
    value = {context.Today(), *tm};  // a time alone stands on today's date
  } else if (const auto* ts = std::get_if<CivilDateTime>(&in)) {
    value = *ts;
  } else {
    NotAccepted();
  }
  auto ole = CivilToOleDate(value);
  if (!ole) {
    // To choose the error code, the same month, day and time are tried in the leap year 2000. If
    // that converts, the year was the cause and the date code is given; if not, the value is
    // refused as a whole.
    CivilDateTime in_range = value;
    in_range.date.year = 2000;
    if (CivilToOleDate(in_range)) Fail(DiagCode::DataDoesNotReferToTimeDate);  // only the year is wrong
    NotAccepted();
  }
  return SqlValue::Timestamp(*ole);
}

// Numbers and dates given for a text target become their text forms.
std::optional<std::string> TextForm(const ClientInput& in) {
  if (const auto* t = std::get_if<Text>(&in)) return t->stored;
  if (const auto* b = std::get_if<Binary>(&in)) return b->bytes;
  if (const auto* n = std::get_if<Number>(&in)) {
    if (n->floating) return FormatShortest(n->real);
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n->integer));
    return std::string(text);
  }
  if (const auto* d = std::get_if<CivilDate>(&in)) return FormatDate(*d);
  if (const auto* tm = std::get_if<TimeOfDay>(&in)) return FormatTime(*tm);
  if (const auto* ts = std::get_if<CivilDateTime>(&in)) return FormatTimestamp(*ts);
  return std::nullopt;
}

}  // namespace

// Works in two steps: ReadClientInput decodes the buffer by C type, then the switch builds the
// storage form by target type. A null result comes from a null indicator or from IntegerValue.
SqlValue ConvertFromClient(const ClientValue& source, SQLSMALLINT target, std::size_t max_length,
                           const ConversionContext& context) {
  const SQLSMALLINT c_type = CanonicalCType(source.c_type, target);
  // Comes before the pointer check because a client may pass a null pointer along with
  // SQL_NULL_DATA.
  if (source.length == SQL_NULL_DATA) return SqlValue::Null(target);
  if (source.length < 0 && source.length != SQL_NTS) Fail(DiagCode::InvalidStringOrBufferLength);
  if (!source.data) Fail(DiagCode::NullPointer);
  const ClientInput in = ReadClientInput(source, c_type, context);

  switch (target) {
    case SQL_DOUBLE:
      return SqlValue::Double(RoundToSevenPlaces(FiniteDouble(in)));
    case SQL_FLOAT: {
      const double d = FiniteDouble(in);
      // Checked on the double, before the cast, because a value such as 1e39 has no finite float
      // form.
      if (std::fabs(d) > FLT_MAX) Fail(DiagCode::CannotTruncateNumericData);
      return SqlValue::Float(static_cast<float>(d));
    }
    case SQL_INTEGER: {
      auto v = IntegerValue(in, source, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
      return v ? SqlValue::Integer(static_cast<std::int32_t>(*v)) : SqlValue::Null(SQL_INTEGER);
    }
    case SQL_SMALLINT: {
      auto v = IntegerValue(in, source, std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
      return v ? SqlValue::Smallint(static_cast<std::int16_t>(*v)) : SqlValue::Null(SQL_SMALLINT);
    }
    case SQL_TINYINT: {
      // A stored TINYINT is a byte: both its signed and its unsigned readings are accepted.
      auto v = IntegerValue(in, source, -128, 255);
      // The cast keeps the low byte, so -1 and 255 are both stored as 0xFF.
      return v ? SqlValue::Tinyint(static_cast<std::uint8_t>(*v)) : SqlValue::Null(SQL_TINYINT);
    }
    case SQL_DATE:
      return ToDate(in);
    case SQL_TIME:
      return ToTime(in);
    case SQL_TIMESTAMP:
      return ToTimestamp(in, context);
    case SQL_LONGVARCHAR: {
      auto text = TextForm(in);
      if (!text) NotAccepted();
      // Long text is stored whole: no length limit and no trimming of trailing blanks, unlike CHAR
      // and VARCHAR below.
      return SqlValue::Bytes(SQL_LONGVARCHAR, std::move(*text));
    }
    case SQL_CHAR:
    case SQL_VARCHAR: {
      auto text = TextForm(in);
      if (!text) NotAccepted();
      std::size_t limit = kMaxInlineText;
      // A max_length of 0 means no column limit. Otherwise the smaller of it and kMaxInlineText
      // holds, and longer text is cut without an error.
      if (max_length != 0 && max_length < limit) limit = max_length;
      return SqlValue::Bytes(target, Staged(std::move(*text), limit));
    }
    default: {
      // BINARY and every other type take a text; BINARY also raw bytes.
      if (const auto* b = std::get_if<Binary>(&in); b && target == SQL_BINARY) {
        std::size_t limit = kMaxInlineText;
        if (max_length != 0 && max_length < limit) limit = max_length;
        return SqlValue::Bytes(target, b->bytes.substr(0, limit));  // raw: nothing trimmed
      }
      // Numbers, dates and times are refused here, and so are raw bytes for a target other than
      // BINARY.
      if (!std::holds_alternative<Text>(in)) NotAccepted();
      return SqlValue::Bytes(target, Staged(std::get<Text>(in).stored, kMaxInlineText));
    }
  }
}

SqlValue ConvertLiteral(std::string_view text, SQLSMALLINT target_type, std::size_t max_length,
                        const ConversionContext& context) {
  // An empty view may hold a null pointer, which ConvertFromClient would refuse, so "" takes its
  // place. The length is passed because a view has no terminator. The declared type 0 is not
  // numeric, so a literal text 12.5 for an INTEGER target gives null.
  const ClientValue source{SQL_C_CHAR, text.empty() ? "" : text.data(), static_cast<SQLLEN>(text.size()), 0};
  return ConvertFromClient(source, target_type, max_length, context);
}

}  // namespace corvant
