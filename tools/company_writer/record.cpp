/*
 * Builds one fixed-length record in memory, addressed either by catalog column or by byte offset.
 * SetValue and SetStoredValue look up the column and pass it to Store, which checks the value and
 * chooses the byte layout from the SQL type. The Put methods and the readers work on bare offsets,
 * with CheckField keeping them inside the record. Numbers are laid out low byte first. A refused
 * value raises WriterError before a byte has changed, and the setters return the record so that
 * calls can be chained.
 */
#include "company_writer/record.h"

#include <cmath>
#include <cstring>

#include "company_writer/writer_error.h"

namespace corvant {
namespace {

std::string Where(const CatalogTable& table, const CatalogColumn& column) {
  return std::string(table.name) + "." + std::string(column.name);
}

// An unlisted type is shown by its number, so the message still tells which one it was.
std::string TypeName(std::int16_t sqlType) {
  switch (sqlType) {
    case kSqlTinyInt: return "TINYINT";
    case kSqlBinary: return "BINARY";
    case kSqlLongVarChar: return "LONGVARCHAR";
    case kSqlChar: return "CHAR";
    case kSqlInteger: return "INTEGER";
    case kSqlSmallInt: return "SMALLINT";
    case kSqlDouble: return "DOUBLE";
    case kSqlDate: return "DATE";
    case kSqlTime: return "TIME";
    case kSqlTimestamp: return "TIMESTAMP";
    case kSqlVarChar: return "VARCHAR";
    default: return "type " + std::to_string(sqlType);
  }
}

// Being noreturn lets WholeNumber end without a return value, and lets Store leave its variable
// unset on the branch that calls this.
[[noreturn]] void WrongKind(const std::string& where, std::int16_t sqlType, const char* wanted,
                            const FieldValue& value) {
  throw WriterError(where + " is " + TypeName(sqlType) + " and takes " + wanted + ", not " +
                    DescribeValueKind(value));
}

// There is no conversion: a real number is refused even when it has no fraction, such as 3.0.
std::int64_t WholeNumber(const std::string& where, std::int16_t sqlType, const FieldValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  WrongKind(where, sqlType, "a whole number", value);
}

// Both bounds are allowed values.
void CheckRange(const std::string& where, std::int64_t v, std::int64_t low, std::int64_t high) {
  if (v < low || v > high) {
    throw WriterError(where + ": " + std::to_string(v) + " lies outside " + std::to_string(low) +
                      " ... " + std::to_string(high));
  }
}

// Seconds of "HH:MM:SS"; -1 when the text is not such a time.
std::int64_t ParseTime(std::string_view text) {
  // The exact length and the colons are checked first, so the digit pairs are known to start at 0,
  // 3 and 6.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
  int parts[3];
  for (int p = 0; p < 3; ++p) {
    char a = text[p * 3], b = text[p * 3 + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    parts[p] = (a - '0') * 10 + (b - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
  // "13:05:09" gives 46800 + 300 + 9 = 47109; the highest result is 86399.
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace

// The record keeps a pointer to the table, not a copy, so the table must outlive it. The bytes
// start as zero, so fields that are never set read as zero.
Record::Record(const CatalogTable& table)
    : table_(&table), name_(table.name), bytes_(table.recordLength, std::byte{0}) {}

// The given length replaces the catalog's. Columns beginning past a shorter end are refused when
// they are set.
Record::Record(const CatalogTable& table, std::uint32_t length)
    : table_(&table), name_(table.name), bytes_(length, std::byte{0}) {}

// Without a table, fields are reached by offset or through the SetValue overload that is given a
// table. The name serves the error messages.
Record::Record(std::uint32_t length, std::string name)
    : name_(std::move(name)), bytes_(length, std::byte{0}) {}

Record& Record::SetValue(std::string_view column, const FieldValue& value) {
  if (table_ == nullptr) throw WriterError(name_ + " has no table; its fields have no column names");
  return SetValue(*table_, column, value);
}

// The table need not be the record's own, so the same bytes can be filled through another table's
// columns.
Record& Record::SetValue(const CatalogTable& table, std::string_view column, const FieldValue& value) {
  const CatalogColumn* def = FindColumn(table, column);
  if (def == nullptr) {
    throw WriterError("table " + std::string(table.name) + " has no column " + std::string(column));
  }
  if (def->IsComputed()) {
    throw WriterError(Where(table, *def) + " is computed by the driver and has no stored value of its own");
  }
  Store(table, *def, value);
  return *this;
}

namespace {

// Unlike SetValue, this lets computed columns through, which SetStoredValue and SetNullValue rely
// on.
const CatalogColumn& ColumnOf(const CatalogTable* table, const std::string& record, std::string_view column) {
  if (table == nullptr) throw WriterError(record + " has no table; its fields have no column names");
  const CatalogColumn* def = FindColumn(*table, column);
  if (def == nullptr) throw WriterError("table " + std::string(table->name) + " has no column " + std::string(column));
  return *def;
}

}  // namespace

// Reaches the stored byte behind a computed text column: a whole number given for one is written
// as a single code byte at the column's offset. Everything else goes to Store under its usual
// checks, without SetValue's refusal of computed columns.
Record& Record::SetStoredValue(std::string_view column, const FieldValue& value) {
  const CatalogColumn& def = ColumnOf(table_, name_, column);
  const auto* code = std::get_if<std::int64_t>(&value);
  if (code != nullptr && def.IsComputed() && (def.sqlType == kSqlVarChar || def.sqlType == kSqlChar)) {
    const std::string where = Where(*table_, def);
    // The range covers a signed and an unsigned reading of the byte; -1 and 255 both store 0xFF.
    CheckRange(where, *code, -128, 255);
    CheckField(def.offset, 1);
    return PutU8(def.offset, static_cast<std::uint8_t>(*code));
  }
  Store(*table_, def, value);
  return *this;
}

// Null is written as 0xFF over the column's full width, whatever its type, so the whole field must
// lie inside the record.
Record& Record::SetNullValue(std::string_view column) {
  const CatalogColumn& def = ColumnOf(table_, name_, column);
  return Fill(def.offset, def.length, 0xFF);
}

void Record::Store(const CatalogTable& table, const CatalogColumn& column, const FieldValue& value) {
  const std::string where = Where(table, column);
  const std::size_t offset = column.offset;
  const std::size_t width = column.length;
  // Only the first byte has to lie inside here, because integers may be clipped at the record's
  // end. Branches that need the full width check it themselves.
  if (offset + std::min<std::size_t>(width, 1) > bytes_.size()) {
    throw WriterError(where + " lies past the end of the " + std::to_string(bytes_.size()) + "-byte record");
  }
  // Integer fields are written at their own width but never past the record (RECORD_DELETED
  // is a one-byte SMALLINT in the last byte).
  auto putInt = [&](std::int64_t v, std::size_t bytes) {
    // The check above keeps offset within the record, so the subtraction cannot wrap. A two-byte
    // value at offset 99 of a 100-byte record is written as one byte.
    const std::size_t n = std::min(bytes, bytes_.size() - offset);
    for (std::size_t i = 0; i < n; ++i) {
      // The unsigned cast yields two's complement bytes: -2 in two bytes is FE FF.
      bytes_[offset + i] = static_cast<std::byte>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    }
  };
  switch (column.sqlType) {
    case kSqlTinyInt: {
      std::int64_t v = WholeNumber(where, column.sqlType, value);
      CheckRange(where, v, -128, 255);
      putInt(v, 1);
      return;
    }
    case kSqlSmallInt: {
      std::int64_t v = WholeNumber(where, column.sqlType, value);
      CheckRange(where, v, -32768, 65535);
      putInt(v, offset + 2 > bytes_.size() ? 1 : 2);
      return;
    }
    case kSqlInteger: {
      std::int64_t v = WholeNumber(where, column.sqlType, value);
      // The range follows the stored width, so a two-byte INTEGER refuses 70000 instead of losing
      // its upper bits. The union of signed and unsigned limits lets callers use either reading.
      if (width == 2) CheckRange(where, v, -32768, 65535);
      else CheckRange(where, v, INT32_MIN, UINT32_MAX);
      putInt(v, std::min<std::size_t>(width, 4));
      return;
    }
    case kSqlLongVarChar: {
      // The stored value is the memo offset; texts go through the builder's memo helpers.
      std::int64_t v = WholeNumber(where, column.sqlType, value);
      // -1 is let through and stored as four 0xFF bytes.
      CheckRange(where, v, -1, UINT32_MAX);
      putInt(v, 4);
      return;
    }
    case kSqlTime: {
      std::int64_t v;
      // A text becomes seconds since midnight. A whole number is stored as given and is not held
      // to the length of a day.
      if (const auto* text = std::get_if<std::string>(&value)) {
        v = ParseTime(*text);
        if (v < 0) throw WriterError(where + ": \"" + *text + "\" is not a time HH:MM:SS");
      } else {
        v = WholeNumber(where, column.sqlType, value);
        CheckRange(where, v, 0, UINT32_MAX);
      }
      putInt(v, 4);
      return;
    }
    case kSqlDouble:
    case kSqlTimestamp: {
      double v;
      // Whole numbers are welcome in both types, but dates and texts only in a TIMESTAMP; for a
      // DOUBLE they fall through to the error.
      if (const auto* d = std::get_if<double>(&value)) {
        v = *d;
      } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        v = static_cast<double>(*i);
      } else if (const auto* date = std::get_if<CalendarDate>(&value); date && column.sqlType == kSqlTimestamp) {
        v = OleDate(*date);
      } else if (const auto* text = std::get_if<std::string>(&value); text && column.sqlType == kSqlTimestamp) {
        // The length decides the form: 10 characters are a date alone, at midnight; 19 with a
        // blank at position 10 are date and time. "2024-03-01 06:00:00" gives the date and 21600
        // seconds. Other shapes set the seconds to -1 and are refused.
        auto parsed = ParseCalendarDate(text->substr(0, 10));
        std::int64_t seconds = text->size() == 10 ? 0 : text->size() == 19 && (*text)[10] == ' ' ? ParseTime(text->substr(11)) : -1;
        if (!parsed || seconds < 0) {
          throw WriterError(where + ": \"" + *text + "\" is not a timestamp YYYY-MM-DD[ HH:MM:SS]");
        }
        v = OleDate(*parsed, static_cast<std::uint32_t>(seconds));
      } else {
        WrongKind(where, column.sqlType, column.sqlType == kSqlDouble ? "a number" : "a number or a date", value);
      }
      // A caller's double may be infinite or NaN, so this is tested after the branches have
      // joined.
      if (!std::isfinite(v)) throw WriterError(where + ": the value is not a finite number");
      // Unlike the integers, a double is never clipped: PutDouble refuses it unless all eight
      // bytes fit.
      PutDouble(offset, v);
      return;
    }
    case kSqlDate: {
      std::int64_t day;
      if (const auto* date = std::get_if<CalendarDate>(&value)) {
        day = DayNumber(*date);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        auto parsed = ParseCalendarDate(*text);
        if (!parsed) throw WriterError(where + ": \"" + *text + "\" is not a date YYYY-MM-DD");
        day = DayNumber(*parsed);
      } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        day = *i;  // a day number as stored; 0 is no date
        // A date takes two bytes, which sets the upper limit of a day number given directly.
        CheckRange(where, day, 0, 0xFFFF);
      } else {
        WrongKind(where, column.sqlType, "a date", value);
      }
      putInt(day, 2);
      return;
    }
    case kSqlVarChar:
    case kSqlChar:
    case kSqlBinary: {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr) WrongKind(where, column.sqlType, "a text", value);
      // VARCHAR keeps its terminator inside the field; CHAR and BINARY fill it.
      const std::size_t room = column.sqlType == kSqlVarChar ? width - 1 : width;
      // Text that is too long is refused, not cut. A 9-byte VARCHAR takes 8 characters, a 9-byte
      // CHAR takes 9.
      if (text->size() > room) {
        throw WriterError(where + ": the text \"" + *text + "\" has " + std::to_string(text->size()) +
                          " characters; the field holds " + std::to_string(room));
      }
      // Text reads up to the first NUL, so an embedded one would hide the rest of the value.
      // BINARY may hold any byte.
      if (column.sqlType != kSqlBinary && text->find('\0') != std::string::npos) {
        throw WriterError(where + ": a text may not contain a NUL character");
      }
      CheckField(offset, width);
      // Clearing the field first removes what an earlier, longer value left: "LEE" over "SMITH"
      // would otherwise read "LEETH".
      std::memset(bytes_.data() + offset, 0, width);
      std::memcpy(bytes_.data() + offset, text->data(), text->size());
      return;
    }
    default:
      throw WriterError(where + " has an SQL type the writer does not know");
  }
}

// Written as a subtraction because offset + width could overflow; the first test keeps the
// subtraction from wrapping. In a 100-byte record, 4 bytes at offset 98 fail since only 2 remain.
void Record::CheckField(std::size_t offset, std::size_t width) const {
  if (offset > bytes_.size() || width > bytes_.size() - offset) {
    throw WriterError(name_ + ": a field at offset " + std::to_string(offset) + " of " + std::to_string(width) +
                      " bytes reaches past the " + std::to_string(bytes_.size()) + "-byte record");
  }
}

Record& Record::PutU8(std::size_t offset, std::uint8_t value) {
  CheckField(offset, 1);
  bytes_[offset] = static_cast<std::byte>(value);
  return *this;
}

// Shifting fixes the byte order on any host: 0x1234 is stored as 34 12.
Record& Record::PutU16(std::size_t offset, std::uint16_t value) {
  CheckField(offset, 2);
  for (int i = 0; i < 2; ++i) bytes_[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  return *this;
}

Record& Record::PutU32(std::size_t offset, std::uint32_t value) {
  CheckField(offset, 4);
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  return *this;
}

// The double's bits are copied into an integer so that they can be shifted out low byte first,
// like the whole numbers.
Record& Record::PutDouble(std::size_t offset, double value) {
  CheckField(offset, 8);
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) bytes_[offset + i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
  return *this;
}

Record& Record::PutText(std::size_t offset, std::size_t width, std::string_view text) {
  CheckField(offset, width);
  // Zero width is tested first, as width - 1 would wrap to a huge number. One byte is kept for the
  // terminator.
  if (width == 0 || text.size() > width - 1) {
    throw WriterError(name_ + ": the text \"" + std::string(text) + "\" does not fit its " +
                      std::to_string(width) + "-byte field at offset " + std::to_string(offset));
  }
  std::memset(bytes_.data() + offset, 0, width);
  if (!text.empty()) std::memcpy(bytes_.data() + offset, text.data(), text.size());
  return *this;
}

Record& Record::Fill(std::size_t offset, std::size_t width, std::uint8_t byte) {
  CheckField(offset, width);
  std::memset(bytes_.data() + offset, byte, width);
  return *this;
}

// The deletion flag is the record's last byte, whatever the table. A record of no bytes is left
// alone.
Record& Record::MarkDeleted(bool deleted) {
  if (!bytes_.empty()) bytes_.back() = static_cast<std::byte>(deleted ? 1 : 0);
  return *this;
}

std::uint8_t Record::U8(std::size_t offset) const {
  CheckField(offset, 1);
  return static_cast<std::uint8_t>(bytes_[offset]);
}

std::uint16_t Record::U16(std::size_t offset) const {
  CheckField(offset, 2);
  return static_cast<std::uint16_t>(static_cast<unsigned>(bytes_[offset]) | static_cast<unsigned>(bytes_[offset + 1]) << 8);
}

// Starts at the highest byte and shifts it up, undoing PutU32.
std::uint32_t Record::U32(std::size_t offset) const {
  CheckField(offset, 4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint32_t>(bytes_[offset + i]);
  return v;
}

double Record::Double(std::size_t offset) const {
  CheckField(offset, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<std::uint64_t>(bytes_[offset + i]);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// Stops at the first NUL or at the field's width, so a CHAR field filled to its last byte comes
// back whole. Padding blanks are kept.
std::string Record::Text(std::size_t offset, std::size_t width) const {
  CheckField(offset, width);
  const char* start = reinterpret_cast<const char*>(bytes_.data() + offset);
  const void* nul = std::memchr(start, 0, width);
  return std::string(start, nul ? static_cast<const char*>(nul) - start : width);
}

}  // namespace corvant
