// What a prepared statement says of its parameter markers (SQLDescribeParam): each marker
// has the type of the column it is compared with, with that column's length and decimal
// places; a marker compared with no column is a VARCHAR.
#pragma once

#include <cstdint>
#include <vector>

#include "sql/prepared_statement.h"

namespace corvant {

struct ParameterType {
  std::int16_t sqlType = kSqlVarChar;
  std::uint32_t length = 0;  // the column's length; 0 for a marker compared with no column
  std::uint16_t scale = 0;
};

// One entry per marker, in marker order.
std::vector<ParameterType> ParameterTypes(const PreparedStatement& statement);

}  // namespace corvant
