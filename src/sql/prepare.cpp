// Preparation of one SELECT statement, step by step: tokenize; FROM; the select list; ON
// conditions; WHERE with the outer-join stages; ORDER BY; GROUP BY; index planning; HAVING;
// the aggregate checks; condition sets and filters; result modes and buffer sizes.
#include "sql/prepare.h"

#include <algorithm>
#include <new>
#include <string>

#include "diag/error.h"
#include "sql/planning_stages.h"
#include "sql/sql_limits.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

TokenCursor CursorOf(const PreparedStatement& stmt, Clause clause) {
  return TokenCursor(stmt.tokens.List(clause).tokens);
}

// A clause keyword with no tokens after it counts as absent, so stmt.where or stmt.having keeps
// its initial True.
bool HasTokens(const PreparedStatement& stmt, Clause clause) {
  const ClauseList& list = stmt.tokens.List(clause);
  return list.present && !list.tokens.empty();
}

// Parses a condition list; a failure without a message of its own becomes `message`, with
// the token where the parse stopped.
void ParseClauseCondition(StatementBuilder& builder, TokenCursor at, ValueRecord& out, DiagCode message) {
  try {
    builder.ParseWholeCondition(at, out);
  } catch (const ParseFailure&) {
    builder.FailNear(message, at);
  }
}

// The statement's first word, for the detail of a statement that is no SELECT.
std::string FirstWord(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_first_of(" \t\r\n(;", begin);
  return std::string(text.substr(begin, std::min<std::size_t>(end == std::string_view::npos ? text.size() : end, begin + 32) - begin));
}

class Preparation {
 public:
  Preparation(PreparedStatement& stmt, const BindContext& ctx, const StatementOptions& options, bool plan)
      : stmt_(stmt), ctx_(ctx), options_(options), plan_(plan), builder_(stmt, ctx) {}

  void Run(std::string_view text) {
    if (text.empty() || text.size() > sql_limits::kMaxStatementLength) Fail(DiagCode::InvalidStringOrBufferLength);
    // A NUL inside the given length would end the text early and drop what follows it
    // unseen (a character the client's conversion could not map often arrives as one): only
    // NULs may follow it, as when a client counts the terminator in the length.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
      if (text.find_first_not_of('\0', nul) != std::string_view::npos) Fail(DiagCode::SyntaxError);
      text = text.substr(0, nul);
    }
    auto tokens = TokenizeStatement(text, options_.maxRows);
    if (!tokens) {
      const std::string first = FirstWord(text);
      Fail(DiagCode::SyntaxInvalidKeyWordSpecification,
           "Only SELECT statements are read" + (first.empty() ? std::string() : "; this one begins with \"" + first + "\""));
    }
    // A quote left open would make the rest of the text one literal.
    if (tokens->openQuote) Fail(DiagCode::SyntaxError, "A quote is not closed");
    stmt_.tokens = std::move(*tokens);
    // A closing semicolon ends the statement in every clause, not only in FROM.
    for (std::size_t i = 0; i < stmt_.tokens.lists.size(); ++i) {
      if (i == static_cast<std::size_t>(Clause::From)) continue;
      auto& list = stmt_.tokens.lists[i].tokens;
      while (!list.empty() && list.back().StartsWith(';')) list.pop_back();
    }
    stmt_.rowLimit = stmt_.tokens.rowLimit;
    builder_.NewConditionSet(0);

    ParseFrom();
    ParseSelectList();
    ParseOnConditions();
    ParseWhere();
    ParseOrderAndGroup();
    if (plan_ && ctx_.useIndex) PlanIndexes(stmt_, ctx_);
    ParseHaving();
    builder_.ValidateAggregates();
    stmt_.rowLocatorSize = stmt_.tables.size() * 8;
    if (plan_) {
      MarkSetHeads(stmt_, ctx_);
      AssignConditionSets(stmt_, ctx_);
      if (ctx_.filterTable) PushDownFilters(stmt_, ctx_);
      TracePlan(stmt_, ctx_);
    }
    SetResultModes();
    Trace("\r\npass SQLPrepare}\r\n");
  }

 private:
  void Trace(std::string_view text) const {
    if (ctx_.tracePrepare) ctx_.tracePrepare(text);
  }

  void ParseFrom() {
    builder_.SetClause(CurrentClause::Tables);
    TokenCursor at = CursorOf(stmt_, Clause::From);
    builder_.ParseTables(at, 0);
    Trace("\r\ndone tables, ");
  }

  void ParseSelectList() {
    builder_.SetClause(CurrentClause::Select);
    builder_.ParseColumns(CursorOf(stmt_, Clause::Select));
    Trace("\r\ndone columns, ");
  }

  void ParseOnConditions() {
    builder_.SetClause(CurrentClause::Condition, "an ON condition");
    const auto fromTokens = std::span<const Token>(stmt_.tokens.List(Clause::From).tokens);
    for (std::size_t t = 0; t < stmt_.tables.size(); ++t) {
      if (!stmt_.tables[t].hasOnCondition) continue;
      builder_.NewConditionSet(0);
      const auto set = static_cast<std::uint16_t>(stmt_.conditionSets.size() - 1);
      stmt_.tables[t].conditionSet = set;
      const TableEntry& table = stmt_.tables[t];
      TokenCursor at(fromTokens.subspan(table.onBegin, table.onEnd - table.onBegin));
      ValueRecord condition;
      ParseClauseCondition(builder_, at, condition, DiagCode::SyntaxInvalidOuterJoinSpecification);
      if (condition.kind != ValueKind::Cond) Fail(DiagCode::SyntaxInvalidOuterJoinSpecification);
      stmt_.conditionSets[set].condition = condition;
    }
  }

  void ParseWhere() {
    if (HasTokens(stmt_, Clause::Where)) {
      builder_.SetClause(CurrentClause::Condition);
      ParseClauseCondition(builder_, CursorOf(stmt_, Clause::Where), stmt_.where,
                           DiagCode::SyntaxInvalidFilterInWHEREClause);
      if (plan_) {
        AnalyseOuterJoins(stmt_, ctx_);
        AssignJoinSets(stmt_, ctx_);
        RewriteOuterJoins(stmt_, ctx_);
      }
      // Tested after the outer-join stages, so it judges what they left in stmt_.where and not
      // only what the parser built.
      if (stmt_.where.kind != ValueKind::Cond && stmt_.where.kind != ValueKind::True) {
        Fail(DiagCode::SyntaxInvalidWHERECondition);
      }
    }
    Trace("\r\ndone conditions, ");
  }

  void ParseOrderAndGroup() {
    builder_.SetClause(CurrentClause::Order);
    builder_.ParseOrderBy(CursorOf(stmt_, Clause::Order));
    Trace("\r\ndone orders ");
    builder_.SetClause(CurrentClause::Group);
    builder_.ParseGroupBy(CursorOf(stmt_, Clause::Group));
    Trace("\r\ndone groups ");
  }

  void ParseHaving() {
    builder_.SetClause(CurrentClause::Having);
    if (!HasTokens(stmt_, Clause::Having)) return;
    ParseClauseCondition(builder_, CursorOf(stmt_, Clause::Having), stmt_.having,
                         DiagCode::SyntaxInvalidFilterInHAVINGClause);
    if (stmt_.having.kind != ValueKind::Cond) Fail(DiagCode::SyntaxInvalidHAVINGCondition);
    // HAVING alone makes this an aggregate statement, even without an aggregate function or GROUP
    // BY; SetResultModes then turns locator rows off and materializes the result.
    stmt_.hasAggregates = true;
    Trace("\r\ndone having, ");
  }

  void SetResultModes() {
    const bool orderWithoutGroup = !stmt_.sort.empty() && stmt_.group.empty();
    stmt_.scrollableCursor = options_.cursorType != kCursorForwardOnly;
    stmt_.locatorRows = (options_.cursorType == kCursorKeysetDriven || options_.cursorType == kCursorDynamic) &&
                        !stmt_.hasAggregates;
    // The two modes do not exclude each other: a keyset cursor without aggregates but with ORDER
    // BY and no GROUP BY has both locatorRows and materializeRows set. A forward-only cursor has
    // only materializeRows.
    stmt_.materializeRows = stmt_.hasAggregates || !stmt_.locatorRows || orderWithoutGroup;
    stmt_.groupSortOff = orderWithoutGroup;
    // Each column adds 4 bytes to its record, and the larger total fits either layout: an
    // aggregation record of 100 bytes with 3 columns needs 112, a result record of 96 bytes with 5
    // columns needs 116, so the size is 116.
    const std::size_t aggSize = stmt_.aggRecordLength + 4 * stmt_.aggColumns.size();
    const std::size_t resultSize = stmt_.resultRecordLength + 4 * stmt_.resultColumns.size();
    stmt_.workRecordSize = aggSize > resultSize ? aggSize : resultSize;
  }

  PreparedStatement& stmt_;
  const BindContext& ctx_;
  const StatementOptions& options_;
  const bool plan_;  // run the planning stages after parsing
  StatementBuilder builder_;
};

// The order of the handlers matters: DriverError is rethrown unchanged before the catch-all could
// replace its code with InternalException. The statement is local, so a failure discards whatever
// was built so far.
PreparedStatement PrepareWith(std::string_view text, const BindContext& ctx, const StatementOptions& options,
                              bool plan) {
  PreparedStatement stmt;
  try {
    Preparation(stmt, ctx, options, plan).Run(text);
  } catch (const DriverError&) {
    throw;
  } catch (const std::bad_alloc&) {
    Fail(DiagCode::OutOfMemory);
  } catch (const ParseFailure&) {
    Fail(DiagCode::OutOfMemory);  // a clause routine that failed without a message
  } catch (...) {
    Fail(DiagCode::InternalException);
  }
  return stmt;
}

}  // namespace

PreparedStatement Prepare(std::string_view text, const BindContext& ctx, const StatementOptions& options) {
  return PrepareWith(text, ctx, options, true);
}

// With planning off, the ON condition sets, result modes and buffer sizes are still filled in,
// while the useIndex and filterTable checks in Run have no effect.
PreparedStatement ParseStatement(std::string_view text, const BindContext& ctx, const StatementOptions& options) {
  return PrepareWith(text, ctx, options, false);
}

}  // namespace corvant
