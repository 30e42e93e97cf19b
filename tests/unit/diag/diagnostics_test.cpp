#include "diag/diagnostics.h"

#include <gtest/gtest.h>

namespace corvant {
namespace {

TEST(DiagnosticTable, MapsCodesToStateAndText) {
  struct Case { std::uint16_t code; const char* state; const char* message; };
  const Case cases[] = {
      {113, "S1092", "Option out of range"},
      {105, "S1000", "General error"},
      {190, "S1001", "Internal Exception"},
      {184, "HY008", "SQLCancel was called for this statement"},
      {109, "01004", "Data truncated"},
      {129, "X9999", "Cannot Sum or Average a Date/Time field"},
      {9999, "S1000", "General error"},  // not in the table: the first row
      {0, "S1000", "General error"},
  };
  for (const Case& c : cases) {
    const DiagnosticRow& row = LookupDiagnostic(c.code);
    EXPECT_EQ(row.sqlstate, c.state) << c.code;
    EXPECT_EQ(row.message, c.message) << c.code;
  }
}

}  // namespace
}  // namespace corvant
