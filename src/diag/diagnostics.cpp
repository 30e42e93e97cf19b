/*
 * Expands the diagnostic list into a constant table and finds a code's row by a search from the
 * top. The checks on the table run at compile time, so a repeated code or a different first row
 * stops the build.
 */
#include "diag/diagnostics.h"

#include <cstddef>
#include <iterator>

namespace corvant {
namespace {

constexpr DiagnosticRow kDiagnosticTable[] = {
#define CORV_DIAGNOSTIC(name, code, sqlstate, message) {DiagCode::name, sqlstate, message},
#include "diag/diagnostic_list.inc"
#undef CORV_DIAGNOSTIC
};

// A code listed twice would hide its second row.
constexpr bool CodesAreUnique() {
  for (std::size_t i = 0; i < std::size(kDiagnosticTable); ++i) {
    for (std::size_t j = i + 1; j < std::size(kDiagnosticTable); ++j) {
      if (kDiagnosticTable[i].code == kDiagnosticTable[j].code) return false;
    }
  }
  return true;
}
static_assert(CodesAreUnique());
static_assert(kDiagnosticTable[0].code == DiagCode::GeneralError, "unlisted codes answer with the first row");

}  // namespace

// Takes a plain number, so a value that is no DiagCode can be looked up too. The reference is into
// a constant table and stays valid for the whole run.
const DiagnosticRow& LookupDiagnostic(std::uint16_t code) {
  for (const DiagnosticRow& row : kDiagnosticTable) {
    if (static_cast<std::uint16_t>(row.code) == code) return row;
  }
  return kDiagnosticTable[0];
}

const DiagnosticRow& LookupDiagnostic(DiagCode code) { return LookupDiagnostic(static_cast<std::uint16_t>(code)); }

}  // namespace corvant
