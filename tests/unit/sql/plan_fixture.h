// Preparing statements against the full catalog for the planning tests, with a table-by-
// table summary of the plan that reads like the plan trace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "diag/error.h"
#include "sql/bind_context.h"
#include "sql/prepare.h"

namespace corvant::test {

struct PlanContext {
  BindContext ctx;
  std::vector<std::string> prepareTrace;

  explicit PlanContext(bool useIndex = true, bool filterTable = true) {
    ctx.tables = MainTableList();
    ctx.useIndex = useIndex;
    ctx.filterTable = filterTable;
  }

  void TracePrepare() {
    ctx.tracePrepare = [this](std::string_view line) { prepareTrace.emplace_back(line); };
  }

  PreparedStatement Prepare(std::string_view text) const { return corvant::Prepare(text, ctx); }

  DiagCode ErrorOf(std::string_view text) const {
    try {
      corvant::Prepare(text, ctx);
    } catch (const DriverError& e) {
      return e.code();
    }
    return DiagCode::None;
  }
};

// The table at position i by catalog name.
inline std::string TableName(const PreparedStatement& stmt, std::size_t i) {
  return std::string(stmt.tables.at(i).table->name);
}

// A key slot's condition as text ("(STOCK.STOCK_CODE = 'A1')"), or "-" when empty.
inline std::string Slot(const PreparedStatement& stmt, std::size_t table, std::size_t slot) {
  const std::uint16_t node = stmt.tables.at(table).keyConditions.at(slot);
  if (node == kNoIndex) return "-";
  return RenderValue(stmt, stmt.expressions.at(node).result);
}

}  // namespace corvant::test
