// The computed columns that present a coded byte or number of the record as one of the fixed
// texts (transaction types, document labels, order states, VAT boxes and headings ...), and
// the numeric order state codes derived from the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvant {

struct CodedValue {
  enum class Kind { NotCoded, Null, Text, Number };
  Kind kind = Kind::NotCoded;
  std::string_view text;
  std::int64_t number = 0;
};

// The value of computation code `code` for the column's source bytes (`source`, cut to the
// record) in `record`, under the VAT accounting mode. NotCoded for a code that is not one of
// these.
CodedValue CodedColumnValue(std::uint16_t code, std::span<const std::byte> source, std::span<const std::byte> record,
                            std::uint16_t vatMode);

// The name of month 1-12; empty otherwise.
std::string_view MonthNameText(int month);

}  // namespace corvant
