// Operator look-up. Tokens match without regard to case; quoted tokens never match.
#include "sql/operator_table.h"

#include <array>
#include <string_view>

namespace corvant {
namespace {

// Recognises operators and aggregate names by comparing tokens with constant tables.
// LookupOperator tries the arithmetic table first and then, where conditions are allowed, the
// condition table, combining NOT and IS with the words after them through Negated. It only peeks,
// and reports the number of tokens spanned so that the caller can step over them. AggregateNamed
// works separately, on a single token.
struct OperatorRow {
  std::string_view token;
  Op op;
};

constexpr std::array<OperatorRow, 7> kArithmetic = {{
    {"+", Op::Add}, {"-", Op::Subtract}, {"*", Op::Multiply}, {"/", Op::Divide},
    {"&", Op::BitAnd}, {"|", Op::BitOr}, {"^", Op::BitXor},
}};

constexpr std::array<OperatorRow, 17> kCondition = {{
    {"NOT", Op::Not},       {"AND", Op::And},       {"OR", Op::Or},          {"LIKE", Op::Like},
    {"=", Op::Equal},       {"<>", Op::NotEqual},   {"!=", Op::NotEqualBang}, {">=", Op::GreaterEqual},
    {"<=", Op::LessEqual},  {">", Op::Greater},     {"<", Op::Less},         {"*=", Op::OuterLeft},
    {"=*", Op::OuterRight}, {"IN", Op::In},         {"BETWEEN", Op::Between}, {"IS", Op::Is},
    {"NULL", Op::IsNull},
}};

// The order must agree with the AggKind values from 0 up, because AggregateNamed casts the
// position: AVG, at index 2, becomes the AggKind whose value is 2.
constexpr std::array<std::string_view, 5> kAggregateNames = {"COUNT", "SUM", "AVG", "MIN", "MAX"};

template <std::size_t N>
Op Find(const std::array<OperatorRow, N>& table, const Token* t) {
  // Lets LookupOperator hand over whatever Peek returns without testing for null itself.
  if (t == nullptr) return Op::None;
  for (const auto& row : table) {
    if (t->Is(row.token)) return row.op;
  }
  return Op::None;
}

// The operator a word after NOT (or IS NOT) makes.
Op Negated(Op op) {
  switch (op) {
    case Op::Like: return Op::NotLike;
    case Op::Equal: return Op::NotEqual;
    // Negating a range moves equality to the other side: NOT >= becomes <, and NOT > becomes <=.
    case Op::GreaterEqual: return Op::Less;
    case Op::LessEqual: return Op::Greater;
    case Op::Greater: return Op::LessEqual;
    case Op::Less: return Op::GreaterEqual;
    case Op::In: return Op::NotIn;
    case Op::Between: return Op::NotBetween;
    case Op::IsNull: return Op::IsNotNull;
    // NOT and IS are only parts of combinations: a second one makes no operator.
    case Op::Not:
    case Op::Is: return Op::None;
    default: return op;
  }
}

}  // namespace

OperatorMatch LookupOperator(const TokenCursor& at, bool conditionsAllowed) {
  if (Op op = Find(kArithmetic, at.Peek()); op != Op::None) return {op, 1};
  if (!conditionsAllowed) return {};
  const Op first = Find(kCondition, at.Peek());
  if (first == Op::None) return {};
  if (first != Op::Not && first != Op::Is) return {first, 1};
  const Op second = Find(kCondition, at.Peek(1));
  // NOT or IS before anything outside kCondition, such as a column name, counts as no operator and
  // spans 0 tokens.
  if (second == Op::None) return {};
  if (first == Op::Is) {
    if (second == Op::IsNull) return {Op::IsNull, 2};
    if (second != Op::Not) return {};
    // IS NOT NULL arrives here as Is, Not and IsNull; Negated turns the last into IsNotNull, and
    // the match spans 3 tokens.
    const Op third = Find(kCondition, at.Peek(2));
    if (third == Op::None) return {};
    const Op negated = Negated(third);
    return negated == Op::None ? OperatorMatch{} : OperatorMatch{negated, 3};
  }
  const Op negated = Negated(second);
  return negated == Op::None ? OperatorMatch{} : OperatorMatch{negated, 2};
}

AggKind AggregateNamed(const Token& token) {
  for (std::size_t i = 0; i < kAggregateNames.size(); ++i) {
    if (token.Is(kAggregateNames[i])) return static_cast<AggKind>(i);
  }
  return AggKind::None;
}

}  // namespace corvant
