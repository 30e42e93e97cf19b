// The routines that turn the clause lists of one statement into its prepared structures:
// name binding, the condition parser, the expression builder and the clause parsers. One
// builder serves one prepare; it appends to the statement's lists and never reads text.
//
// Failures: a routine that knows its message throws DriverError with it; one that does not
// throws ParseFailure, which the clause routine turns into its own message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diag/diagnostic_code.h"
#include "sql/bind_context.h"
#include "sql/prepared_statement.h"
#include "sql/token_cursor.h"

namespace corvant {

struct ParseFailure {};

// The clause being parsed; decides which operators and literals a token may be.
enum class CurrentClause : std::uint16_t { Tables = 0, Select = 1, Condition = 2, Order = 3, Group = 4, Having = 5 };

class StatementBuilder {
 public:
  StatementBuilder(PreparedStatement& stmt, const BindContext& ctx) : stmt_(stmt), ctx_(ctx) {}

  // The clause, and how a detail record names it ("the FROM clause"; empty: the clause's
  // usual name).
  void SetClause(CurrentClause clause, std::string_view where = {}) noexcept {
    clause_ = clause;
    where_ = where;
  }
  CurrentClause Clause() const noexcept { return clause_; }
  // Fails with the code, and a detail record naming the token at `at` and the clause.
  [[noreturn]] void FailNear(DiagCode code, const TokenCursor& at) const;
  // "Column not found" for the name at `at` (after its qualifier and "." when qualified),
  // naming the tables it was looked for in.
  [[noreturn]] void FailUnknownColumn(const TokenCursor& at, bool qualified) const;

  // Name binding.
  void AddTable(TokenCursor& at);
  // The field the token (or qualifier . name) names, added when new; nullopt when no column
  // matches. Leaves `at` on the name token. Throws "Column ambiguous".
  std::optional<std::uint16_t> FindField(TokenCursor& at, bool* qualified = nullptr);
  std::uint16_t AddField(std::uint16_t table, const CatalogColumn& column);
  ValueRecord BindField(std::uint16_t field);

  // Expressions, conditions and aggregates.
  void ParseCondition(TokenCursor& at, ValueRecord& out);
  void AddExpr(ValueRecord& out, ExprNode& node);
  void AddColAgg(ValueRecord& value);
  void AddColRes(const ValueRecord& value);
  void AddAgg(ValueRecord& value, AggKind code);
  void ValidateAggregates();
  std::string NextExprName();

  // Clauses.
  void ParseTables(TokenCursor& at, int depth);
  void ParseColumns(TokenCursor at);
  void ParseOrderBy(TokenCursor at);
  void ParseGroupBy(TokenCursor at);
  // Parses a whole condition list (ON, WHERE, HAVING) into out; ParseFailure when the list
  // holds more than one condition.
  void ParseWholeCondition(TokenCursor& at, ValueRecord& out);
  void NewConditionSet(std::uint16_t parent);

 private:
  void ParseOperand(TokenCursor& at, ValueRecord& out);
  void BindValue(TokenCursor& at, ValueRecord& out);
  void ParseEscapeLiteral(TokenCursor& at, ValueRecord& out);
  ValueRecord ParseInList(TokenCursor& at, Op op);
  ValueRecord BuildBetween(const ValueRecord& tested, const ValueRecord& low, const ValueRecord& high, Op op);
  bool AliasStep(TokenCursor& at, ValueRecord& out) const;
  bool ExpandStar(TokenCursor& at);
  // One expression of a select, order or group list; a failure without a message of its
  // own becomes `failure`.
  ValueRecord ParseListItem(TokenCursor& at, DiagCode failure);
  void NameSelectLiteral(ValueRecord& item);
  std::optional<std::uint16_t> SelectListAlias(const TokenCursor& at);
  void ApplyArithmeticRules(ExprNode& node);
  void ApplyBitwiseRules(ExprNode& node);
  void ApplyConditionRules(ExprNode& node, bool check);
  void Trace(const TraceLine& line, std::string_view text) const {
    if (line) line(text);
  }
  std::string DescribeValue(const ValueRecord& v) const;

  PreparedStatement& stmt_;
  const BindContext& ctx_;
  CurrentClause clause_ = CurrentClause::Tables;
  std::string_view where_;
  int depth_ = 0;  // open parentheses of the condition being parsed

  friend class NestingGuard;
};

// Refuses a nesting level beyond the bound with ParseFailure.
class NestingGuard {
 public:
  explicit NestingGuard(int& depth);
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

[[noreturn]] inline void FailUnposted() { throw ParseFailure{}; }

// Throws "Out of memory" when a list has reached its bound.
void EnsureRoom(std::size_t count, std::size_t limit);

}  // namespace corvant
