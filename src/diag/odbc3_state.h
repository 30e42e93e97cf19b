// SQLSTATEs as ODBC 3 applications know them. The diagnostic table keeps each condition's
// ODBC 2 state; an ODBC 3 application is given the ODBC 3 state of the same condition, renamed
// the way the Driver Manager renames the states of an ODBC 2 driver, so that an application
// sees the same states whichever way the driver is reached.
#pragma once

#include <array>
#include <string_view>

namespace corvant {

// Five characters and a NUL.
struct SqlState {
  std::array<char, 6> text{};
  std::string_view view() const { return {text.data(), 5}; }
};

// The ODBC 3 form of an ODBC 2 state: S1xxx becomes HYxxx, the renamed states of the table
// take their new names, every other state stands.
SqlState Odbc3State(std::string_view odbc2);

}  // namespace corvant
