// Diagnostic codes: one 16-bit code per failure or warning the driver reports, named by the
// rows of diagnostic_list.inc (which also give each its SQLSTATE and message text).
#pragma once

#include <cstdint>

namespace corvant {

enum class DiagCode : std::uint16_t {
  None = 0,
#define CORV_DIAGNOSTIC(name, code, sqlstate, message) name = code,
#include "diag/diagnostic_list.inc"
#undef CORV_DIAGNOSTIC
};

}  // namespace corvant
