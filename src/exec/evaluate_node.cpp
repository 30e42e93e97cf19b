#include "exec/evaluate_node.h"

#include <cmath>
#include <cstring>

#include "diag/error.h"
#include "exec/evaluate_value.h"
#include "exec/execute_state.h"
#include "sql/like_pattern.h"

namespace corvant {
namespace {

constexpr unsigned kLess = ComparisonRule::kLess;
constexpr unsigned kEqual = ComparisonRule::kEqual;
constexpr unsigned kGreater = ComparisonRule::kGreater;
// OLE date of day number 0 (day 1 is 1 January 1970, OLE date 25569).
constexpr double kOleDayOffset = 25568.0;

unsigned OutcomeMask(Op op) {
  switch (op) {
    case Op::Like:
    case Op::Equal:
    case Op::OuterLeft:   // outer-join equalities not rewritten by planning compare as =
    case Op::OuterRight: return kEqual;
    case Op::NotEqual:
    case Op::NotEqualBang:
    case Op::NotLike: return kLess | kGreater;
    case Op::GreaterEqual: return kGreater | kEqual;
    case Op::LessEqual: return kLess | kEqual;
    case Op::Greater: return kGreater;
    case Op::Less: return kLess;
    // An empty set accepts no outcome, so an operator that is no comparison gives false.
    default: return 0;
  }
}

// True for LIKE and the outer-join operators too, but not for >= and <=, whose masks are 6 and 3.
bool IsEqualityOp(Op op) { return OutcomeMask(op) == kEqual; }
bool IsInequalityOp(Op op) { return op == Op::NotEqual || op == Op::NotEqualBang || op == Op::NotLike; }

int CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(CompareCase(a[i]));
    const auto cb = static_cast<unsigned char>(CompareCase(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Integers for the INTEGER comparison: TINYINT and SMALLINT as their unsigned stored forms.
std::int64_t IntegerOperand(const ValueRecord& v) {
  const std::byte* at = ValueData(v);
  switch (v.sqlType) {
    case kSqlTinyInt: return LoadAs<std::uint8_t>(at);
    case kSqlSmallInt: return LoadAs<std::uint16_t>(at);
    // The fraction is dropped, so under an INTEGER comparison 2.7 equals 2.
    case kSqlDouble: case kSqlFloat: case kSqlReal: return static_cast<std::int64_t>(NumberAsDouble(v));
    default: return LoadAs<std::int32_t>(at);
  }
}

// SMALLINT comparison: 16-bit values (a TINYINT as its byte), compared as signed numbers.
std::int32_t SmallOperand(const ValueRecord& v) {
  const std::byte* at = ValueData(v);
  if (v.sqlType == kSqlTinyInt) return LoadAs<std::uint8_t>(at);
  // Here the stored bytes 0xFFFF are -1, while IntegerOperand reads them as 65535.
  return LoadAs<std::int16_t>(at);
}

double TimestampOperand(const ValueRecord& v) {
  if (v.sqlType == kSqlDate) {
    const std::uint16_t day = LoadAs<std::uint16_t>(ValueData(v));
    // Brings a day number onto the OLE scale so that it can be compared with a timestamp: day 1
    // becomes 25569. Day 0, a date without a value, becomes 0.
    return day == 0 ? 0.0 : day + kOleDayOffset;
  }
  return NumberAsDouble(v);
}

double Difference(Op op, std::int16_t type, const ValueRecord& a, const ValueRecord& b) {
  if (type == kSqlChar || type == kSqlVarChar) {
    if (op == Op::Like || op == Op::NotLike) return LikeMatch(ValueText(a), ValueText(b)) ? 0 : 1;
    return CompareTextNoCase(ValueText(a), ValueText(b));
  }
  return ComparedNumber(type, a) - ComparedNumber(type, b);
}

[[noreturn]] void InvalidExpression() { Fail(DiagCode::SyntaxInvalidExpression); }

// Reads without sign, so a SMALLINT of 0xFFFF enters as 65535 and brings no set bits above its own
// 16.
std::int64_t BitwiseOperand(const ValueRecord& v) {
  const std::byte* at = ValueData(v);
  switch (v.sqlType) {
    case kSqlTinyInt: return LoadAs<std::uint8_t>(at);
    case kSqlSmallInt: return LoadAs<std::uint16_t>(at);
    case kSqlInteger: return LoadAs<std::uint32_t>(at);
    default: InvalidExpression();
  }
}

}  // namespace

double ComparedNumber(std::int16_t type, const ValueRecord& v) {
  switch (type) {
    case kSqlTinyInt: return LoadAs<std::int8_t>(ValueData(v));
    case kSqlInteger: return static_cast<double>(IntegerOperand(v));
    case kSqlSmallInt: return SmallOperand(v);
    case kSqlFloat:
    case kSqlReal:
    case kSqlDouble: return NumberAsDouble(v);
    case kSqlTimestamp: return TimestampOperand(v);
    case kSqlDate: return LoadAs<std::uint16_t>(ValueData(v));
    case kSqlTime: return LoadAs<std::uint32_t>(ValueData(v));
    default: return 0;
  }
}

ComparisonRule RuleOf(Op op) { return {OutcomeMask(op), IsEqualityOp(op), IsInequalityOp(op)}; }

bool FromNullRowTable(const StatementExecution& ex, const ValueRecord& v) {
  // Looks at direct columns only; an expression over such a column is not recognized here.
  return v.kind == ValueKind::Field && v.index < ex.fields.size() && ex.scans[ex.fields[v.index].table].nullRow;
}

bool LikeMatch(std::string_view text, std::string_view pattern) { return LikeMatches(text, pattern); }

bool CompareOperands(Op op, std::int16_t type, const ValueRecord& a, const ValueRecord& b, bool hasRecord) {
  const bool na = hasRecord && ValueIsNull(a);
  const bool nb = hasRecord && ValueIsNull(b);
  if (na || nb) return ComparisonHolds(RuleOf(op), na, nb, 0);
  return ComparisonHolds(RuleOf(op), false, false, Difference(op, type, a, b));
}

void SetTruth(ExprNode& node, bool truth) {
  const std::uint16_t value = truth ? 1 : 0;
  std::memcpy(node.result.inlineData.data(), &value, sizeof value);
  // The length also removes a kNullLength left by an earlier evaluation.
  node.result.length = 2;
}

void EvaluateCondition(ExprNode& node, bool hasRecord) {
  if (node.op == Op::And) {
    SetTruth(node, ValueTruth(node.operand[0]) && ValueTruth(node.operand[1]));
  } else if (node.op == Op::Or) {
    SetTruth(node, ValueTruth(node.operand[0]) || ValueTruth(node.operand[1]));
  } else {
    // For a comparison node, result.sqlType holds the type to compare by; the result itself is a
    // 16-bit truth value.
    SetTruth(node, CompareOperands(node.op, node.result.sqlType, node.operand[0], node.operand[1], hasRecord));
  }
}

void EvaluateIn(StatementExecution& ex, ExprNode& node, bool hasRecord) {
  const ValueRecord& list = node.operand[1];
  if (list.kind != ValueKind::InList || list.index >= ex.stmt.inClauses.size()) {
    // Without a usable list the answer is false for IN and for NOT IN alike.
    SetTruth(node, false);
    return;
  }
  InClauseEntry& entry = ex.stmt.inClauses[list.index];
  bool found = false;
  for (const ValueRecord& item : entry.items) {
    // Operator, comparison type and tested value come from the list's own node, not from the IN
    // node that refers to it.
    if (CompareOperands(entry.node.op, entry.node.result.sqlType, entry.node.operand[0], item, hasRecord)) {
      found = true;
      break;
    }
  }
  // The list's result keeps the plain answer; the negation for NOT IN goes into the referring node
  // alone.
  SetTruth(entry.node, found);
  SetTruth(node, node.op == Op::NotIn ? !found : found);
}

// The two branches treat NULL and division by zero differently: with a double result NULL counts
// as 0 and x / 0 gives 0, with a 16-bit result both give NULL.
void EvaluateArithmetic(const StatementExecution& ex, ExprNode& node) {
  ValueRecord& r = node.result;
  bool isNull[2];
  for (int i = 0; i < 2; ++i) isNull[i] = ValueIsNull(node.operand[i]) || FromNullRowTable(ex, node.operand[i]);
  std::byte* out = reinterpret_cast<std::byte*>(r.inlineData.data());
  if (r.sqlType == kSqlDouble) {
    double x[2];
    for (int i = 0; i < 2; ++i) {
      const ValueRecord& v = node.operand[i];
      switch (v.sqlType) {
        case kSqlTinyInt: case kSqlSmallInt: case kSqlInteger: case kSqlFloat: case kSqlReal: case kSqlDouble:
          break;
        // The type is checked whether or not the operand is NULL, so a wrong type fails on the
        // first row evaluated.
        default: InvalidExpression();
      }
      x[i] = isNull[i] ? 0.0 : NumberAsDouble(v);
      // Rounding remains are set to zero, so that dividing by 1e-10 gives 0 and not a huge number.
      if (std::fabs(x[i]) < kEqualTolerance) x[i] = 0.0;
    }
    double value = 0.0;
    switch (node.op) {
      case Op::Add: value = x[0] + x[1]; break;
      case Op::Subtract: value = x[0] - x[1]; break;
      case Op::Multiply: value = x[0] * x[1]; break;
      case Op::Divide: value = x[1] == 0.0 ? 0.0 : x[0] / x[1]; break;
      default: InvalidExpression();
    }
    std::memcpy(out, &value, sizeof value);
    r.length = sizeof value;
    return;
  }
  if (r.sqlType != kSqlSmallInt && r.sqlType != kSqlDate) InvalidExpression();
  std::uint16_t x[2];
  for (int i = 0; i < 2; ++i) {
    const ValueRecord& v = node.operand[i];
    if (v.sqlType != kSqlInteger && v.sqlType != kSqlSmallInt && v.sqlType != kSqlDate) InvalidExpression();
    // Takes two bytes whatever the type, the low ones of an INTEGER: 65537 enters as 1.
    x[i] = LoadAs<std::uint16_t>(ValueData(v));
  }
  r.length = r.maxLength;
  if (isNull[0] || isNull[1]) {
    r.length = kNullLength;
    return;
  }
  std::uint16_t value = 0;
  switch (node.op) {
    case Op::Add: value = static_cast<std::uint16_t>(x[0] + x[1]); break;
    // Wraps at 16 bits: 3 - 5 gives 65534, which a SMALLINT reader sees as -2.
    case Op::Subtract: value = static_cast<std::uint16_t>(x[0] - x[1]); break;
    case Op::Multiply: value = static_cast<std::uint16_t>(x[0] * x[1]); break;
    case Op::Divide:
      if (x[1] == 0) {
        r.length = kNullLength;
        return;
      }
      value = static_cast<std::uint16_t>(x[0] / x[1]);
      break;
    default: InvalidExpression();
  }
  // The length was set to maxLength, which can be more than the two bytes written, so the rest is
  // zeroed first.
  std::memset(out, 0, std::min<std::size_t>(std::max<std::uint32_t>(r.maxLength, 2), kInlineDataSize));
  std::memcpy(out, &value, sizeof value);
}

void EvaluateBitwise(const StatementExecution& ex, ExprNode& node, bool hasRecord) {
  ValueRecord& r = node.result;
  bool isNull = false;
  for (const ValueRecord& v : node.operand) {
    isNull = isNull || ValueIsNull(v) || (!hasRecord && FromNullRowTable(ex, v));
  }
  std::size_t size = 0;
  switch (r.sqlType) {
    case kSqlTinyInt: size = 1; break;
    case kSqlSmallInt: size = 2; break;
    case kSqlInteger: size = 4; break;
    default: InvalidExpression();
  }
  // Loaded before the NULL exit, so an operand of a wrong type raises the error even when it is
  // NULL.
  const std::int64_t a = BitwiseOperand(node.operand[0]);
  const std::int64_t b = BitwiseOperand(node.operand[1]);
  if (isNull) {
    r.length = kNullLength;
    return;
  }
  std::uint32_t value = 0;
  switch (node.op) {
    case Op::BitAnd: value = static_cast<std::uint32_t>(a & b); break;
    case Op::BitOr: value = static_cast<std::uint32_t>(a | b); break;
    case Op::BitXor: value = static_cast<std::uint32_t>(a ^ b); break;
    default: InvalidExpression();
  }
  // Copies the low bytes, which come first in memory: a TINYINT result of 0x1FF keeps 0xFF.
  std::memcpy(r.inlineData.data(), &value, size);
  r.length = static_cast<std::uint32_t>(size);
}

}  // namespace corvant
