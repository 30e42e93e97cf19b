// The condition parser: one expression or condition from a clause list into a value, its
// operators into expression nodes. Operators of one parenthesis level are combined by
// precedence: arithmetic and bitwise operators bind more tightly than comparisons and
// logical operators, within each class a higher code more tightly, except that AND binds
// more tightly than OR; equal operators group from the left.
#include <vector>

#include "diag/error.h"
#include "sql/literal_values.h"
#include "sql/operator_table.h"
#include "sql/sql_limits.h"
#include "sql/sql_text.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

// Words that keep their own meaning where an operand stands (NULL, and the operator words
// whose misplacement is a syntax error): StrictNames never takes them for column names.
bool IsKeywordOperand(const Token& token) {
  // Without this list, StrictNames would report NULL in "a = NULL" as an unknown column.
  for (std::string_view word : {"NULL", "NOT", "AND", "OR", "IS", "IN", "LIKE", "BETWEEN"}) {
    if (token.Is(word)) return true;
  }
  return false;
}


int Precedence(Op op) {
  // Adding 1000 lifts arithmetic and bitwise operators above the others while keeping their order
  // among themselves. AND and OR get fixed ranks, 12 and 11, independent of their codes.
  if (IsArithmetic(op) || IsBitwise(op)) return 1000 + OpCode(op);
  if (op == Op::And) return 12;
  if (op == Op::Or) return 11;
  return OpCode(op);
}

bool IsOuterJoinMarker(const TokenCursor& at) {
  // The marker is three separate tokens, "(", "+" and ")", which is why callers step over it with
  // Next(3).
  return at.StartsWith('(') && at.Is("+", 1) && at.StartsWith(')', 2);
}

// clause_parser.cpp has the same word list for its joins; a word added to one is needed in the
// other.
bool IsJoinWord(const TokenCursor& at) {
  return at.Is("JOIN") || at.Is("INNER") || at.Is("OUTER") || at.Is("LEFT") || at.Is("RIGHT");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An operator with the operand material that is only combined when it is reduced.
struct PendingOperator {
  Op op = Op::None;
  ValueRecord low, high;  // BETWEEN bounds
};

}  // namespace

NestingGuard::NestingGuard(int& depth) : depth_(depth) {
  if (++depth_ > sql_limits::kMaxNestingDepth) {
    // No destructor runs for an object whose constructor throws, so the count must be taken back
    // here.
    --depth_;
    FailUnposted();
  }
}

// Returns true when the expression is finished: at the end, at ")" or ",", or after AS. The ")"
// and "," stay for the caller. AS with no name behind it is accepted and leaves the name as it
// was.
bool StatementBuilder::AliasStep(TokenCursor& at, ValueRecord& out) const {
  if (at.Is("AS")) {
    at.Next();
    if (!at.AtEnd() && !at.Current().text.empty() && !at.StartsWith(')') && !at.StartsWith(',')) {
      out.name = CutName(at.Current().text, sql_limits::kMaxNameLength);
      at.Next();
    }
    return true;
  }
  return at.AtEnd() || at.StartsWith(')') || at.StartsWith(',');
}

void StatementBuilder::ParseWholeCondition(TokenCursor& at, ValueRecord& out) {
  depth_ = 0;
  ParseCondition(at, out);
  // The list parsers let a condition end at a comma or ")"; here such a leftover is an error.
  if (!at.AtEnd()) FailUnposted();
}

// Works with two stacks, operands in `values` and waiting operators in `ops`. Between rounds there
// is one more value than operators. An operator is turned into a node only when a later one binds
// no tighter, or at the end. Parentheses come back here through ParseOperand, with stacks of their
// own.
void StatementBuilder::ParseCondition(TokenCursor& at, ValueRecord& out) {
  if (at.AtEnd() || at.StartsWith(')')) FailUnposted();
  ParseOperand(at, out);
  if (AliasStep(at, out)) return;
  if (clause_ == CurrentClause::Order && (at.Is("ASC") || at.Is("DESC"))) return;
  // A join word after a single operand ends the expression and is left for the caller.
  if (IsJoinWord(at)) return;

  const bool conditionsAllowed = clause_ == CurrentClause::Condition || clause_ == CurrentClause::Having;
  std::vector<ValueRecord> values;
  std::vector<PendingOperator> ops;
  values.push_back(std::move(out));

  // Combines the newest operator with the two newest values and puts the result back as one value.
  // The right operand was pushed last, so it comes off first.
  auto reduce = [&] {
    PendingOperator pending = std::move(ops.back());
    ops.pop_back();
    ValueRecord right = std::move(values.back());
    values.pop_back();
    ValueRecord left = std::move(values.back());
    values.pop_back();
    ValueRecord result;
    if (pending.op == Op::Between || pending.op == Op::NotBetween) {
      // The right value is only a placeholder here; the bounds travelled with the operator.
      result = BuildBetween(left, pending.low, pending.high, pending.op);
    } else {
      if (pending.op == Op::In || pending.op == Op::NotIn) {
        // The left side of IN is known only now, since in "a + 1 IN (2, 3)" the sum must be
        // reduced first. It completes the comparison prepared by ParseInList, and the type found
        // for it is given to the literals and parameters of the list. Columns in the list keep
        // their own types.
        InClauseEntry& entry = stmt_.inClauses[right.index];
        entry.node.operand[0] = left;
        ApplyConditionRules(entry.node, false);
        for (auto& item : entry.items) {
          if (item.IsLiteralOrParam()) item.sqlType = entry.node.result.sqlType;
        }
      } else if (pending.op == Op::IsNull || pending.op == Op::IsNotNull) {
        // The empty right side takes the type of the tested value, so both operands agree when the
        // node is added.
        right.sqlType = left.sqlType;
      }
      ExprNode node;
      node.operand[0] = std::move(left);
      node.operand[1] = std::move(right);
      node.op = pending.op;
      AddExpr(result, node);
    }
    values.push_back(std::move(result));
  };

  while (true) {
    // The marker stands behind its operand, so the left one comes before the operator and the
    // right one after the second operand.
    const bool leftMark = IsOuterJoinMarker(at);
    if (leftMark) at.Next(3);
    if (at.AtEnd()) FailUnposted();
    if (!at.Current().quoted && at.Current().text.find('(') != std::string::npos) FailUnposted();
    const OperatorMatch match = LookupOperator(at, conditionsAllowed);
    if (match.op == Op::None) FailUnposted();
    at.Next(match.tokens);

    PendingOperator pending;
    pending.op = match.op;
    ValueRecord right;
    switch (match.op) {
      case Op::IsNull:
      case Op::IsNotNull:
        // IS NULL has no right operand, but an empty value is still pushed so that reduce finds
        // two.
        right.kind = ValueKind::None;
        break;
      case Op::In:
      case Op::NotIn:
        right = ParseInList(at, match.op);
        break;
      case Op::Between:
      case Op::NotBetween: {
        // A bound is a single value without parentheses or operators. BindValue leaves the cursor
        // on the value's last token, hence the Next().
        auto readBound = [&](ValueRecord& bound) {
          if (at.AtEnd() || at.StartsWith('(') || at.StartsWith(')') || at.StartsWith(',')) FailUnposted();
          if (LookupOperator(at, true).op != Op::None) FailUnposted();
          BindValue(at, bound);
          at.Next();
        };
        readBound(pending.low);
        // This AND belongs to BETWEEN and must be taken before the main loop sees it. In "a
        // BETWEEN 1 AND 5 AND b = 2" only the second AND becomes a logical operator.
        if (!at.Is("AND")) FailUnposted();
        at.Next();
        readBound(pending.high);
        right.kind = ValueKind::None;
        break;
      }
      default:
        ParseOperand(at, right);
        break;
    }
    const bool rightMark = IsOuterJoinMarker(at);
    if (rightMark) at.Next(3);
    if (leftMark && rightMark) Fail(DiagCode::SyntaxCanDefineOnlyLeftOrRightOuterJoin);
    if (leftMark || rightMark) {
      // The marked side is the optional one: "a (+) = b" is a right outer join, "a = b (+)" a left
      // one. An operator that already means the same outer join is accepted as well as "=".
      const Op outer = leftMark ? Op::OuterRight : Op::OuterLeft;
      if (pending.op != Op::Equal && pending.op != outer) {
        Fail(DiagCode::SyntaxCanDefineOuterJoinOnlyOnEqualsCondition);
      }
      pending.op = outer;
    }
    while (!ops.empty() && Precedence(ops.back().op) >= Precedence(pending.op)) reduce();
    // What is left in `ops` binds less tightly than the new operator, so precedence rises from
    // bottom to top. For "x AND y OR z" the AND (12) was reduced when OR (11) arrived; for "x OR y
    // AND z" the OR waits. Equal ranks reduce too, which makes "a - 1 - 2" mean (a - 1) - 2.
    ops.push_back(std::move(pending));
    values.push_back(std::move(right));

    if (clause_ == CurrentClause::Order && (at.Is("ASC") || at.Is("DESC"))) break;
    if (at.AtEnd() || at.StartsWith(')') || at.StartsWith(',') || at.Is("AS")) break;
  }
  while (!ops.empty()) reduce();
  out = std::move(values.back());
  // The alias is read last because reducing builds a new value and would lose a name set earlier.
  AliasStep(at, out);
}

void StatementBuilder::ParseOperand(TokenCursor& at, ValueRecord& out) {
  if (at.AtEnd()) FailUnposted();
  const AggKind aggregate = AggregateNamed(at.Current());
  if (aggregate != AggKind::None) {
    at.Next();
    if (!at.Is("(")) FailUnposted();
    if (at.Is("*", 1)) {
      if (!at.StartsWith(')', 2)) FailUnposted();
      at.Next(3);
      // There is no argument to parse, so the value is made here as a 4-byte integer.
      out = ValueRecord{};
      out.kind = ValueKind::Fixed;
      out.sqlType = kSqlInteger;
      out.length = out.maxLength = 4;
      AddAgg(out, AggKind::CountAll);
      return;
    }
  }
  if (at.Is("(")) {
    // The guard lives until this block returns, so depth_ counts the parentheses open at one time,
    // not all those in the text.
    NestingGuard guard(depth_);
    at.Next();
    ParseCondition(at, out);
    if (!at.StartsWith(')')) FailUnposted();
    at.Next();
    // The argument of an aggregate is read like any parenthesised expression, so SUM(a + b) first
    // builds the sum and then aggregates its result.
    if (aggregate != AggKind::None) AddAgg(out, aggregate);
    return;
  }
  BindValue(at, out);
  at.Next();
  // HAVING is tested on groups, so its columns need an aggregate column. For list items the clause
  // parsers make that call themselves.
  if (clause_ == CurrentClause::Having && out.kind == ValueKind::Field) AddColAgg(out);
}

// Tries an escape, then a column, then "?", and last a literal, so a word that names a column is
// never read as text. The cursor ends on the last token of the value and the caller steps past it.
void StatementBuilder::BindValue(TokenCursor& at, ValueRecord& out) {
  out = MakeLiteral("");
  if (at.AtEnd()) FailUnposted();
  if (at.Is("{")) {
    ParseEscapeLiteral(at, out);
    return;
  }
  bool qualified = false;
  if (auto field = FindField(at, &qualified)) {
    out = BindField(*field);
    return;
  }
  const Token& token = at.Current();
  const char first = token.text.empty() ? '\0' : token.text[0];
  // A qualified name is never a literal; GROUP BY takes names of columns only (a number
  // there is read, to be refused as an expression). With StrictNames a bare word in a
  // condition is taken for a misspelt column, not for a text.
  const bool bareWord = !token.quoted && !token.text.empty() && !IsDigit(first) && first != '+' && first != '-' &&
                        first != '?' && first != '.' && !IsKeywordOperand(token);
  // FindField can report a qualified name even when it finds no column, so `qualified` still
  // counts here.
  if (qualified || (clause_ == CurrentClause::Group && !IsDigit(first)) ||
      (ctx_.strictNames && clause_ == CurrentClause::Condition && bareWord)) {
    FailUnknownColumn(at, qualified);
  }
  if (token.Is("?")) {
    EnsureRoom(stmt_.parameters.size(), sql_limits::kMaxListEntries);
    out.kind = ValueKind::Param;
    // The index is taken before the push, so the first parameter bound gets 0.
    out.index = static_cast<std::uint16_t>(stmt_.parameters.size());
    out.text.clear();
    stmt_.parameters.push_back(out);
    return;
  }
  const bool isSch = EqualsNoCase(token.text, "#S_C_H#");
  if (clause_ == CurrentClause::Select) {
    // A select-list literal must start with a digit or a sign; other text is reported as an
    // unknown column.
    if (!IsDigit(first) && first != '+' && first != '-' && !isSch) FailUnknownColumn(at, false);
  }
  out = MakeLiteral(token.text);
  if (isSch && clause_ == CurrentClause::Select) out.name = "#S_C_H#";
}

void StatementBuilder::ParseEscapeLiteral(TokenCursor& at, ValueRecord& out) {
  at.Next();  // "{"
  const Token* kind = at.Peek();
  if (kind == nullptr || kind->quoted) FailUnposted();
  std::int16_t type = 0;
  // The kinds are compared exactly, so only lower-case "d", "t" and "ts" are accepted.
  if (kind->text == "d") type = kSqlDate;
  else if (kind->text == "t") type = kSqlTime;
  else if (kind->text == "ts") type = kSqlTimestamp;
  else FailUnposted();
  at.Next();
  if (at.AtEnd()) FailUnposted();
  out = MakeLiteral(at.Current().text);
  // The type must replace the one from MakeLiteral before the conversion below, which depends on
  // it.
  out.sqlType = type;
  at.Next();
  if (!at.Is("}")) FailUnposted();
  ConvertLiteralValue(out, ctx_.conversion);  // a bad date or time is reported at prepare
}

// Stores the list in stmt_.inClauses and returns a value of kind InList that points to it. The
// tested value is still missing; reduce fills it in.
ValueRecord StatementBuilder::ParseInList(TokenCursor& at, Op op) {
  EnsureRoom(stmt_.inClauses.size(), sql_limits::kMaxListEntries);
  if (!at.Is("(")) FailUnposted();
  at.Next();
  InClauseEntry entry;
  entry.inOp = op;
  // Every item is one token: a column name, an unsigned number, a quoted string or "?".
  while (true) {
    // This also refuses an empty list and, after a comma, a missing item as in "(1, )".
    if (at.AtEnd() || at.StartsWith('(') || at.StartsWith(')') || at.StartsWith(',') || at.Is("{")) FailUnposted();
    if (LookupOperator(at, true).op != Op::None) FailUnposted();
    if (!at.Is(",", 1) && !at.StartsWith(')', 1)) FailUnposted();
    if (entry.items.size() >= sql_limits::kMaxInListItems) FailUnposted();
    ValueRecord item;
    BindValue(at, item);
    entry.items.push_back(std::move(item));
    at.Next();
    if (at.StartsWith(')')) break;
    at.Next();  // ","
  }
  at.Next();  // ")"
  // The loop ends only after adding an item, so front() exists. The first item stands for the
  // whole list in an "=" comparison from which the common type is found.
  entry.node.operand[1] = entry.items.front();
  entry.node.op = Op::Equal;
  stmt_.inClauses.push_back(std::move(entry));
  // `entry` has been moved from, so the item is read back from the stored copy.
  ValueRecord out = stmt_.inClauses.back().items.front();
  out.kind = ValueKind::InList;
  out.index = static_cast<std::uint16_t>(stmt_.inClauses.size() - 1);
  return out;
}

// Rewrites the range as two comparisons: "x BETWEEN 1 AND 5" becomes x >= 1 AND x <= 5, and NOT
// BETWEEN becomes x < 1 OR x > 5. Both bounds belong to the range.
ValueRecord StatementBuilder::BuildBetween(const ValueRecord& tested, const ValueRecord& low,
                                           const ValueRecord& high, Op op) {
  const bool between = op == Op::Between;
  ValueRecord first, second, combined;
  ExprNode lower;
  lower.operand[0] = tested;
  lower.operand[1] = low;
  lower.op = between ? Op::GreaterEqual : Op::Less;
  AddExpr(first, lower);
  ExprNode upper;
  upper.operand[0] = tested;
  upper.operand[1] = high;
  upper.op = between ? Op::LessEqual : Op::Greater;
  AddExpr(second, upper);
  ExprNode both;
  both.operand[0] = std::move(first);
  both.operand[1] = std::move(second);
  both.op = between ? Op::And : Op::Or;
  // Added last, because later passes walk the nodes in index order and rely on operands coming
  // before the node that uses them.
  AddExpr(combined, both);
  return combined;
}

}  // namespace corvant
