#include <cstdio>
#include <string>

#include "accounts/computations.h"
#include "accounts/computed_column_texts.h"

namespace corvant {

void PeriodDescription(FieldComputation& c) {
  const std::uint32_t period = c.table.subRow;
  if (period == 0) return c.SetText("Brought forward");
  if (period > 12) return c.SetText("Complete (all transactions)");
  const CalendarMonth m = PeriodMonth(*c.cx.connection, static_cast<int>(period));
  const std::string name(MonthNameText(m.month));
  char text[64];
  std::snprintf(text, sizeof text, "Month %u, %s %d", period, name.c_str(), m.year);
  c.SetText(text);
}
void CompactAddress(FieldComputation& c) { c.SetNull(); }
void LayoutName(FieldComputation& c) { c.SetNull(); }
void LayoutAddress(FieldComputation& c) { c.SetNull(); }
void EndOfReport(FieldComputation& c) { c.SetNull(); }
void StartMonth(FieldComputation& c) { c.SetNull(); }
void FinancialYear(FieldComputation& c) { c.SetNull(); }
void ControlAccountColumn(FieldComputation& c) { c.SetNull(); }
void WithoutBraces(FieldComputation& c) { c.SetNull(); }
void CurrencyNumber(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
