// Literal values fixed at prepare.
#include "sql/literal_values.h"

#include <cstring>

#include "conversion/conversion.h"

namespace corvant {

void ConvertLiteralValue(ValueRecord& literal, const ConversionContext& context) {
  switch (literal.sqlType) {
    case kSqlDouble:
    case kSqlDate:
    case kSqlTime:
    case kSqlTimestamp:
      break;
    // Other types return with their text and length unchanged.
    default:
      return;
  }
  const SqlValue value = ConvertLiteral(literal.text, literal.sqlType, 0, context);
  const std::string_view bytes = value.bytes();
  // The copy is limited to the inline buffer, and length records the bytes copied, not the full
  // converted size, so readers stay within the buffer.
  const std::size_t n = bytes.size() < literal.inlineData.size() ? bytes.size() : literal.inlineData.size();
  std::memcpy(literal.inlineData.data(), bytes.data(), n);
  literal.length = static_cast<std::uint32_t>(n);
}

}  // namespace corvant
