// Operator rules that SQL text alone does not reach: 16-bit arithmetic and its division by
// zero, NULL operands of DOUBLE expressions, signed sums of TINYINT inputs, LIKE patterns and
// the comparison of wide integers.
#include "exec/aggregate.h"
#include "exec/evaluate_node.h"
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

// The type code and the C++ type must agree, which nothing here checks: the bytes are copied in as
// they are, and both lengths come from the size of the C++ type.
template <class T>
ValueRecord Value(std::int16_t type, T v) {
  ValueRecord r = MakeLiteral("");
  r.sqlType = type;
  r.maxLength = sizeof v;
  std::memcpy(r.inlineData.data(), &v, sizeof v);
  r.length = sizeof v;
  return r;
}

// The length alone marks the NULL; the data bytes underneath are zero.
ValueRecord Null(std::int16_t type) {
  ValueRecord r = Value<std::int32_t>(type, 0);
  r.length = kNullLength;
  return r;
}

// The query is prepared only to give the operator functions an execution to work in and is not
// executed. The base fixture owns it, so the pointer stays valid for the whole test.
class EvaluateTest : public ExecTest {
 protected:
  void SetUp() override {
    Open();
    q_ = &Prepare("SELECT NAME FROM SALES_LEDGER");
  }
  // The result gets 8 bytes for DOUBLE and 2 for anything else, so this helper suits DOUBLE,
  // SMALLINT and DATE results but not a 32-bit one.
  ExprNode Node(Op op, std::int16_t resultType, ValueRecord a, ValueRecord b) {
    ExprNode n;
    n.op = op;
    n.operand[0] = std::move(a);
    n.operand[1] = std::move(b);
    n.result.sqlType = resultType;
    n.result.maxLength = resultType == kSqlDouble ? 8 : 2;
    return n;
  }
  Query* q_ = nullptr;
};

// The result type decides: 7 / 0 is NULL as SMALLINT, but 7.0 / 0.0 is 0.0 as DOUBLE.
TEST_F(EvaluateTest, SmallIntDivisionByZeroIsNullAndDoubleByZeroIsZero) {
  ExprNode small = Node(Op::Divide, kSqlSmallInt, Value<std::int16_t>(kSqlSmallInt, 7), Value<std::int16_t>(kSqlSmallInt, 0));
  EvaluateArithmetic(*q_->ex, small);
  EXPECT_EQ(small.result.length, kNullLength);
  ExprNode dbl = Node(Op::Divide, kSqlDouble, Value(kSqlDouble, 7.0), Value(kSqlDouble, 0.0));
  EvaluateArithmetic(*q_->ex, dbl);
  EXPECT_EQ(LoadAs<double>(ValueData(dbl.result)), 0.0);
  // A date plus days in 16-bit arithmetic.
  ExprNode date = Node(Op::Add, kSqlDate, Value<std::uint16_t>(kSqlDate, 14611), Value<std::int32_t>(kSqlInteger, 30));
  EvaluateArithmetic(*q_->ex, date);
  EXPECT_EQ(LoadAs<std::uint16_t>(ValueData(date.result)), 14641);
}

// A NULL operand counts as zero in a DOUBLE sum, so NULL + 5.0 is 5.0, whereas a SMALLINT sum with
// a NULL is NULL.
TEST_F(EvaluateTest, NullOperandsOfDoubleAndSmallIntExpressions) {
  ExprNode dbl = Node(Op::Add, kSqlDouble, Null(kSqlDouble), Value(kSqlDouble, 5.0));
  EvaluateArithmetic(*q_->ex, dbl);
  EXPECT_EQ(LoadAs<double>(ValueData(dbl.result)), 5.0);
  ExprNode small = Node(Op::Add, kSqlSmallInt, Null(kSqlSmallInt), Value<std::int16_t>(kSqlSmallInt, 5));
  EvaluateArithmetic(*q_->ex, small);
  EXPECT_EQ(small.result.length, kNullLength);
  // Text operands of arithmetic are refused.
  ExprNode text = Node(Op::Add, kSqlDouble, Value<std::int32_t>(kSqlVarChar, 0), Value(kSqlDouble, 5.0));
  try {
    EvaluateArithmetic(*q_->ex, text);
    // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.code(), DiagCode::SyntaxInvalidExpression);
  }
}

// The integer pairs are chosen so that a comparison by subtraction would overflow: 2147483647 -
// (-1) does not fit 32 bits, and 30000 - (-30000) is 60000, too large for 16.
TEST_F(EvaluateTest, ComparisonsOfWideIntegersAndNullRules) {
  const ValueRecord big = Value<std::int32_t>(kSqlInteger, 2147483647);
  const ValueRecord minus = Value<std::int32_t>(kSqlInteger, -1);
  EXPECT_TRUE(CompareOperands(Op::Greater, kSqlInteger, big, minus, true));
  const ValueRecord high = Value<std::int16_t>(kSqlSmallInt, 30000);
  const ValueRecord low = Value<std::int16_t>(kSqlSmallInt, -30000);
  EXPECT_TRUE(CompareOperands(Op::Greater, kSqlSmallInt, high, low, true));
  const ValueRecord n = Null(kSqlInteger);
  // Two NULLs compare as equal and a NULL differs from a value, unlike standard SQL, where both
  // results would be unknown.
  EXPECT_TRUE(CompareOperands(Op::Equal, kSqlInteger, n, n, true));
  EXPECT_TRUE(CompareOperands(Op::NotEqual, kSqlInteger, n, big, true));
  EXPECT_FALSE(CompareOperands(Op::Greater, kSqlInteger, n, big, true));
  // 0.1 + 0.2 is not exactly 0.3 in binary, so this passes only if doubles are compared with some
  // tolerance.
  EXPECT_TRUE(CompareOperands(Op::Equal, kSqlDouble, Value(kSqlDouble, 0.1 + 0.2), Value(kSqlDouble, 0.3), true));
}

// Case is ignored, % takes any run including an empty one, and _ takes exactly one character.
// "A_p%" matches "Alpha" as A, l, p and the rest "ha". The long last case has no c to find, so a
// matcher that retries every split for every % would take very long to fail.
TEST(LikeMatch, Patterns) {
  struct Case { const char* text; const char* pattern; bool match; };
  const Case cases[] = {
      {"Alpha", "alpha", true}, {"Alpha", "A%", true},  {"Alpha", "%HA", true}, {"Alpha", "A_p%", true},
      {"Alpha", "A_x%", false}, {"", "%", true},        {"", "_", false},     {"abc", "a%c%", true},
      {"aaaaaaaaaaaaaaaaaaaab", "%a%a%a%a%a%a%c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LikeMatch(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
}

// The byte 200 is read as 200 - 256 = -56, and adding 100 gives 44; an unsigned reading would give
// 300.
TEST_F(EvaluateTest, SumOfTinyIntInputsIsSigned) {
  AggregateEntry sum;
  sum.input = Value<std::uint8_t>(kSqlTinyInt, 200);
  sum.result.sqlType = kSqlDouble;
  sum.result.maxLength = 8;
  sum.result.aggKind = AggKind::Sum;
  sum.result.kind = ValueKind::Agg;
  q_->stmt.aggregates.push_back(sum);
  // The reset has to come before the first accumulation, which adds to whatever the result holds.
  ResetAggregates(*q_->ex);
  AccumulateAggregates(*q_->ex);
  // The entry was copied into the statement, so the next input has to be changed there and not in
  // the local variable.
  q_->stmt.aggregates[0].input.inlineData[0] = 100;
  AccumulateAggregates(*q_->ex);
  EXPECT_EQ(LoadAs<double>(ValueData(q_->stmt.aggregates[0].result)), 44.0);
}

}  // namespace
}  // namespace corvant::exec_test
