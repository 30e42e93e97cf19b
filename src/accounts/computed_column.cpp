/*
 * Produces the value of a computed column for the current row and stores it in the field's own
 * buffer. ComputeField first handles the codes that depend on record or sub-row numbers, then
 * passes the column's bytes to CodedColumnValue and writes the text or number that comes back.
 * IsCodeComputed answers for the same two groups, so a code added to the first switch must be
 * added there too.
 */
#include "accounts/computed_column.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "accounts/computed_column_texts.h"
#include "accounts/company_data.h"

namespace corvant {
namespace {

constexpr std::uint32_t kNull = 0xFFFFFFFF;

void WriteText(FieldContext& field, std::string_view text) {
  const std::size_t room = std::min<std::size_t>(field.column->length, field.own.size());
  if (room == 0) return;
  // One byte is kept for the terminator: a length of 4 holds at most 3 characters, and the rest is
  // zero-filled so no text of an earlier row remains.
  const std::size_t n = std::min(text.size(), room - 1);
  std::memcpy(field.own.data(), text.data(), n);
  std::memset(field.own.data() + n, 0, room - n);
}

// A number in the storage form of the column's type.
void WriteNumber(FieldContext& field, std::int64_t n) {
  // The buffer size is not checked here, so the field must own as many bytes as its type takes: 1,
  // 2, 8, or 4 for any type not listed.
  std::byte* out = field.own.data();
  switch (field.column->sqlType) {
    case kSqlTinyInt: out[0] = static_cast<std::byte>(n & 0xFF); break;
    case kSqlSmallInt: {
      const auto v = static_cast<std::uint16_t>(n);
      std::memcpy(out, &v, 2);
      break;
    }
    case kSqlDouble: {
      const auto v = static_cast<double>(n);
      std::memcpy(out, &v, 8);
      break;
    }
    default: {
      const auto v = static_cast<std::uint32_t>(n);
      std::memcpy(out, &v, 4);
      break;
    }
  }
}

std::string PeriodText(const Connection& connection, std::uint32_t period) {
  if (period == 0) return "Brought forward";
  if (period > 12) return "Complete (all transactions)";
  const CalendarMonth m = PeriodMonth(connection, static_cast<int>(period));
  // The name is copied into a string because %s needs a terminator, which a string_view does not
  // promise.
  const std::string name(MonthNameText(m.month));
  char text[64];
  std::snprintf(text, sizeof text, "Month %u, %s %d", period, name.c_str(), m.year);
  return text;
}

}  // namespace

bool IsCodeComputed(std::uint16_t code) {
  switch (code) {
    case 2: case 3: case 4: case 23: case 101: case 102: case 161: case 162: return true;
    default: break;
  }
  const std::byte none[2]{};
  // Zero bytes serve as a probe: only the kind matters, and a Null or Text result still means the
  // code is known.
  return CodedColumnValue(code, none, {}, 0).kind != CodedValue::Kind::NotCoded;
}

void ComputeField(const TableContext& table, FieldContext& field, const Connection& connection,
                  const CompanyData& company) {
  const std::uint16_t code = field.column->code;
  const std::uint32_t n = table.recordNumber;
  switch (code) {
    case 2: WriteNumber(field, n); return;
    // Keeps the low 16 bits, so record 65537 gives 1.
    case 3: WriteNumber(field, static_cast<std::uint16_t>(n)); return;
    case 4: WriteNumber(field, static_cast<std::uint16_t>(n - 1)); return;
    case 23: WriteNumber(field, table.subRow + 1); return;
    case 102:
    case 161: WriteNumber(field, table.subRow); return;
    case 101: WriteText(field, "T" + std::to_string(table.subRow)); return;
    case 162: WriteText(field, PeriodText(connection, table.subRow)); return;
    default: break;
  }
  const std::span<const std::byte> record = table.Record();
  const std::size_t offset = field.column->offset;
  const std::span<const std::byte> source =
      offset < record.size() ? record.subspan(offset, std::min<std::size_t>(field.column->length, record.size() - offset))
                             : std::span<const std::byte>{};
  const CodedValue value = CodedColumnValue(code, source, record, company.vatMode);
  switch (value.kind) {
    case CodedValue::Kind::Text: WriteText(field, value.text); return;
    case CodedValue::Kind::Number: WriteNumber(field, value.number); return;
    case CodedValue::Kind::Null:
    case CodedValue::Kind::NotCoded: field.length = kNull; return;
  }
}

}  // namespace corvant
