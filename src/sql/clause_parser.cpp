// The clause parsers: FROM (tables, JOIN ... ON, parenthesised join groups, {oj ...}),
// the select list with its star items and aliases, ORDER BY and GROUP BY.
#include "diag/error.h"
#include "sql/error_details.h"
#include "sql/literal_values.h"
#include "sql/names.h"
#include "sql/sql_limits.h"
#include "sql/sql_text.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

bool IsJoinWord(const TokenCursor& at) {
  return at.Is("JOIN") || at.Is("INNER") || at.Is("OUTER") || at.Is("LEFT") || at.Is("RIGHT");
}

// Reads the join words at the cursor. JOIN and INNER JOIN give an inner join, LEFT [OUTER]
// JOIN a left and RIGHT [OUTER] JOIN a right one; no words give None; any other
// combination gives nothing.
std::optional<JoinType> ParseJoinWords(TokenCursor& at) {
  std::string words;
  int count = 0;
  // No valid form has more than three words, so a fourth join word stays at the cursor. The words
  // are upper-cased and joined by single blanks, so that "left outer join" is compared as "LEFT
  // OUTER JOIN" below.
  while (count < 3 && IsJoinWord(at)) {
    if (count > 0) words += ' ';
    std::string word = at.Current().text;
    for (char& c : word) c = UpperAscii(c);
    words += word;
    at.Next();
    ++count;
  }
  if (count == 0) return JoinType::None;
  if (words == "JOIN" || words == "INNER JOIN") return JoinType::Inner;
  if (words == "LEFT JOIN" || words == "LEFT OUTER JOIN") return JoinType::Left;
  if (words == "RIGHT JOIN" || words == "RIGHT OUTER JOIN") return JoinType::Right;
  // The cursor has already moved past the words here, so the caller reports its error from behind
  // them. With no words at all it has not moved.
  return std::nullopt;
}

// Position of the ")" that closes the parenthesis level at `from`, or of the first token
// beginning with `stop` at that level; the list size when there is none.
std::size_t FindClose(const TokenCursor& at, std::size_t from, char stop) {
  // Level 0 is the level of `from` itself, so callers must start behind the "(" whose partner they
  // want. Started on the "a" of "( a = ( b ) )", the scan goes up and down once for the inner pair
  // and returns the last ")".
  const auto tokens = at.Tokens();
  int level = 0;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (tokens[i].StartsWith('(')) ++level;
    if (tokens[i].StartsWith(')')) {
      if (level == 0) return i;
      --level;
    }
    // A `stop` of 0 switches this test off, and only a ")" can then end the scan.
    if (stop != 0 && level == 0 && tokens[i].StartsWith(stop)) return i;
  }
  return tokens.size();
}

}  // namespace

// The new set's index is the list size before the call; `parent` is the index of the set it is
// nested in.
void StatementBuilder::NewConditionSet(std::uint16_t parent) {
  EnsureRoom(stmt_.conditionSets.size(), sql_limits::kMaxListEntries);
  ConditionSet set;
  set.parent = parent;
  stmt_.conditionSets.push_back(std::move(set));
}

// Reads one level of the FROM list and calls itself for a "(" that opens the level. All levels
// append to the same stmt_.tables, so once a group has added its tables the loop below expects
// join words or a comma next. Only the call with depth 0 insists that nothing is left over.
void StatementBuilder::ParseTables(TokenCursor& at, int depth) {
  if (at.AtEnd()) FailNear(DiagCode::SyntaxNoTablesSpecified, at);
  if (depth > sql_limits::kMaxNestingDepth) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
  bool escape = false;
  if (at.Is("(")) {
    at.Next();
    // Every error from inside the group leaves with the code SyntaxInvalidTableSpecification,
    // whatever code it was raised with; only the details can tell the cases apart.
    try {
      ParseTables(at, depth + 1);
    } catch (const DriverError& inner) {
      // What went wrong inside the group stays told.
      if (!inner.details().empty()) throw DriverError(DiagCode::SyntaxInvalidTableSpecification, inner.details());
      FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    } catch (const ParseFailure&) {
      FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    }
    // The inner call stops at the ")" without taking it. A ";" or the end of the text stops it as
    // well, and is refused here.
    if (!at.StartsWith(')')) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    at.Next();
  } else if (at.Is("{")) {
    escape = true;
    at.Next();
    if (!at.Is("OJ")) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    at.Next();
    if (at.AtEnd()) FailNear(DiagCode::SyntaxNoTablesSpecified, at);
  }

  const char onStop = escape ? '}' : 0;
  // A ")" or ";" ends the loop at any depth. Whether it is allowed there is decided afterwards, by
  // the caller for a group and by the last check for depth 0.
  while (!at.AtEnd() && !at.StartsWith(')') && !at.StartsWith(';') && !(escape && at.StartsWith('}'))) {
    JoinType join = JoinType::None;
    if (!stmt_.tables.empty()) {
      const std::optional<JoinType> words = ParseJoinWords(at);
      if (!words) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
      join = *words;
      if (join == JoinType::None) {
        if (!at.Is(",")) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
        at.Next();
        // A comma with nothing behind it ends the list instead of asking for another table.
        if (at.AtEnd() || at.StartsWith(')')) break;
      }
    }
    AddTable(at);
    // The first table and those after a comma have no ON condition.
    if (join == JoinType::None) continue;

    if (!at.Is("ON")) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    at.Next();
    // The partner index is size() - 2, which would wrap with fewer than two tables. With three
    // tables in the list the new one is index 2 and its partner index 1, the table read just
    // before it.
    if (stmt_.tables.size() < 2) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    TableEntry& joined = stmt_.tables.back();
    joined.joinType = join;
    joined.joinPartner = static_cast<std::uint16_t>(stmt_.tables.size() - 2);
    joined.hasOnCondition = true;
    // The condition is not parsed here. Only its token range is kept, from onBegin up to but not
    // including onEnd.
    joined.onBegin = static_cast<std::uint32_t>(at.Position());
    std::size_t end;
    bool more = false;
    // Only a parenthesised condition can be followed by another join. In "A JOIN B ON (x = y) JOIN
    // C ON z = w" the first range is "(x = y)" and `more` keeps the loop going; without the
    // parentheses the second join would fall into the first condition's range.
    if (!at.Is("(")) {
      // The condition runs to the end of its group, of the escape or of the FROM list.
      end = FindClose(at, at.Position(), onStop);
      if ((depth > 0 || escape) && end == at.Tokens().size()) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    } else {
      // A parenthesised condition ends at its ")"; only join words may follow it.
      end = FindClose(at, at.Position() + 1, 0);
      // The step past the ")" puts it inside the range, so the condition is kept with both its
      // parentheses.
      if (end < at.Tokens().size()) ++end;
      at.SetPosition(end);
      more = IsJoinWord(at);
    }
    joined.onEnd = static_cast<std::uint32_t>(end);
    at.SetPosition(end);
    if (!more) break;
  }

  if (escape) {
    if (!at.StartsWith('}')) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
    at.Next();
  }
  if (depth == 0) {
    // Nothing but a closing semicolon may follow the table list.
    while (at.StartsWith(';')) at.Next();
    if (!at.AtEnd()) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
  }
}

// Handles "*" and "t.*". It returns false with the cursor unmoved when neither stands there, so
// that ParseColumns can read the same tokens as an ordinary item.
bool StatementBuilder::ExpandStar(TokenCursor& at) {
  std::optional<std::string> qualifier;
  std::size_t starAt = 0;
  if (at.Is(".", 1)) {
    qualifier = ToCatalogForm(at.Current().text, ctx_.separator);
    starAt = 2;
  }
  if (!at.Is("*", starAt)) return false;
  at.Next(starAt + 1);
  bool matched = false;
  for (std::size_t t = 0; t < stmt_.tables.size(); ++t) {
    const TableEntry& table = stmt_.tables[t];
    // Both names are brought to catalog form first, so that different spellings of one table name
    // can match.
    if (qualifier && !EqualsNoCase(ToCatalogForm(table.name, ctx_.separator), *qualifier)) continue;
    matched = true;
    // Columns are added table by table in FROM order: "*" over tables of 3 and 2 columns adds 5
    // values.
    for (const CatalogColumn& column : ColumnsOf(*table.table)) {
      const std::uint16_t field = AddField(static_cast<std::uint16_t>(t), column);
      ValueRecord value = BindField(field);
      AddColAgg(value);
      AddColRes(value);
    }
  }
  // A qualifier that names no table of the statement would silently add nothing.
  if (!matched) {
    // An unqualified star also ends here when the statement has no tables.
    Fail(DiagCode::SyntaxInvalidColumnSpecification, UnknownColumnDetail(qualifier, "*", stmt_.tables, ctx_.separator));
  }
  return true;
}

// Gives a select-list literal its column type, length and name. It must run before the literal is
// stored and converted, since the conversion works on the record filled in here.
void StatementBuilder::NameSelectLiteral(ValueRecord& item) {
  if (EqualsNoCase(item.text, "#S_C_H#")) {
    item.sqlType = kSqlVarChar;
    item.length = item.maxLength = 7;
    if (item.name.empty()) item.name = "#S_C_H#";
    return;
  }
  // The name is drawn even when the item has an alias, which then wins below.
  const std::string generated = NextExprName();
  switch (item.sqlType) {
    case kSqlDate: item.length = item.maxLength = 2; break;
    case kSqlTime: item.length = item.maxLength = 4; break;
    case kSqlTimestamp: item.length = item.maxLength = 8; break;
    default:
      // A plain number is returned as an 8-byte double, whole numbers included.
      item.sqlType = kSqlDouble;
      item.length = item.maxLength = 8;
      break;
  }
  if (item.name.empty()) item.name = generated;
}

void StatementBuilder::ParseColumns(TokenCursor at) {
  if (at.AtEnd()) FailNear(DiagCode::SyntaxInvalidColumnSpecification, at);
  while (!at.AtEnd()) {
    if (!ExpandStar(at)) {
      ValueRecord item = ParseListItem(at, DiagCode::SyntaxInvalidColumnSpecification);
      // An aggregate has already been through AddAgg while its operand was parsed, so it only
      // needs its result column.
      if (!item.IsAggregate()) {
        if (item.kind == ValueKind::Fixed) NameSelectLiteral(item);
        AddColAgg(item);
        // The entry in aggColumns is converted in place, not the local item.
        if (stmt_.aggColumns.back().kind == ValueKind::Fixed) ConvertLiteralValue(stmt_.aggColumns.back(), ctx_.conversion);
      }
      AddColRes(item);
    }
    if (at.Is(",")) at.Next();
  }
}

// The cursor is shared with the caller, so on failure it stands where parsing stopped and the
// error is reported near that token. Only ParseFailure is translated; a more exact error, such as
// an unknown column, passes through unchanged.
ValueRecord StatementBuilder::ParseListItem(TokenCursor& at, DiagCode failure) {
  ValueRecord item;
  depth_ = 0;
  try {
    ParseCondition(at, item);
  } catch (const ParseFailure&) {
    FailNear(failure, at);
  }
  return item;
}

std::optional<std::uint16_t> StatementBuilder::SelectListAlias(const TokenCursor& at) {
  const Token* token = at.Peek();
  if (token == nullptr || token->text.empty() || at.Is(".", 1)) return std::nullopt;
  TokenCursor probe = at;
  // A real column wins over an alias of the same name. The search runs on a copy, so the caller's
  // cursor stays put.
  if (FindField(probe)) return std::nullopt;
  // Of several columns with the same name the first is taken.
  for (std::uint16_t i = 0; i < stmt_.visibleColumns; ++i) {
    if (EqualsNoCase(stmt_.resultColumns[i].name, token->text)) return i;
  }
  return std::nullopt;
}

void StatementBuilder::ParseOrderBy(TokenCursor at) {
  if (at.AtEnd()) return;
  if (!at.Is("BY")) FailNear(DiagCode::SyntaxInvalidOrderSpecification, at);
  at.Next();
  // A number or alias counts as a whole sort item only if nothing else follows it: "2 DESC" is a
  // position, while "2 + a" is parsed as an expression.
  auto endsItem = [&](std::size_t ahead) {
    return at.Peek(ahead) == nullptr || at.Is(",", ahead) || at.Is("ASC", ahead) || at.Is("DESC", ahead);
  };
  while (!at.AtEnd()) {
    SortEntry entry;
    const Token& first = at.Current();
    const bool positional = !first.quoted && !first.text.empty() &&
                            first.text.find_first_not_of("0123456789") == std::string::npos && endsItem(1);
    if (positional) {
      // ORDER BY n sorts by the n-th column of the select list.
      const std::size_t n = first.text.size() > 5 ? 0 : std::stoul(first.text);
      // The limit is visibleColumns and not the size of resultColumns, which grows as sort
      // expressions are appended below.
      if (n == 0 || n > stmt_.visibleColumns) FailNear(DiagCode::SyntaxInvalidOrderSpecification, at);
      entry.column = static_cast<std::uint16_t>(n - 1);
      at.Next();
    } else if (auto alias = SelectListAlias(at); alias && endsItem(1)) {
      // A name that is no column but names a select-list column sorts by that column.
      entry.column = *alias;
      at.Next();
    } else {
      // Any other sort item becomes an additional result column: with 3 result columns so far it
      // gets index 3, and the sort entry points there.
      ValueRecord item = ParseListItem(at, DiagCode::SyntaxInvalidOrderSpecification);
      if (!item.IsAggregate()) AddColAgg(item);
      AddColRes(item);
      entry.column = static_cast<std::uint16_t>(stmt_.resultColumns.size() - 1);
    }
    EnsureRoom(stmt_.sort.size(), sql_limits::kMaxListEntries);
    if (at.Is("ASC")) {
      at.Next();
    } else if (at.Is("DESC")) {
      entry.descending = true;
      at.Next();
    }
    stmt_.sort.push_back(entry);
    if (at.Is(",")) {
      at.Next();
    } else if (!at.AtEnd()) {
      FailNear(DiagCode::SyntaxInvalidOrderSpecification, at);
    }
  }
}

void StatementBuilder::ParseGroupBy(TokenCursor at) {
  if (at.AtEnd()) return;
  if (!at.Is("BY")) FailNear(DiagCode::SyntaxInvalidGroupSpecification, at);
  at.Next();
  // Set even if the select list has no aggregate function, since GROUP BY alone already calls for
  // grouping.
  stmt_.hasAggregates = true;
  while (!at.AtEnd()) {
    ValueRecord item = ParseListItem(at, DiagCode::SyntaxInvalidGroupSpecification);
    // A number or an expression parses without error, so it has to be refused here by its kind.
    if (item.kind != ValueKind::Field || item.IsAggregate()) {
      FailNear(DiagCode::SyntaxGroupingColumnCannotBeExpressionOrAggregation, at);
    }
    AddColAgg(item);
    AddColRes(item);
    EnsureRoom(stmt_.group.size(), sql_limits::kMaxListEntries);
    stmt_.group.push_back(GroupEntry{item.index});
    if (at.Is(",")) {
      at.Next();
    } else if (!at.AtEnd()) {
      FailNear(DiagCode::SyntaxInvalidGroupSpecification, at);
    }
  }
}

}  // namespace corvant
