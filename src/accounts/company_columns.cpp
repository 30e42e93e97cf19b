// The company's settings as the COMPANY and PERIOD tables show them, and the compact address
// lines of every table with an address.
#include <cstdio>
#include <string>

#include "accounts/audit_trail.h"
#include "accounts/computations.h"
#include "accounts/computed_column_texts.h"

namespace corvant {
namespace {

constexpr std::size_t kAddressLineLength = 61;
constexpr std::size_t kEndOfReportOffset = 1052;
constexpr std::size_t kLayoutFlagOffset = 5241;

// The n-th (1-5) non-empty line of the five address lines from `first`, without trailing
// blanks; empty when fewer lines are not empty.
std::string_view CompactLine(std::span<const std::byte> record, std::size_t first, int n) {
  int found = 0;
  for (int line = 0; line < 5; ++line) {
    const std::string_view text =
        TrimTrailingBlanks(FieldText(record, first + kAddressLineLength * line, kAddressLineLength));
    if (!text.empty() && ++found == n) return text;
  }
  return {};
}

// The first address line of a column that shows line n at its offset.
std::size_t FirstLineOffset(const CatalogColumn& column, int n) {
  const std::size_t back = kAddressLineLength * static_cast<std::size_t>(n - 1);
  return column.offset >= back ? column.offset - back : 0;
}

bool LayoutShowsCompany(const FieldComputation& c) {
  const auto record = c.Record();
  return kLayoutFlagOffset < record.size() && std::to_integer<std::uint8_t>(record[kLayoutFlagOffset]) != 0;
}

}  // namespace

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

void CompactAddress(FieldComputation& c) {
  const int n = c.Code() - 120;
  c.SetText(CompactLine(c.Record(), FirstLineOffset(c.Column(), n), n));
}

void LayoutName(FieldComputation& c) { c.SetText(LayoutShowsCompany(c) ? c.SourceText() : std::string_view{}); }

void LayoutAddress(FieldComputation& c) {
  if (!LayoutShowsCompany(c)) return c.SetText({});
  const int n = c.Code() - 251;
  c.SetText(CompactLine(c.Record(), FirstLineOffset(c.Column(), n), n));
}

void EndOfReport(FieldComputation& c) {
  c.SetText(FieldU16(c.Record(), kEndOfReportOffset) != 0 ? "End of Report" : "");
}

void StartMonth(FieldComputation& c) {
  const std::uint8_t month = c.SourceByte();
  c.SetNumber(month <= 11 ? month + 1 : 0);
}

void FinancialYear(FieldComputation& c) {
  const std::uint16_t year = c.SourceU16();
  c.SetNumber(year < 1900 ? year + 1900 : year);
}

void ControlAccountColumn(FieldComputation& c) { c.SetText(c.cx.company->ControlAccount(c.Code() - 310u)); }

// A company id stored between braces is shown without them.
void WithoutBraces(FieldComputation& c) {
  if (c.Column().sqlType != kSqlVarChar) return c.SetStored();
  std::string text;
  for (char ch : c.SourceText()) {
    if (ch != '{' && ch != '}') text += ch;
  }
  c.SetText(text);
}

// Currencies are stored numbered from 0 and shown numbered from 1.
void CurrencyNumber(FieldComputation& c) { c.SetNumber(c.SourceByte() + 1); }

}  // namespace corvant
