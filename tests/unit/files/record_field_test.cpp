/*
 * Checks that field reads from a raw record stay inside it: text is cut at the record's end or
 * comes back empty, and a number that does not fit whole reads as zero.
 */
#include "files/record_field.h"

#include <gtest/gtest.h>

#include <string>

namespace corvant {
namespace {

std::span<const std::byte> Bytes(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

TEST(RecordField, TextEndsAtItsTerminatorOrItsLengthAndNeverPastTheRecord) {
  // The explicit length 17 keeps the embedded NUL and what follows; built from the literal alone,
  // the string would stop after ACME.
  const std::string record("ACME\0xxxLONGNAMEZ", 17);
  EXPECT_EQ(FieldText(Bytes(record), 0, 8), "ACME");
  EXPECT_EQ(FieldText(Bytes(record), 8, 8), "LONGNAME");  // no terminator: the field length
  EXPECT_EQ(FieldText(Bytes(record), 12, 20), "NAMEZ");    // cut at the record's end
  EXPECT_EQ(FieldText(Bytes(record), 17, 4), "");
  EXPECT_EQ(FieldText(Bytes(record), 400, 4), "");
  EXPECT_EQ(FieldText({}, 0, 4), "");
}

TEST(RecordField, NumbersAreLittleEndianAndZeroOutsideTheRecord) {
  const std::string record("\x01\x02\x03\x04\xFF", 5);
  EXPECT_EQ(FieldU32(Bytes(record), 0), 0x04030201u);
  EXPECT_EQ(FieldU16(Bytes(record), 3), 0xFF04u);
  EXPECT_EQ(FieldU32(Bytes(record), 2), 0u);  // would reach past the end
  EXPECT_EQ(FieldU16(Bytes(record), 4), 0u);
}

}  // namespace
}  // namespace corvant
