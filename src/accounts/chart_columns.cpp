// The charts of accounts: CAT_TITLE (the nine category titles of a chart) and CATEGORY (the
// 720 layout lines of a chart file: nine categories of 80 lines).
#include "accounts/computations.h"
#include "catalog/work_files.h"

namespace corvant {
namespace {

constexpr std::size_t kTitlesOffset = 61;
constexpr std::size_t kTitleLength = 80;
constexpr std::uint16_t kChartTitleLink = 21;

std::uint32_t LineIndex(const FieldComputation& c) {
  return c.table.recordNumber == 0 ? 0 : (c.table.recordNumber - 1) % kChartLayoutLines;
}

}  // namespace

// The chart being read: the chart title's when reached through it, else the chart file the
// scan is in.
void CategoryChart(FieldComputation& c) {
  c.SetNumber(c.table.linkKind == kChartTitleLink ? c.table.chartLayoutOf : c.table.report.currentChart);
}

void CategoryNumber(FieldComputation& c) { c.SetNumber(LineIndex(c) / kChartLinesPerCategory + 1); }

void CategoryTitle(FieldComputation& c) {
  c.SetText(FieldText(c.Record(), kTitlesOffset + kTitleLength * c.table.subRow, kTitleLength));
}

// Lines 71-80 of categories 6 and 7 are the asset and liability lines.
void CategoryAssetLiability(FieldComputation& c) {
  const std::uint32_t category = LineIndex(c) / kChartLinesPerCategory + 1;
  const std::uint32_t line = LineIndex(c) % kChartLinesPerCategory + 1;
  c.SetNumber((category == 6 || category == 7) && line >= 71 ? 1 : 0);
}

}  // namespace corvant
