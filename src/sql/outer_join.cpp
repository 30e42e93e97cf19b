// Outer-join analysis and the tables' condition sets.
#include "sql/outer_join.h"

#include "diag/error.h"
#include "sql/condition_set.h"
#include "sql/plan_tables.h"

namespace corvant {
namespace {

bool IsOuterJoinOp(Op op) { return op == Op::OuterLeft || op == Op::OuterRight; }

// Whether some optional table names t as its preserved partner.
bool IsPreservedPartner(const PreparedStatement& stmt, std::uint16_t t) {
  for (const TableEntry& e : stmt.tables) {
    if (e.joinType == JoinType::Left && e.joinPartner == t) return true;
    if (e.secondJoinType == JoinType::Left && e.secondPartner == t) return true;
  }
  return false;
}

}  // namespace

bool HasWhereClause(const PreparedStatement& stmt) {
  const ClauseList& list = stmt.tokens.List(Clause::Where);
  return list.present && !list.tokens.empty();
}

// For A RIGHT JOIN B the entries [A, B] become [B, A], with A optional to the table now in B's new
// place. The later slot then holds a Left join, so a second call finds nothing to exchange.
void ExchangeRightJoins(PreparedStatement& stmt) {
  for (std::size_t i = 1; i < stmt.tables.size(); ++i) {
    if (stmt.tables[i].joinType != JoinType::Right) continue;
    const std::uint16_t left = stmt.tables[i].joinPartner;
    // The exchange needs the partner to stand earlier; an index out of range or not before i is
    // refused before it is used.
    if (left >= stmt.tables.size() || left >= i) Fail(DiagCode::SyntaxInvalidOuterJoinSpecification);
    if (stmt.tables[left].joinType != JoinType::None) Fail(DiagCode::SyntaxInvalidOuterJoinSpecification);
    const auto right = static_cast<std::uint16_t>(i);
    SwapTables(stmt, left, right);
    // The preserved table now stands first; the optional one takes over the ON condition.
    TableEntry& preserved = stmt.tables[left];
    TableEntry& optional = stmt.tables[right];
    optional.joinType = JoinType::Left;
    optional.joinPartner = left;
    optional.hasOnCondition = preserved.hasOnCondition;
    optional.onBegin = preserved.onBegin;
    optional.onEnd = preserved.onEnd;
    optional.conditionSet = preserved.conditionSet;
    preserved.joinType = JoinType::None;
    preserved.joinPartner = kNoIndex;
    preserved.hasOnCondition = false;
    preserved.onBegin = preserved.onEnd = 0;
    preserved.conditionSet = 0;
  }
}

// Repeats over the expressions until a pass moves no table, since one move can upset the order
// another condition needs. Conditions that form a cycle, such as a *= b with b *= a, keep moving
// tables, so running through as many passes as there are tables without a quiet one is reported as
// circular.
std::size_t AnalyseOuterJoinConditions(PreparedStatement& stmt) {
  std::size_t conditions = 0;
  for (const ExprNode& node : stmt.expressions) conditions += IsOuterJoinOp(node.op) ? 1 : 0;
  if (conditions == 0) return 0;
  const std::size_t passes = stmt.tables.size();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    std::size_t moves = 0;
    for (const ExprNode& node : stmt.expressions) {
      if (!IsOuterJoinOp(node.op)) continue;
      // Looked up afresh for each node, because MoveTable changes table positions.
      const std::uint16_t left = TableOf(stmt, node.operand[0]);
      const std::uint16_t right = TableOf(stmt, node.operand[1]);
      if (left == kNoIndex || right == kNoIndex) Fail(DiagCode::SyntaxOuterJoinMustNotIncludeFixedData);
      if (left == right) Fail(DiagCode::SyntaxTablesInOuterJoinMustBeDifferent);
      // OuterLeft preserves the left operand's table: with left 0 and right 1, table 1 is optional
      // and table 0 is its partner.
      const std::uint16_t o = node.op == Op::OuterLeft ? right : left;
      const std::uint16_t p = node.op == Op::OuterLeft ? left : right;
      TableEntry& optional = stmt.tables[o];
      if (optional.joinType == JoinType::None) {
        optional.joinPartner = p;
      } else if (optional.joinPartner != p) {
        // A second partner is accepted, and meeting it again in a later pass only stores the same
        // values; a third distinct one fails.
        if (optional.secondJoinType != JoinType::None && optional.secondPartner != p) {
          Fail(DiagCode::SyntaxOnlyOneOuterJoinAllowedOnEachTable);
        }
        optional.secondJoinType = JoinType::Left;
        optional.secondPartner = p;
      }
      optional.joinType = JoinType::Left;
      if (o < p) {
        MoveTable(stmt, o, p);
        ++moves;
      }
    }
    if (moves == 0) return conditions;
  }
  Fail(DiagCode::SyntaxCircularOuterJoins);
}

void AssignJoinSets(PreparedStatement& stmt) {
  for (std::size_t t = 0; t < stmt.tables.size(); ++t) {
    TableEntry& table = stmt.tables[t];
    // An ON condition already has its set, holding the condition: it is waived together with
    // the table's NULL row, as the join's own condition must be.
    if (table.hasOnCondition && table.conditionSet != 0) continue;
    table.conditionSet = 0;
    if (table.joinPartner >= stmt.tables.size()) continue;
    // Tables are taken front to back, so a partner standing earlier already has its set, and the
    // new set nests in that one.
    const std::uint16_t partnerSet = stmt.tables[table.joinPartner].conditionSet;
    table.conditionSet = partnerSet;
    if (table.joinType != JoinType::None) {
      NewConditionSet(stmt, partnerSet);
      // The new set is the last in the list, so the table takes that index: 2 when three sets now
      // exist.
      stmt.tables[t].conditionSet = static_cast<std::uint16_t>(stmt.conditionSets.size() - 1);
    }
  }
  GroupJoinedTables(stmt);
}

void GroupJoinedTables(PreparedStatement& stmt) {
  // Only WHERE equalities group tables: an ON condition describes its own join.
  const std::vector<bool> inWhere = NodesOfTree(stmt, stmt.where);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    const ExprNode& node = stmt.expressions[i];
    if (node.op != Op::Like && node.op != Op::Equal) continue;
    if (i >= inWhere.size() || !inWhere[i]) continue;
    const std::uint16_t a = TableOf(stmt, node.operand[0]);
    const std::uint16_t b = TableOf(stmt, node.operand[1]);
    if (a == kNoIndex || b == kNoIndex || a == b) continue;
    if (stmt.tables[a].conditionSet == stmt.tables[b].conditionSet) continue;
    // The higher set number wins and the other table follows: with a in set 0 at position 0 and b
    // in set 2 at position 1, h is b, so a takes set 2 and moves behind b.
    const std::uint16_t h = stmt.tables[a].conditionSet > stmt.tables[b].conditionSet ? a : b;
    const std::uint16_t l = h == a ? b : a;
    if (stmt.tables[h].joinType != JoinType::None && stmt.tables[h].joinPartner == l) continue;
    // A preserved table never becomes part of its optional side, and a table joined by ON
    // keeps the set of its ON condition.
    if (IsPreservedPartner(stmt, l) || stmt.tables[l].hasOnCondition) continue;
    // The set is copied before the move, since MoveTable changes which tables h and l refer to.
    stmt.tables[l].conditionSet = stmt.tables[h].conditionSet;
    if (l < h) MoveTable(stmt, l, h);
  }
}

void RewriteOuterJoins(PreparedStatement& stmt) {
  for (ExprNode& node : stmt.expressions) {
    if (IsOuterJoinOp(node.op)) node.op = Op::Equal;
  }
}

void PrepareJoinsWithoutWhere(PreparedStatement& stmt) {
  if (HasWhereClause(stmt)) return;
  ExchangeRightJoins(stmt);
  // The count is 0 for a statement without these operators and also on a second call, after
  // RewriteOuterJoins has replaced them, so sets assigned earlier stay as they are.
  if (AnalyseOuterJoinConditions(stmt) == 0) return;
  AssignJoinSets(stmt);
  RewriteOuterJoins(stmt);
}

}  // namespace corvant
