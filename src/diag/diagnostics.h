// The diagnostic table: every code the driver posts, with its SQLSTATE and message.
#pragma once

#include <string_view>

#include "diag/diagnostic_code.h"

namespace corvant {

struct DiagnosticRow {
  DiagCode code;
  std::string_view sqlstate;  // five characters, ODBC 2 form
  std::string_view message;   // the text alone, no vendor prefix
};

// First row whose code matches; a code that is not listed gives the first row ("General error").
const DiagnosticRow& LookupDiagnostic(DiagCode code);
const DiagnosticRow& LookupDiagnostic(std::uint16_t code);

}  // namespace corvant
