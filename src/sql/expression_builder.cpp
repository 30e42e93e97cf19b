// Adding expression nodes with their type rules, aggregation columns, result columns and
// aggregates. Type rules run while a node is added, so no prepared statement holds an
// ill-typed node.
#include <cstdio>

#include "diag/error.h"
#include "sql/sql_limits.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

std::string Hex4(std::size_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(value & 0xFFFF));
  return buffer;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIntegerType(std::int16_t t) { return t == kSqlTinyInt || t == kSqlSmallInt || t == kSqlInteger; }
bool IsNumberType(std::int16_t t) { return IsIntegerType(t) || t == kSqlFloat || t == kSqlDouble; }
bool IsTextType(std::int16_t t) { return t == kSqlChar || t == kSqlVarChar || t == kSqlLongVarChar; }
bool IsDateTimeType(std::int16_t t) { return t == kSqlDate || t == kSqlTime || t == kSqlTimestamp; }

std::uint32_t IntegerSize(std::int16_t t) { return t == kSqlTinyInt ? 1 : t == kSqlSmallInt ? 2 : 4; }

// Operand rank for ordering: columns first, then derived values, then literals and parameters.
int Rank(const ValueRecord& v) {
  if (v.kind == ValueKind::Field) return 2;
  if (v.IsLiteralOrParam()) return 0;
  return 1;
}

// True for an operand that is a value (not the absent operand of IS NULL or an IN list).
bool IsValueOperand(const ValueRecord& v) { return v.kind != ValueKind::None && v.kind != ValueKind::InList; }

// Puts the higher-ranked operand on the left, so that later rules need to look for a literal or
// parameter beside a column on the right only. With mirror set, "5 < col" becomes "col > 5". Equal
// ranks keep their written order, and a node with an absent operand or an IN list is left alone.
void OrderOperands(ExprNode& node, bool mirror) {
  if (!IsValueOperand(node.operand[0]) || !IsValueOperand(node.operand[1])) return;
  if (Rank(node.operand[1]) <= Rank(node.operand[0])) return;
  std::swap(node.operand[0], node.operand[1]);
  if (mirror) node.op = MirrorOp(node.op);
}

}  // namespace

// Expression and aggregate results draw on the same counter, so their names do not repeat within a
// statement until the counter itself does. A counter of 7 gives "Expr0007".
std::string StatementBuilder::NextExprName() {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "Expr%04d", static_cast<int>(stmt_.exprCounter));
  ++stmt_.exprCounter;
  return buffer;
}

std::string StatementBuilder::DescribeValue(const ValueRecord& v) const {
  std::string s = " " + std::string(AggKindName(v.aggKind)) + " " + std::string(SqlTypeName(v.sqlType)) + " ";
  if (auto kind = ValueKindName(v.kind); !kind.empty()) s += std::string(kind) + " ";
  s += ", len=" + Hex4(v.length) + ", maxlen=" + Hex4(v.maxLength) + ", ";
  s += v.kind == ValueKind::Fixed ? v.text : Hex4(v.index);
  return s;
}

// Checks and types the node, appends it and hands its result descriptor back in out, which the
// caller can use as an operand of the next node. An operator of None adds nothing and leaves out
// untouched. The rules may throw, but they run before the append, so a refused node never enters
// the list.
void StatementBuilder::AddExpr(ValueRecord& out, ExprNode& node) {
  if (node.op == Op::None) return;
  if (ctx_.traceField) {
    ctx_.traceField("\r\n{AddExpr " + Hex4(stmt_.expressions.size()) + DescribeValue(node.operand[0]) +
                    std::string(OpTraceText(node.op)) + DescribeValue(node.operand[1]) + "}");
  }
  EnsureRoom(stmt_.expressions.size(), sql_limits::kMaxListEntries);
  ExprNode added = std::move(node);
  // The caller's node is emptied so that it can be filled again for the next expression.
  node = ExprNode{};
  added.conditionSet = 0;
  added.result = ValueRecord{};
  if (IsArithmetic(added.op)) {
    ApplyArithmeticRules(added);
  } else if (IsBitwise(added.op)) {
    ApplyBitwiseRules(added);
  } else {
    ApplyConditionRules(added, true);
  }
  // The index is the position the node is about to take, so it has to be read before push_back.
  added.result.index = static_cast<std::uint16_t>(stmt_.expressions.size());
  added.result.aggKind = AggKind::None;
  if (added.operand[0].IsAggregate() || added.operand[1].IsAggregate()) added.result.aggKind = AggKind::Already;
  out = added.result;
  stmt_.expressions.push_back(std::move(added));
}

// Types an arithmetic node in two steps: each operand is checked and dates are noted, then the
// result type follows from which sides are dates. Operands are not reordered, because subtraction
// and division depend on their order.
void StatementBuilder::ApplyArithmeticRules(ExprNode& node) {
  bool date[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    ValueRecord& v = node.operand[i];
    switch (v.kind) {
      case ValueKind::Fixed: {
        const char first = v.text.empty() ? '\0' : v.text[0];
        // An arithmetic literal has to begin with a digit or a sign, so ".5" and an empty text are
        // refused.
        if (!IsDigit(first) && first != '+' && first != '-') Fail(DiagCode::SyntaxInvalidExpression);
        if (v.sqlType == kSqlDate) date[i] = true;
        else if (v.sqlType == kSqlVarChar) v.sqlType = kSqlDouble;
        else if (!IsNumberType(v.sqlType)) Fail(DiagCode::SyntaxInvalidExpression);
        break;
      }
      case ValueKind::Param:
        if (v.sqlType == kSqlVarChar) v.sqlType = kSqlDouble;
        break;
      case ValueKind::Field:
      case ValueKind::Expr:
      case ValueKind::ColAgg:
      case ValueKind::Agg:
        if (v.sqlType == kSqlDate) date[i] = true;
        else if (!IsNumberType(v.sqlType)) Fail(DiagCode::SyntaxInvalidExpression);
        break;
      default:  // conditions and list markers are no numbers
        Fail(DiagCode::SyntaxInvalidExpression);
    }
  }
  ValueRecord& r = node.result;
  r.kind = ValueKind::Expr;
  r.nullable = 1;
  r.name = NextExprName();
  // Without a date the result is a double of 8 bytes, even for two integers.
  if (!date[0] && !date[1]) {
    r.sqlType = kSqlDouble;
    r.length = r.maxLength = 8;
    r.scale = ctx_.computedScale;
    return;
  }
  r.scale = 0;
  if (node.op != Op::Add && node.op != Op::Subtract) Fail(DiagCode::SyntaxInvalidDateExpression);
  // A literal or parameter beside a date counts whole days and is typed as an integer; a column or
  // derived value keeps its own type.
  auto asDays = [](ValueRecord& v) {
    if (v.IsLiteralOrParam()) v.sqlType = kSqlInteger;
  };
  auto dateResult = [&] {
    r.sqlType = kSqlDate;
    r.length = r.maxLength = 4;
  };
  auto dayCountResult = [&] {
    r.sqlType = kSqlSmallInt;
    r.length = r.maxLength = 2;
  };
  // Two dates can only be subtracted, which gives a number of days as a small integer.
  if (date[0] && date[1]) {
    if (node.op == Op::Add) Fail(DiagCode::SyntaxInvalidDateExpression);
    dayCountResult();
  } else if (date[0]) {
    asDays(node.operand[1]);
    // Date plus or minus a number is a date.
    dateResult();
  } else if (node.op == Op::Add) {
    asDays(node.operand[0]);
    dateResult();
  } else if (node.operand[0].kind == ValueKind::Param) {
    node.operand[0].sqlType = kSqlDate;  // ? - date: the parameter is taken as a date
    dayCountResult();
  } else {
    Fail(DiagCode::SyntaxInvalidDateExpression);
  }
}

void StatementBuilder::ApplyBitwiseRules(ExprNode& node) {
  // The bitwise operators give the same value with their sides exchanged, so the operator needs no
  // mirroring.
  OrderOperands(node, false);
  const std::int16_t type = node.operand[0].sqlType;
  // After ordering, a literal or parameter on the left means that neither side is a column or
  // derived value, so there is no integer type to work in.
  if (node.operand[0].IsLiteralOrParam() || !IsIntegerType(type)) Fail(DiagCode::SyntaxInvalidCondition);
  ValueRecord& right = node.operand[1];
  if (right.IsLiteralOrParam()) {
    right.sqlType = type;
  } else if (!IsIntegerType(right.sqlType)) {
    Fail(DiagCode::SyntaxInvalidCondition);
  }
  ValueRecord& r = node.result;
  r.kind = ValueKind::Expr;
  r.sqlType = type;
  r.length = r.maxLength = IntegerSize(type);
  r.scale = 0;
  r.nullable = 1;
  r.name = NextExprName();
}

// Types a condition node. AddExpr passes check as true; with false the operands stay in place and
// nothing is refused, so only the types are set. For a comparison the result's sqlType is the type
// in which the operands are compared, not the type of the truth value.
void StatementBuilder::ApplyConditionRules(ExprNode& node, bool check) {
  if (check) OrderOperands(node, true);
  auto refuse = [&] {
    if (check) Fail(DiagCode::SyntaxInvalidCondition);
  };
  ValueRecord& r = node.result;
  r.kind = ValueKind::Cond;
  r.length = r.maxLength = 2;
  r.scale = 0;
  const ValueRecord& a = node.operand[0];
  const ValueRecord& b = node.operand[1];
  if (IsLogical(node.op)) {
    if (a.kind != ValueKind::Cond || b.kind != ValueKind::Cond) refuse();
    r.sqlType = kLogicalType;
    return;
  }
  if (a.kind == ValueKind::Cond || b.kind == ValueKind::Cond) refuse();
  // Both types are copied before the loop below retypes literals and parameters.
  const std::int16_t t0 = a.sqlType;
  const std::int16_t t1 = b.sqlType;
  auto either = [&](std::int16_t t) { return t0 == t || t1 == t; };
  // Text is the starting point, and each step below moves to a wider type if the type reached so
  // far is one it accepts. A small integer column against a text literal goes from VARCHAR to
  // SMALLINT. A date against an integer stops at the integer step, which does not accept DATE. The
  // steps must stay in this order, since each list names types set by earlier steps.
  std::int16_t type = kSqlVarChar;
  auto widen = [&](std::int16_t to, std::initializer_list<std::int16_t> allowedFrom) {
    bool allowed = false;
    for (auto from : allowedFrom) allowed = allowed || type == from;
    if (!allowed) refuse();
    type = to;
  };
  if (either(kSqlDate)) type = kSqlDate;
  if (either(kSqlTime)) widen(kSqlTime, {kSqlVarChar});
  if (either(kSqlTimestamp)) widen(kSqlTimestamp, {kSqlVarChar, kSqlTimestamp, kSqlDate});
  if (either(kSqlTinyInt)) widen(kSqlTinyInt, {kSqlVarChar});
  if (either(kSqlSmallInt)) widen(kSqlSmallInt, {kSqlVarChar, kSqlTinyInt});
  if (either(kSqlInteger)) widen(kSqlInteger, {kSqlVarChar, kSqlTinyInt, kSqlSmallInt});
  if (either(kSqlDouble)) widen(kSqlDouble, {kSqlVarChar, kSqlTinyInt, kSqlSmallInt, kSqlInteger});
  if (either(kSqlNumeric)) widen(kSqlNumeric, {kSqlVarChar});
  // Only literals and parameters take the common type; columns and derived values keep the type
  // they are stored or computed in.
  for (auto& operand : node.operand) {
    if (operand.IsLiteralOrParam()) operand.sqlType = type;
  }
  r.sqlType = type;
}

// Makes value a column of the aggregation record and turns it into a reference to that column. A
// value that is already such a reference is left as it is.
void StatementBuilder::AddColAgg(ValueRecord& value) {
  EnsureRoom(stmt_.aggColumns.size(), sql_limits::kMaxListEntries);
  if (ctx_.traceField) {
    Trace(ctx_.traceField, "\r\n{AddColAgg " + Hex4(stmt_.aggColumns.size()) + ", " + DescribeValue(value));
  }
  if (value.kind == ValueKind::ColAgg) return;
  // Subtracting from the limit, rather than adding to the running length, keeps a very large
  // maxLength from wrapping round and passing the test.
  if (value.maxLength > sql_limits::kMaxRecordLength - stmt_.aggRecordLength) Fail(DiagCode::OutOfMemory);
  ValueRecord column = value;
  // Columns lie end to end: lengths 4 and 8 get offsets 0 and 4, and the record is then 12 long.
  column.recordOffset = stmt_.aggRecordLength;
  stmt_.aggColumns.push_back(std::move(column));
  value.kind = ValueKind::ColAgg;
  value.index = static_cast<std::uint16_t>(stmt_.aggColumns.size() - 1);
  stmt_.aggRecordLength += value.maxLength;
  if (ctx_.traceField) Trace(ctx_.traceField, " " + Hex4(value.index) + "}");
}

void StatementBuilder::AddColRes(const ValueRecord& value) {
  EnsureRoom(stmt_.resultColumns.size(), sql_limits::kMaxListEntries);
  if (ctx_.traceField) {
    Trace(ctx_.traceField, "\r\n{AddColRes " + Hex4(stmt_.resultColumns.size()) + ", " + DescribeValue(value));
  }
  if (value.maxLength > sql_limits::kMaxRecordLength - stmt_.resultRecordLength) Fail(DiagCode::OutOfMemory);
  ValueRecord column = value;
  column.recordOffset = stmt_.resultRecordLength;
  stmt_.resultColumns.push_back(std::move(column));
  stmt_.resultRecordLength += value.maxLength;
  // Columns added under a later clause extend the record without being counted as visible, so the
  // select list has to be added first.
  if (clause_ == CurrentClause::Select) stmt_.visibleColumns = static_cast<std::uint16_t>(stmt_.resultColumns.size());
}

void StatementBuilder::AddAgg(ValueRecord& value, AggKind code) {
  EnsureRoom(stmt_.aggregates.size(), sql_limits::kMaxListEntries);
  if (value.IsAggregate()) Fail(DiagCode::SyntaxCannotNestAggregateFunctions);
  // COUNT(*) has no argument to store. For the others value becomes a column reference here,
  // before it is copied into the entry, so the accumulator's input is read from the aggregation
  // record.
  if (code != AggKind::CountAll) AddColAgg(value);
  AggregateEntry entry{value, value};
  ValueRecord& r = entry.result;
  switch (code) {
    case AggKind::Count:
    case AggKind::CountAll:
      r.sqlType = kSqlInteger;
      r.length = r.maxLength = 4;
      r.scale = 0;
      r.nullable = 0;
      break;
    // SUM and AVG refuse text and date or time arguments and accumulate in a double. SUM keeps the
    // argument's scale and nullability.
    case AggKind::Sum:
    case AggKind::Avg:
      if (IsTextType(value.sqlType)) Fail(DiagCode::CannotSumOrAverageATextField);
      if (IsDateTimeType(value.sqlType)) Fail(DiagCode::CannotSumOrAverageADateTimeField);
      r.sqlType = kSqlDouble;
      r.length = r.maxLength = 8;
      if (code == AggKind::Avg) {
        r.scale = ctx_.computedScale;
        r.nullable = 1;  // NULL over no rows
      }
      break;
    default:  // MIN and MAX keep the argument's type and length
      r.nullable = 1;
      break;
  }
  // The result began as a copy of the argument, so its literal text and data pointer are dropped.
  r.text.clear();
  r.data = nullptr;
  r.aggKind = code;
  r.kind = ValueKind::Agg;
  r.index = static_cast<std::uint16_t>(stmt_.aggregates.size());
  r.name = NextExprName();
  stmt_.hasAggregates = true;
  // r refers into entry, so it has to be copied out before entry is moved into the list.
  value = r;
  stmt_.aggregates.push_back(std::move(entry));
}

}  // namespace corvant
