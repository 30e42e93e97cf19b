#include "conversion/to_client_routine.h"

#include <cstring>
#include <optional>

#include "conversion/conversion_piece.h"
#include "conversion/datetime_calendar.h"

namespace corvant {
namespace {

template <typename T>
ToClientStatus StoreFixed(const ClientBuffer& target, const T& value) {
  if (target.length) *target.length = sizeof value;
  if (target.data) std::memcpy(target.data, &value, sizeof value);
  return ToClientStatus::Success;
}

// TINYINT, SMALLINT and INTEGER always fit a 32-bit integer.
template <SQLSMALLINT kSqlType>
ToClientStatus IntegerToLong(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                             const ConversionContext& context) {
  if (v.sql_type != kSqlType || v.is_null) return ConvertToClient(v, target, offset, context);
  return StoreFixed(target, static_cast<std::int32_t>(ReadStoredInteger(kSqlType, v.bytes)));
}

template <SQLSMALLINT kSqlType>
ToClientStatus RealToDouble(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                            const ConversionContext& context) {
  if (v.sql_type != kSqlType || v.is_null) return ConvertToClient(v, target, offset, context);
  return StoreFixed(target, ReadStoredDouble(kSqlType, v.bytes));
}

// The day of a stored date; nothing for a NULL, for day 0 (no date: a NULL too) and for a
// value of another type, which take the general path.
std::optional<CivilDate> PlainDate(const StoredValue& v) {
  if (v.sql_type != SQL_DATE || v.is_null) return std::nullopt;
  const auto day = static_cast<std::uint16_t>(ReadStoredInteger(SQL_DATE, v.bytes));
  if (day == 0) return std::nullopt;
  return SplitDayNumber(day);
}

ToClientStatus DateToDate(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                          const ConversionContext& context) {
  const std::optional<CivilDate> plain = PlainDate(v);
  if (!plain) return ConvertToClient(v, target, offset, context);
  const CivilDate& date = *plain;
  return StoreFixed(target, SQL_DATE_STRUCT{static_cast<SQLSMALLINT>(date.year), static_cast<SQLUSMALLINT>(date.month),
                                            static_cast<SQLUSMALLINT>(date.day)});
}

// A date as SQL_C_TIMESTAMP (pyodbc's C type for dates): the day at midnight.
ToClientStatus DateToTimestamp(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                               const ConversionContext& context) {
  const std::optional<CivilDate> date = PlainDate(v);
  if (!date) return ConvertToClient(v, target, offset, context);
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(date->year);
  ts.month = static_cast<SQLUSMALLINT>(date->month);
  ts.day = static_cast<SQLUSMALLINT>(date->day);
  return StoreFixed(target, ts);
}

// The visible length of a stored text (up to the first NUL, trailing blanks removed, as
// VisibleText has it) and whether any of its bytes is above ASCII, found in one pass.
struct TextScan {
  std::size_t visible = 0;
  bool ascii = true;
};

TextScan ScanText(std::string_view bytes) {
  TextScan scan;
  unsigned char high = 0;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    high |= static_cast<unsigned char>(bytes[i]);
    if (bytes[i] != ' ') scan.visible = i + 1;
  }
  scan.ascii = (high & 0x80) == 0;
  return scan;
}

bool IsTextType(SQLSMALLINT sql_type) {
  return sql_type == SQL_CHAR || sql_type == SQL_VARCHAR || sql_type == SQL_LONGVARCHAR;
}

// A stored text of ASCII alone as SQL_C_WCHAR, when the whole value and its terminator fit
// the buffer at the first reading: one UTF-16 unit a byte. Pieces, cut values and other
// characters take the general path.
ToClientStatus TextToWChar(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                           const ConversionContext& context) {
  if (v.is_null || !IsTextType(v.sql_type) || offset != 0 || target.data == nullptr) {
    return ConvertToClient(v, target, offset, context);
  }
  const TextScan scan = ScanText(v.bytes);
  if (!scan.ascii || target.size < 0 || static_cast<std::size_t>(target.size) < 2 * scan.visible + 2) {
    return ConvertToClient(v, target, offset, context);
  }
  auto* out = static_cast<unsigned char*>(target.data);
  for (std::size_t i = 0; i < scan.visible; ++i) {
    out[2 * i] = static_cast<unsigned char>(v.bytes[i]);
    out[2 * i + 1] = 0;
  }
  out[2 * scan.visible] = 0;
  out[2 * scan.visible + 1] = 0;
  if (target.length) *target.length = static_cast<SQLLEN>(2 * scan.visible);
  return ToClientStatus::Success;
}

// A stored text that needs no conversion for the client (ASCII, or a client that takes the
// code page): its visible bytes as they are, found in one pass.
ToClientStatus TextToChar(const StoredValue& v, const ClientBuffer& target, SQLLEN& offset,
                          const ConversionContext& context) {
  if (v.is_null || !IsTextType(v.sql_type)) return ConvertToClient(v, target, offset, context);
  const char* text = v.bytes.data();
  const TextScan scan = ScanText(v.bytes);
  const std::size_t visible = scan.visible;
  if (!scan.ascii && context.client_charset != ClientCharset::CodePage) {
    return ConvertToClient(v, target, offset, context);
  }
  // The usual case, a whole value that fits, without the bookkeeping of pieces.
  if (offset == 0 && target.data != nullptr && target.size > 0 && visible < static_cast<std::size_t>(target.size)) {
    if (visible > 0) std::memcpy(target.data, text, visible);  // an empty value may hold no pointer
    static_cast<char*>(target.data)[visible] = '\0';
    if (target.length) *target.length = static_cast<SQLLEN>(visible);
    return ToClientStatus::Success;
  }
  return DeliverPiece({text, visible}, PieceKind::Narrow, false, target, offset);
}

}  // namespace

ToClientRoutine ChooseToClientRoutine(SQLSMALLINT c_type, SQLSMALLINT sql_type) noexcept {
  switch (CanonicalCType(c_type, sql_type)) {
    case SQL_C_LONG:
    case SQL_C_SLONG:
      if (sql_type == SQL_INTEGER) return IntegerToLong<SQL_INTEGER>;
      if (sql_type == SQL_SMALLINT) return IntegerToLong<SQL_SMALLINT>;
      if (sql_type == SQL_TINYINT) return IntegerToLong<SQL_TINYINT>;
      break;
    case SQL_C_DOUBLE:
      if (sql_type == SQL_DOUBLE) return RealToDouble<SQL_DOUBLE>;
      if (sql_type == SQL_FLOAT) return RealToDouble<SQL_FLOAT>;
      break;
    case SQL_C_DATE:
      if (sql_type == SQL_DATE) return DateToDate;
      break;
    case SQL_C_TIMESTAMP:
      if (sql_type == SQL_DATE) return DateToTimestamp;
      break;
    case SQL_C_CHAR:
      if (IsTextType(sql_type)) return TextToChar;
      break;
    case SQL_C_WCHAR:
      if (IsTextType(sql_type)) return TextToWChar;
      break;
    default:
      break;
  }
  return ConvertToClient;
}

}  // namespace corvant
