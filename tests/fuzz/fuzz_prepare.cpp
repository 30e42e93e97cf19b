// libFuzzer target: prepares arbitrary statement texts against the real catalog. A
// statement either prepares or fails with a diagnostic; "Internal Exception" (something
// unexpected was thrown) and prepared structures whose indices point nowhere are crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/catalog.h"
#include "diag/error.h"
#include "sql/prepare.h"

namespace corvant {
namespace {

BindContext MakeContext(char separator) {
  BindContext ctx;
  ctx.tables = CatalogTables();
  ctx.separator = separator;
  ctx.hasRight = [](std::uint16_t table) { return table != 12; };  // one guarded table denied
  return ctx;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Every index a value holds must name an entry of its list (and a node only earlier nodes).
void CheckValue(const PreparedStatement& s, const ValueRecord& v, std::size_t nodeLimit) {
  switch (v.kind) {
    case ValueKind::Field: Check(v.index < s.fields.size()); break;
    case ValueKind::Expr:
    case ValueKind::Cond: Check(v.index < nodeLimit); break;
    case ValueKind::ColAgg: Check(v.index < s.aggColumns.size()); break;
    case ValueKind::Agg: Check(v.index < s.aggregates.size()); break;
    case ValueKind::Param: Check(v.index < s.parameters.size()); break;
    case ValueKind::InList: Check(v.index < s.inClauses.size()); break;
    default: break;
  }
}

void CheckStatement(const PreparedStatement& s) {
  for (std::size_t i = 0; i < s.expressions.size(); ++i) {
    for (const auto& operand : s.expressions[i].operand) CheckValue(s, operand, i);
    Check(s.expressions[i].result.index == i);
  }
  const std::size_t nodes = s.expressions.size();
  for (const auto& f : s.fields) Check(f.table < s.tables.size() && f.column != nullptr);
  for (const auto& v : s.aggColumns) CheckValue(s, v, nodes);
  for (const auto& v : s.resultColumns) CheckValue(s, v, nodes);
  for (const auto& a : s.aggregates) CheckValue(s, a.input, nodes);
  for (const auto& e : s.inClauses) {
    Check(!e.items.empty());
    for (const auto& item : e.items) CheckValue(s, item, nodes);
  }
  for (const auto& set : s.conditionSets) CheckValue(s, set.condition, nodes);
  for (const auto& t : s.tables) Check(t.onBegin <= t.onEnd && t.onEnd <= s.tokens.List(Clause::From).tokens.size());
  for (const auto& e : s.sort) Check(e.column < s.resultColumns.size());
  for (const auto& e : s.group) Check(e.aggColumn < s.aggColumns.size());
  Check(s.visibleColumns <= s.resultColumns.size());
  CheckValue(s, s.where, nodes);
  CheckValue(s, s.having, nodes);
}

}  // namespace
}  // namespace corvant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvant;
  static const BindContext underscore = MakeContext('_');
  static const BindContext space = MakeContext(' ');
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const PreparedStatement stmt = Prepare(text, size % 2 == 0 ? underscore : space);
    CheckStatement(stmt);
    (void)DumpStatement(stmt);
  } catch (const DriverError& e) {
    Check(e.code() != DiagCode::InternalException);
  }
  return 0;
}
