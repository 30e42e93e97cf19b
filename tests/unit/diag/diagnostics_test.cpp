#include "diag/diagnostics.h"
#include "diag/odbc3_state.h"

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

TEST(Odbc3State, RenamesTheStatesAsTheDriverManagerDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"S1000", "HY000"}, {"S1092", "HY092"}, {"S1T00", "HYT00"}, {"S1C00", "HYC00"}, {"S1002", "07009"},
      {"S1093", "07009"}, {"S0002", "42S02"}, {"S0022", "42S22"}, {"37000", "42000"}, {"22005", "22018"},
      {"01004", "01004"}, {"24000", "24000"}, {"IM001", "IM001"}, {"HY008", "HY008"}, {"X9999", "X9999"},
  };
  for (const auto& [odbc2, odbc3] : cases) {
    const SqlState state = Odbc3State(odbc2);
    EXPECT_EQ(state.view(), odbc3) << odbc2;
    EXPECT_EQ(state.text[5], '\0') << odbc2;
  }
}

}  // namespace
}  // namespace corvant
