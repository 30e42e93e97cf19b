// ConvertToClient: one stored value into the C type a client asked for.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "conversion/codepage.h"
#include "conversion/conversion.h"
#include "conversion/conversion_number.h"
#include "conversion/conversion_piece.h"
#include "conversion/datetime_text.h"
#include "diag/error.h"

namespace corvant {
namespace {

// The date and time fields of a DATE, TIME or TIMESTAMP source, which ever it has.
struct DateTimeParts {
  // A DATE fills only date, a TIME only time and a TIMESTAMP both. DateTimeToFixed relies on the
  // empty field to refuse a conversion or to fill in a default.
  std::optional<CivilDate> date;
  std::optional<TimeOfDay> time;
};

bool IsNumericSource(SQLSMALLINT t) {
  return t == SQL_TINYINT || t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_FLOAT || t == SQL_DOUBLE;
}

bool IsDateTimeSource(SQLSMALLINT t) { return t == SQL_DATE || t == SQL_TIME || t == SQL_TIMESTAMP; }

// FLOAT and DOUBLE come back as floating Numbers and everything else is read as an integer, so the
// caller must have checked IsNumericSource first.
Number ReadNumber(const StoredValue& v) {
  if (v.sql_type == SQL_FLOAT || v.sql_type == SQL_DOUBLE) return Number::Real(ReadStoredDouble(v.sql_type, v.bytes));
  return Number::Integer(ReadStoredInteger(v.sql_type, v.bytes));
}

// A DATE of day 0 and a TIMESTAMP of all zero bytes hold no value.
bool HoldsNoDateTime(const StoredValue& v) {
  if (v.sql_type == SQL_DATE) return ReadStoredInteger(SQL_DATE, v.bytes) == 0;
  // Empty bytes count as all zero too, since the search finds nothing in them. A TIME of 0 falls
  // through to false: it is midnight, a real value.
  if (v.sql_type == SQL_TIMESTAMP) return v.bytes.find_first_not_of('\0') == std::string_view::npos;
  return false;
}

// The caller must have ruled out empty values with HoldsNoDateTime, as ConvertToClient does; here
// day 0 would be decoded like any other day.
DateTimeParts DecodeDateTime(const StoredValue& v) {
  switch (v.sql_type) {
    case SQL_DATE:
      return {SplitDayNumber(static_cast<std::uint16_t>(ReadStoredInteger(SQL_DATE, v.bytes))), std::nullopt};
    case SQL_TIME:
      return {std::nullopt, SplitSeconds(static_cast<std::uint32_t>(ReadStoredInteger(SQL_TIME, v.bytes)))};
    case SQL_TIMESTAMP: {
      auto civil = OleDateToCivil(ReadStoredDouble(SQL_TIMESTAMP, v.bytes));
      if (!civil) Fail(DiagCode::DataDoesNotReferToTimeDate);  // damaged or beyond 9999
      return {civil->date, civil->time};
    }
    default:
      return {};
  }
}

// Bytes written for fixed-size C types; 0 for character and binary types.
template <typename T>
void Store(const ClientBuffer& target, T value) {
  // The client's address may be unaligned, hence memcpy. Without a data pointer nothing is
  // written, yet the length and any range error still reach the client.
  if (target.data) std::memcpy(target.data, &value, sizeof value);
}

template <typename T>
T InRange(const Number& n) {
  // The limits pass through int64, so T can be at most a signed 64-bit or an unsigned 32-bit type.
  // This is why SQL_C_UBIGINT goes through TruncateIntoUnsigned64 instead.
  auto v = TruncateInto(n, std::numeric_limits<T>::min(), static_cast<std::int64_t>(std::numeric_limits<T>::max()));
  if (!v) Fail(DiagCode::CannotTruncateNumericData);
  return static_cast<T>(*v);
}

// The tinyint family keeps the byte view of the stored TINYINT: integers 0 to 255 give their
// low byte, floating values -128 to 127 their truncation.
std::uint8_t TinyintByte(const StoredValue& v, const Number& n) {
  if (v.sql_type == SQL_TINYINT) return static_cast<std::uint8_t>(n.integer);
  if (!n.floating) return static_cast<std::uint8_t>(InRange<std::uint8_t>(n));
  // A floating -1.5 is truncated to -1 and leaves as byte 0xFF, while a floating 200 is refused
  // although an integer 200 passes.
  return static_cast<std::uint8_t>(InRange<std::int8_t>(n));
}

void NumberToFixed(const StoredValue& v, const Number& n, SQLSMALLINT c_type, const ClientBuffer& target) {
  switch (c_type) {
    case SQL_C_BIT:
      // The type is spelled out because Store would otherwise deduce int and write sizeof(int)
      // bytes into a one-byte buffer. The test is for zero, not for the truncated value, so 0.3
      // gives 1.
      return Store<std::uint8_t>(target, n.IsZero() ? 0 : 1);
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
    case SQL_C_UTINYINT:
      return Store(target, TinyintByte(v, n));
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
      return Store(target, InRange<std::int16_t>(n));
    case SQL_C_USHORT:
      return Store(target, InRange<std::uint16_t>(n));
    case SQL_C_LONG:
    case SQL_C_SLONG:
      return Store(target, InRange<std::int32_t>(n));
    case SQL_C_ULONG:
      return Store(target, InRange<std::uint32_t>(n));
    case SQL_C_SBIGINT:
      return Store(target, InRange<std::int64_t>(n));
    case SQL_C_UBIGINT: {
      auto u = TruncateIntoUnsigned64(n);
      if (!u) Fail(DiagCode::CannotTruncateNumericData);
      return Store(target, *u);
    }
    case SQL_C_FLOAT: {
      const double d = n.AsDouble();
      // Only finite values are refused: NaN and infinity have float forms and pass on to the
      // client.
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) Fail(DiagCode::CannotTruncateNumericData);
      return Store(target, static_cast<float>(d));
    }
    case SQL_C_DOUBLE:
      return Store(target, n.AsDouble());
    case SQL_C_NUMERIC: {
      // A negative scale counts as none given. Floating values then take two decimals, so 12.5 is
      // encoded as 1250 at scale 2, and integers take none.
      const int scale = v.scale >= 0 ? v.scale : (n.floating ? 2 : 0);
      auto numeric = EncodeNumeric(n, scale);
      if (!numeric) Fail(DiagCode::CannotTruncateNumericData);
      return Store(target, *numeric);
    }
    default:
      Fail(DiagCode::CannotConvertNonNumericData);
  }
}

void DateTimeToFixed(const StoredValue& v, SQLSMALLINT c_type, const ClientBuffer& target,
                     const ConversionContext& context) {
  const DateTimeParts parts = DecodeDateTime(v);
  switch (c_type) {
    case SQL_C_DATE: {
      // Only a TIME source comes without a date. Today's date is filled in for a timestamp below,
      // but not here.
      if (!parts.date) Fail(DiagCode::CannotConvertDataType);
      return Store(target, SQL_DATE_STRUCT{static_cast<SQLSMALLINT>(parts.date->year),
                                           static_cast<SQLUSMALLINT>(parts.date->month),
                                           static_cast<SQLUSMALLINT>(parts.date->day)});
    }
    case SQL_C_TIME: {
      if (!parts.time) Fail(DiagCode::CannotConvertDataType);
      return Store(target, SQL_TIME_STRUCT{static_cast<SQLUSMALLINT>(parts.time->hour),
                                           static_cast<SQLUSMALLINT>(parts.time->minute),
                                           static_cast<SQLUSMALLINT>(parts.time->second)});
    }
    case SQL_C_TIMESTAMP: {
      // A time alone stands on today's date, as ODBC has it for TIME to TIMESTAMP.
      const CivilDate date = parts.date ? *parts.date : context.Today();
      const TimeOfDay time = parts.time.value_or(TimeOfDay{});
      SQL_TIMESTAMP_STRUCT ts{};
      ts.year = static_cast<SQLSMALLINT>(date.year);
      ts.month = static_cast<SQLUSMALLINT>(date.month);
      ts.day = static_cast<SQLUSMALLINT>(date.day);
      ts.hour = static_cast<SQLUSMALLINT>(time.hour);
      ts.minute = static_cast<SQLUSMALLINT>(time.minute);
      ts.second = static_cast<SQLUSMALLINT>(time.second);
      ts.fraction = 0;
      return Store(target, ts);
    }
    default:
      Fail(DiagCode::CannotConvertNonNumericData);
  }
}

// The characters a value shows, in the stored code page (numbers and dates are ASCII).
std::string StoredText(const StoredValue& v) {
  if (IsDateTimeSource(v.sql_type)) {
    const DateTimeParts parts = DecodeDateTime(v);
    if (v.sql_type == SQL_DATE) return FormatDate(*parts.date);
    if (v.sql_type == SQL_TIME) return FormatTime(*parts.time);
    return FormatTimestamp({*parts.date, *parts.time});
  }
  char text[32];
  switch (v.sql_type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ReadStoredInteger(v.sql_type, v.bytes)));
      return text;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      // Two decimals, so 12.5 shows as "12.50". A client double stored into a text column uses
      // FormatShortest instead, so the two directions do not mirror each other.
      return FormatFixed2(ReadStoredDouble(v.sql_type, v.bytes));
    default:
      return std::string(VisibleText(v.bytes));
  }
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

ToClientStatus DeliverText(const StoredValue& v, SQLSMALLINT c_type, const ClientBuffer& target, SQLLEN& offset,
                           const ConversionContext& context) {
  if (c_type == SQL_C_CHAR && !IsNumericSource(v.sql_type) && !IsDateTimeSource(v.sql_type)) {
    // Most stored texts are ASCII, the same in every client charset: no copy needed.
    const std::string_view visible = VisibleText(v.bytes);
    if (context.client_charset == ClientCharset::CodePage || IsAscii(visible)) {
      // utf8 is false even for a UTF-8 client: only ASCII text gets here for it, and a cut cannot
      // split a one-byte character.
      return DeliverPiece(visible, PieceKind::Narrow, false, target, offset);
    }
  }
  // Built again on each call of a piecewise read. The offset counts bytes of the converted text,
  // so the client must keep the same C type until the value is finished.
  const std::string stored = StoredText(v);
  if (c_type == SQL_C_WCHAR) {
    return DeliverPiece(StoredToUtf16le(stored, context.code_page), PieceKind::Wide, false, target, offset);
  }
  if (context.client_charset == ClientCharset::CodePage) {
    return DeliverPiece(stored, PieceKind::Narrow, false, target, offset);
  }
  return DeliverPiece(StoredToUtf8(stored, context.code_page), PieceKind::Narrow, true, target, offset);
}

// A character buffer with room also gets an empty string, so its old content does not show as
// text; buffers of other types stay untouched.
void DeliverNull(SQLSMALLINT c_type, const ClientBuffer& target) {
  if (target.length) *target.length = SQL_NULL_DATA;
  if (!target.data) return;
  const std::size_t terminator = c_type == SQL_C_CHAR ? 1 : c_type == SQL_C_WCHAR ? 2 : 0;
  if (terminator > 0 && target.size >= static_cast<SQLLEN>(terminator)) std::memset(target.data, 0, terminator);
}

}  // namespace

// partial_offset belongs to the caller, who starts a new value at 0 and hands the offset back for
// the next piece. Only character and binary deliveries read or change it.
ToClientStatus ConvertToClient(const StoredValue& value, const ClientBuffer& requested, SQLLEN& partial_offset,
                               const ConversionContext& context) {
  SQLLEN scratch = 0;
  ClientBuffer target = requested;
  // With a length pointer always present, the steps below can write through it without a test.
  // Working on a copy leaves the caller's ClientBuffer as it was.
  if (!target.length) target.length = &scratch;
  target.c_type = CanonicalCType(requested.c_type, value.sql_type);
  const SQLSMALLINT c_type = target.c_type;
  *target.length = FixedCTypeLength(c_type);

  // Nulls are settled before types are matched, so a null VARCHAR asked for as SQL_C_DATE
  // succeeds, although a real text value would be refused.
  if (value.is_null || HoldsNoDateTime(value)) {
    DeliverNull(c_type, target);
    return ToClientStatus::Success;
  }
  // Text is offered for every source type, so no type check is needed. A BINARY value asked for as
  // text shows only up to its first NUL.
  if (c_type == SQL_C_CHAR || c_type == SQL_C_WCHAR) return DeliverText(value, c_type, target, partial_offset, context);

  switch (c_type) {
    case SQL_C_DATE:
    case SQL_C_TIME:
    case SQL_C_TIMESTAMP:
      // Texts are not parsed as dates in this direction: a VARCHAR holding a well-formed date
      // still fails, though ToDate accepts such a text from a client.
      if (!IsDateTimeSource(value.sql_type)) Fail(DiagCode::CannotConvertDataType);
      DateTimeToFixed(value, c_type, target, context);
      return ToClientStatus::Success;
    case SQL_C_BINARY:
      // The raw bytes of a BINARY column; no other source has a binary form.
      if (value.sql_type != SQL_BINARY) Fail(DiagCode::CannotConvertNonNumericData);
      return DeliverPiece(value.bytes, PieceKind::Binary, false, target, partial_offset);
    default:
      break;
  }
  if (FixedCTypeLength(c_type) == 0) Fail(DiagCode::CannotConvertNonNumericData);  // not a number C type
  // ODBC has no conversion of dates to numbers (07006); texts are not read as numbers (22005).
  if (IsDateTimeSource(value.sql_type)) Fail(DiagCode::CannotConvertDataType);
  if (!IsNumericSource(value.sql_type)) Fail(DiagCode::CannotConvertNonNumericData);
  NumberToFixed(value, ReadNumber(value), c_type, target);
  return ToClientStatus::Success;
}

}  // namespace corvant
