/*
 * Gives the ODBC 3 form of an ODBC 2 state, trying the exact renames before the general change of
 * prefix.
 */
#include "diag/odbc3_state.h"

#include <algorithm>
#include <cstring>

namespace corvant {
namespace {

struct Renamed {
  std::string_view odbc2;
  std::string_view odbc3;
};

// ODBC 2 state, ODBC 3 state.
constexpr Renamed kRenamed[] = {
    {"S1002", "07009"},  // bad column number: invalid descriptor index
    {"S1093", "07009"},  // bad parameter number: invalid descriptor index
    {"S0001", "42S01"},
    {"S0002", "42S02"},
    {"S0011", "42S11"},
    {"S0012", "42S12"},
    {"S0021", "42S21"},
    {"S0022", "42S22"},
    {"37000", "42000"},
    {"22005", "22018"},
    {"70100", "HY018"},
};

// The sixth byte stays NUL from the array's initialisation; a text shorter than five leaves NULs
// after it.
SqlState Make(std::string_view five) {
  SqlState state;
  std::memcpy(state.text.data(), five.data(), std::min<std::size_t>(five.size(), 5));
  return state;
}

}  // namespace

SqlState Odbc3State(std::string_view odbc2) {
  for (const Renamed& r : kRenamed) {
    if (r.odbc2 == odbc2) return Make(r.odbc3);
  }
  SqlState state = Make(odbc2);
  // S1004 becomes HY004, but S1002 never gets here: the table has already made it 07009.
  if (odbc2.size() == 5 && odbc2.substr(0, 2) == "S1") {
    state.text[0] = 'H';
    state.text[1] = 'Y';
  }
  return state;
}

}  // namespace corvant
