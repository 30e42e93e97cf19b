// Shared table-list and condition-tree helpers of planning.
#include "sql/plan_tables.h"

#include <utility>

namespace corvant {
namespace {


void Renumber(std::uint16_t& index, std::uint16_t a, std::uint16_t b) {
  if (index == a) index = b;
  else if (index == b) index = a;
}

}  // namespace

std::uint16_t TableOf(const PreparedStatement& stmt, const ValueRecord& operand) {
  if (operand.kind != ValueKind::Field || operand.index >= stmt.fields.size()) return kNoIndex;
  return stmt.fields[operand.index].table;
}

const CatalogColumn* ColumnOf(const PreparedStatement& stmt, const ValueRecord& operand) {
  if (operand.kind != ValueKind::Field || operand.index >= stmt.fields.size()) return nullptr;
  return stmt.fields[operand.index].column;
}

std::vector<bool> NodesUnderOr(const PreparedStatement& stmt) {
  const std::size_t n = stmt.expressions.size();
  // Parents come after their operands, so one walk from the last node down settles each
  // node from its parent.
  std::vector<std::uint16_t> parent(n, kNoIndex);
  for (std::size_t i = 0; i < n; ++i) {
    const ExprNode& node = stmt.expressions[i];
    if (!IsLogical(node.op)) continue;
    for (const ValueRecord& operand : node.operand) {
      if (operand.kind == ValueKind::Cond && operand.index < i && parent[operand.index] == kNoIndex) {
        parent[operand.index] = static_cast<std::uint16_t>(i);
      }
    }
  }
  std::vector<bool> underOr(n, false);
  for (std::size_t k = n; k-- > 0;) {
    const std::uint16_t p = parent[k];
    if (p == kNoIndex) continue;
    underOr[k] = stmt.expressions[p].op == Op::Or || underOr[p];
  }
  return underOr;
}

bool IsUnderOr(const PreparedStatement& stmt, std::uint16_t node) {
  const std::vector<bool> underOr = NodesUnderOr(stmt);
  return node < underOr.size() && underOr[node];
}

std::vector<bool> NodesOfTree(const PreparedStatement& stmt, const ValueRecord& root) {
  std::vector<bool> member(stmt.expressions.size(), false);
  auto isNode = [&](const ValueRecord& v) {
    return (v.kind == ValueKind::Cond || v.kind == ValueKind::Expr) && v.index < member.size();
  };
  if (!isNode(root)) return member;
  member[root.index] = true;
  // Operands always refer to earlier nodes: a walk downwards from the root reaches them all.
  for (std::size_t k = root.index + 1; k-- > 0;) {
    if (!member[k]) continue;
    for (const ValueRecord& operand : stmt.expressions[k].operand) {
      if (isNode(operand) && operand.index < k) member[operand.index] = true;
    }
  }
  return member;
}

void SwapTables(PreparedStatement& stmt, std::uint16_t a, std::uint16_t b) {
  if (a == b || a >= stmt.tables.size() || b >= stmt.tables.size()) return;
  std::swap(stmt.tables[a], stmt.tables[b]);
  for (FieldEntry& f : stmt.fields) Renumber(f.table, a, b);
  for (TableEntry& t : stmt.tables) {
    Renumber(t.joinPartner, a, b);
    Renumber(t.secondPartner, a, b);
  }
}

void MoveTable(PreparedStatement& stmt, std::uint16_t from, std::uint16_t to) {
  for (std::uint16_t at = from; at < to; ++at) SwapTables(stmt, at, static_cast<std::uint16_t>(at + 1));
}

bool SetEncloses(const PreparedStatement& stmt, std::uint16_t ancestor, std::uint16_t set) {
  // Sets are nested in sets of lower numbers, so the walk ends at set 0.
  for (std::size_t steps = 0; steps <= stmt.conditionSets.size(); ++steps) {
    if (set == ancestor) return true;
    if (set == 0 || set >= stmt.conditionSets.size()) return false;
    const std::uint16_t parent = stmt.conditionSets[set].parent;
    if (parent >= set) return ancestor == parent;
    set = parent;
  }
  return false;
}

std::uint16_t UsableKeyIndex(std::span<const CatalogTable> catalog, const CatalogTable& table,
                             const CatalogColumn& column) {
  const std::uint16_t key = column.keyIndex;
  if (key == 0) return 0;
  if (key == table.indexFile) return key;
  bool mainIndexElsewhere = false;
  for (const CatalogTable& other : catalog) {
    if (other.dataFile == key) return 0;  // a data file, not an index
    if (other.indexFile == key) {
      if (other.dataFile == table.dataFile) return key;
      mainIndexElsewhere = true;
    }
  }
  if (mainIndexElsewhere) return 0;
  // A record-number key belongs to the table whose own key it is.
  if ((key & kRecordNumberKeyBit) != 0) return 0;
  return key;  // a further index of the table's own file
}

}  // namespace corvant
