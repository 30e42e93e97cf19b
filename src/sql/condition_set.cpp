// Placing conditions into condition sets and table filters.
#include "sql/condition_set.h"

#include <algorithm>
#include <cstdio>

#include "diag/error.h"
#include "sql/plan_tables.h"
#include "sql/sql_limits.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

constexpr std::uint16_t kNoTable = kNoIndex;

bool IsNodeValue(const PreparedStatement& stmt, const ValueRecord& v) {
  return (v.kind == ValueKind::Cond || v.kind == ValueKind::Expr) && v.index < stmt.expressions.size();
}

// The highest set among the tables of the node's columns (IN-list items included).
std::uint16_t SetOfColumns(const PreparedStatement& stmt, const ExprNode& node) {
  std::uint16_t set = 0;
  auto take = [&](const ValueRecord& v) {
    const std::uint16_t t = TableOf(stmt, v);
    if (t < stmt.tables.size()) set = std::max(set, stmt.tables[t].conditionSet);
  };
  for (const ValueRecord& operand : node.operand) {
    take(operand);
    if (operand.kind == ValueKind::InList && operand.index < stmt.inClauses.size()) {
      for (const ValueRecord& item : stmt.inClauses[operand.index].items) take(item);
    }
  }
  return set;
}

// Tables of arithmetic nodes, computed once in index order (operands come first).
std::vector<std::uint16_t> ExpressionTables(const PreparedStatement& stmt) {
  std::vector<std::uint16_t> tables(stmt.expressions.size(), kNoTable);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    std::uint16_t table = kNoTable;
    bool constant = false;
    for (const ValueRecord& operand : stmt.expressions[i].operand) {
      if (operand.IsLiteralOrParam()) {
        constant = true;
      } else if (operand.kind == ValueKind::Field) {
        table = TableOf(stmt, operand);
      } else if (operand.kind == ValueKind::Expr && operand.index < i) {
        table = tables[operand.index];
      } else {
        table = kNoTable;
      }
    }
    tables[i] = constant ? table : kNoTable;
  }
  return tables;
}

}  // namespace

void NewConditionSet(PreparedStatement& stmt, std::uint16_t parent) {
  EnsureRoom(stmt.conditionSets.size(), sql_limits::kMaxListEntries);
  ConditionSet set;
  set.parent = parent;
  stmt.conditionSets.push_back(std::move(set));
}

void AndIntoCondition(PreparedStatement& stmt, const BindContext& ctx, std::uint16_t node, ValueRecord& target) {
  const ValueRecord added = stmt.expressions[node].result;
  if (target.kind != ValueKind::Cond) {
    target = added;
    return;
  }
  ExprNode both;
  both.op = Op::And;
  both.operand[0] = target;
  both.operand[1] = added;
  StatementBuilder builder(stmt, ctx);
  ValueRecord out;
  builder.AddExpr(out, both);
  const std::uint16_t set = std::max(stmt.expressions[target.index].conditionSet, stmt.expressions[node].conditionSet);
  stmt.expressions[out.index].conditionSet = set;
  target = out;
}

void MarkSetHeads(PreparedStatement& stmt) {
  for (TableEntry& t : stmt.tables) t.firstInSet = 0;
  for (std::size_t s = 0; s < stmt.conditionSets.size(); ++s) {
    for (TableEntry& t : stmt.tables) {
      if (t.conditionSet == s) {
        t.firstInSet = 1;
        break;
      }
    }
  }
}

void AssignConditionSets(PreparedStatement& stmt, const BindContext& ctx) {
  auto& nodes = stmt.expressions;
  for (ExprNode& node : nodes) node.conditionSet = SetOfColumns(stmt, node);
  // Arithmetic results pass their set on to the conditions that use them; operands come
  // before their nodes, so one walk in index order settles every node.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (const ValueRecord& operand : nodes[i].operand) {
      if (operand.kind == ValueKind::Expr && operand.index < i) {
        nodes[i].conditionSet = std::max(nodes[i].conditionSet, nodes[operand.index].conditionSet);
      }
    }
  }
  // Only the WHERE chain is split: an ON condition stays whole in its set, and HAVING is
  // tested on groups, not on records.
  const std::vector<bool> inWhere = NodesOfTree(stmt, stmt.where);
  bool invalid = false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::uint16_t set[2] = {0, 0};
    std::uint16_t pos[2] = {65535, 65535};
    bool anyCondition = false;
    for (int k = 0; k < 2; ++k) {
      const ValueRecord& operand = nodes[i].operand[k];
      if (operand.kind == ValueKind::Cond && operand.index < nodes.size()) {
        set[k] = nodes[operand.index].conditionSet;
        pos[k] = operand.index;
        anyCondition = true;
      }
    }
    if (!anyCondition) continue;
    nodes[i].conditionSet = std::max(set[0], set[1]);
    if (ctx.tracePrepare) {
      char line[96];
      std::snprintf(line, sizeof line, "\r\nExpr %d: Set[0]=%d, Set[1]=%d, Pos[0]=%d, Pos[1]=%d", static_cast<int>(i),
                    set[0], set[1], pos[0], pos[1]);
      ctx.tracePrepare(line);
    }
    if (set[0] == set[1]) continue;
    if (nodes[i].op == Op::And) {
      if (i >= inWhere.size() || !inWhere[i]) continue;
      const int lower = set[0] < set[1] ? 0 : 1;
      const std::uint16_t moved = nodes[i].operand[lower].index;
      nodes[i].operand[lower] = MakeTrue();
      AndIntoCondition(stmt, ctx, moved, stmt.conditionSets[set[lower]].condition);
    } else if (nodes[i].op != Op::Or) {
      invalid = true;
    }
  }
  if (invalid) Fail(DiagCode::SyntaxInvalidCondition);
  if (stmt.where.kind == ValueKind::Cond && stmt.where.index < nodes.size()) {
    std::uint16_t set = nodes[stmt.where.index].conditionSet;
    if (set >= stmt.conditionSets.size()) return;
    // A set that already holds an ON condition gets the WHERE condition in a set of its own
    // nested in it: it is waived exactly when that set is, and the set's condition stays
    // the WHERE condition itself.
    if (stmt.conditionSets[set].condition.kind != ValueKind::True) {
      NewConditionSet(stmt, set);
      set = static_cast<std::uint16_t>(stmt.conditionSets.size() - 1);
    }
    stmt.conditionSets[set].condition = stmt.where;
  }
}

std::vector<std::uint16_t> HomeSets(const PreparedStatement& stmt) {
  std::vector<std::uint16_t> home(stmt.expressions.size(), kNoIndex);
  for (std::size_t s = 0; s < stmt.conditionSets.size(); ++s) {
    // A set without tables is waived with the set it is nested in.
    auto owner = static_cast<std::uint16_t>(s);
    while (owner != 0 && std::none_of(stmt.tables.begin(), stmt.tables.end(),
                                      [&](const TableEntry& t) { return t.conditionSet == owner; })) {
      const std::uint16_t parent = stmt.conditionSets[owner].parent;
      if (parent >= owner) break;
      owner = parent;
    }
    const std::vector<bool> member = NodesOfTree(stmt, stmt.conditionSets[s].condition);
    for (std::size_t i = 0; i < member.size(); ++i) {
      if (member[i] && home[i] == kNoIndex) home[i] = owner;
    }
  }
  return home;
}

std::vector<std::uint16_t> PredictedHomeSets(const PreparedStatement& stmt) {
  std::vector<std::uint16_t> home(stmt.expressions.size(), kNoIndex);
  // An ON condition's nodes wait in its set whatever tables they name.
  for (const TableEntry& t : stmt.tables) {
    if (!t.hasOnCondition || t.conditionSet >= stmt.conditionSets.size()) continue;
    const std::vector<bool> member = NodesOfTree(stmt, stmt.conditionSets[t.conditionSet].condition);
    for (std::size_t i = 0; i < member.size(); ++i) {
      if (member[i]) home[i] = t.conditionSet;
    }
  }
  // A WHERE node reached through AND nodes ends in the set of its highest table; the nodes
  // of an OR stay with the OR.
  const std::vector<bool> inWhere = NodesOfTree(stmt, stmt.where);
  std::vector<std::uint16_t> sets(stmt.expressions.size(), 0);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    const ExprNode& node = stmt.expressions[i];
    std::uint16_t set = SetOfColumns(stmt, node);
    for (const ValueRecord& operand : node.operand) {
      if (IsNodeValue(stmt, operand) && operand.index < i) set = std::max(set, sets[operand.index]);
    }
    sets[i] = set;
  }
  const std::vector<bool> underOr = NodesUnderOr(stmt);
  for (std::size_t i = 0; i < inWhere.size(); ++i) {
    if (inWhere[i] && !underOr[i]) home[i] = sets[i];
  }
  return home;
}

std::uint16_t TableOfExpression(const PreparedStatement& stmt, std::uint16_t node) {
  if (node >= stmt.expressions.size()) return kNoTable;
  return ExpressionTables(stmt)[node];
}

void PushDownFilters(PreparedStatement& stmt, const BindContext& ctx) {
  const std::vector<bool> underOr = NodesUnderOr(stmt);
  const std::vector<std::uint16_t> exprTables = ExpressionTables(stmt);
  const std::vector<std::uint16_t> home = HomeSets(stmt);
  const std::vector<bool> inHaving = NodesOfTree(stmt, stmt.having);
  const std::size_t count = stmt.expressions.size();  // the AND nodes added here are not pushed
  for (std::size_t i = 0; i < count; ++i) {
    const ExprNode& node = stmt.expressions[i];
    if (node.op == Op::None || OpCode(node.op) <= 10 || underOr[i]) continue;
    std::uint16_t table = kNoTable;
    bool constant = false;
    bool expression = false;
    for (const ValueRecord& operand : node.operand) {
      if (operand.IsLiteralOrParam()) {
        constant = true;
      } else if (operand.kind == ValueKind::Field) {
        const std::uint16_t t = TableOf(stmt, operand);
        table = table == kNoTable ? t : std::max(table, t);
      } else if (operand.kind == ValueKind::Expr && operand.index < exprTables.size()) {
        table = exprTables[operand.index];
        expression = true;
      } else {
        table = kNoTable;
      }
    }
    if (!(constant || !expression) || table >= stmt.tables.size()) continue;
    // A condition filters a table's records only where it is required of them: in the
    // table's own set. One that waits in another set (an ON condition naming the preserved
    // table, a condition waived with an optional table's NULL row) stays there.
    const std::uint16_t set = stmt.tables[table].conditionSet;
    const bool required = home[i] == set || (home[i] == kNoIndex && inHaving[i] && set == 0);
    if (!required) continue;
    AndIntoCondition(stmt, ctx, static_cast<std::uint16_t>(i), stmt.tables[table].filter);
  }
}

}  // namespace corvant
