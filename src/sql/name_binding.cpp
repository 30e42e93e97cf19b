// Name binding: tables of the FROM clause to the connection's table list, column references
// to one column of one of those tables, and fields to value descriptors.
#include <cstdio>

#include "diag/error.h"
#include "sql/error_details.h"
#include "sql/names.h"
#include "sql/sql_limits.h"
#include "sql/sql_text.h"
#include "sql/statement_builder.h"

namespace corvant {
namespace {

bool IsJoinWord(const Token& t) {
  return t.Is("JOIN") || t.Is("INNER") || t.Is("OUTER") || t.Is("LEFT") || t.Is("RIGHT");
}

// True when the token after a table name cannot be its alias.
bool EndsTableName(const Token* t) {
  if (t == nullptr) return true;
  if (t->text.empty()) return true;
  if (t->StartsWith(',') || t->StartsWith('(') || t->StartsWith(')') || t->StartsWith(';')) return true;
  return IsJoinWord(*t) || t->Is("ON");
}

std::string Hex4(std::size_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value & 0xFFFF));
  return buffer;
}

}  // namespace

// Called with the current size before an append, so a list may hold exactly limit entries and the
// next one is refused.
void EnsureRoom(std::size_t count, std::size_t limit) {
  if (count >= limit) Fail(DiagCode::OutOfMemory);
}

void StatementBuilder::FailNear(DiagCode code, const TokenCursor& at) const {
  // A set where_ takes precedence; the clause being parsed names the place otherwise.
  std::string_view where = where_;
  if (where.empty()) {
    switch (clause_) {
      case CurrentClause::Tables: where = "the FROM clause"; break;
      case CurrentClause::Select: where = "the select list"; break;
      case CurrentClause::Condition: where = "the WHERE clause"; break;
      case CurrentClause::Order: where = "the ORDER BY clause"; break;
      case CurrentClause::Group: where = "the GROUP BY clause"; break;
      case CurrentClause::Having: where = "the HAVING clause"; break;
    }
  }
  Fail(code, NearDetail(at, where));
}

// Expects the cursor where FindField leaves it, on the column name itself. A qualifier is then two
// tokens back, with the dot between them.
void StatementBuilder::FailUnknownColumn(const TokenCursor& at, bool qualified) const {
  std::optional<std::string> qualifier;
  if (qualified && at.Position() >= 2) qualifier = at.Tokens()[at.Position() - 2].text;
  Fail(DiagCode::ColumnNotFound, UnknownColumnDetail(qualifier, at.Current().text, stmt_.tables, ctx_.separator));
}

// Reads one table name with its optional alias, leaves the cursor after them and appends the
// table. Every check comes before the append, so a refused table leaves the list as it was.
void StatementBuilder::AddTable(TokenCursor& at) {
  // An empty or absent qualifier, as in ''.T or .T, is dropped.
  if (!at.AtEnd() && at.Current().text.empty() && at.Is(".", 1)) at.Next();
  if (at.Is(".")) at.Next();
  if (at.AtEnd()) FailNear(DiagCode::SyntaxInvalidTableSpecification, at);
  const Token& tableName = at.Current();
  at.Next();
  const Token* alias = EndsTableName(at.Peek()) ? nullptr : at.Peek();
  if (alias != nullptr) at.Next();

  // Names are cut before they are compared, so two long aliases that differ only beyond the limit
  // count as duplicates. Naming the same table twice needs an alias for one of them.
  const std::string entryName =
      CutName(alias != nullptr ? alias->text : tableName.text, sql_limits::kMaxNameLength);
  for (const auto& existing : stmt_.tables) {
    if (EqualsNoCase(existing.name, entryName)) {
      Fail(DiagCode::SyntaxDuplicateTableNameAliases,
           "Two tables of the FROM clause are named " + entryName + ": give one of them another alias");
    }
  }
  const CatalogTable* found = nullptr;
  for (const auto& candidate : ctx_.tables) {
    // A hidden table is reported as not found, just like a name that does not exist.
    if (candidate.hidden != 0) continue;
    if (CompareName(tableName.text, candidate.name, ctx_.separator)) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) Fail(DiagCode::TableNotFound, UnknownTableDetail(tableName.text, ctx_.tables, ctx_.separator));
  // Rights are tested only when the context supplies a check.
  if (ctx_.hasRight && !ctx_.hasRight(found->tableNumber)) {
    Fail(DiagCode::UserDoesNotHaveAccessRights, "The user's rights in the company withhold " + std::string(found->name));
  }
  EnsureRoom(stmt_.tables.size(), sql_limits::kMaxTables);

  TableEntry entry;
  entry.name = entryName;
  // The entry points into the context's catalog and holds no copy, so the catalog must outlive the
  // statement.
  entry.table = found;
  stmt_.tables.push_back(std::move(entry));
  if (ctx_.traceField) {
    ctx_.traceField("\r\nAdding table " + Hex4(stmt_.tables.size()) + " " + std::string(found->name) +
                    " as " + entryName + " to our lpStmt ");
  }
}

// Resolves "NAME" or "T.NAME" to an index in the field list, adding the field at its first use.
// The cursor ends on the column name, not after it, and the caller has to step on. No match gives
// nullopt, which leaves the error to the caller; an ambiguous name throws.
std::optional<std::uint16_t> StatementBuilder::FindField(TokenCursor& at, bool* qualified) {
  if (at.AtEnd()) return std::nullopt;
  if (ctx_.traceField) Trace(ctx_.traceField, "\r\n{FindField " + at.Current().text);
  std::optional<std::string> qualifier;
  if (at.Is(".", 1)) {
    qualifier = at.Current().text;
    if (at.Peek(2) == nullptr) Fail(DiagCode::ColumnNotFound, "A column name is missing after " + *qualifier + ".");
    at.Next(2);
  }
  if (qualified != nullptr) *qualified = qualifier.has_value();
  const std::string& name = at.Current().text;
  if (ctx_.traceField) {
    Trace(ctx_.traceField, "\r\n{FindField " + (qualifier ? *qualifier + "." : std::string()) + name);
  }

  // Fields already in the list are tried first, so repeated references to a column share one
  // entry.
  for (std::size_t i = 0; i < stmt_.fields.size(); ++i) {
    const FieldEntry& field = stmt_.fields[i];
    if (qualifier && !EqualsNoCase(stmt_.tables[field.table].name, *qualifier)) continue;
    if (CompareName(name, field.column->name, ctx_.separator)) {
      if (ctx_.traceField) Trace(ctx_.traceField, " found  at " + Hex4(i));
      return static_cast<std::uint16_t>(i);
    }
  }
  std::optional<std::uint16_t> added;
  // The scan goes on after the first match, because only a second match shows that the name is
  // ambiguous. For "NAME" with tables S and P that both have it, the field of S is added first and
  // the match in P then throws.
  for (std::size_t t = 0; t < stmt_.tables.size(); ++t) {
    const TableEntry& table = stmt_.tables[t];
    if (table.table->hidden != 0) continue;
    if (qualifier && !EqualsNoCase(table.name, *qualifier)) continue;
    for (const CatalogColumn& column : ColumnsOf(*table.table)) {
      if (!CompareName(name, column.name, ctx_.separator)) continue;
      if (added) {
        Trace(ctx_.traceField, " ambiguous ");
        Fail(DiagCode::ColumnAmbiguous, AmbiguousColumnDetail(name, stmt_.tables[stmt_.fields[*added].table], table));
      }
      added = AddField(static_cast<std::uint16_t>(t), column);
    }
  }
  if (added) Trace(ctx_.traceField, " FindField}");
  return added;
}

// Appends without looking for an existing entry; FindField has done that. The returned index stays
// valid as long as entries are only appended.
std::uint16_t StatementBuilder::AddField(std::uint16_t table, const CatalogColumn& column) {
  EnsureRoom(stmt_.fields.size(), sql_limits::kMaxListEntries);
  if (ctx_.traceField) {
    ctx_.traceField("\r\n{AddField " + stmt_.tables[table].name + "." + std::string(column.name) +
                    " to our lpStmt " + Hex4(stmt_.fields.size()) + "}");
  }
  stmt_.fields.push_back(FieldEntry{table, &column, 0});
  return static_cast<std::uint16_t>(stmt_.fields.size() - 1);
}

// Describes a field of the list as a value that expressions and column lists can take. The index
// must come from FindField or AddField, as it is not checked here.
ValueRecord StatementBuilder::BindField(std::uint16_t field) {
  FieldEntry& entry = stmt_.fields[field];
  const CatalogColumn& column = *entry.column;
  ValueRecord v;
  v.kind = ValueKind::Field;
  v.index = field;
  v.aggKind = AggKind::None;
  v.name = CutName(ToClientForm(column.name, ctx_.separator), sql_limits::kMaxNameLength);
  v.sqlType = column.sqlType;
  std::uint32_t length = column.length;
  // Text columns are described one shorter than their catalog length, so 31 becomes 30. A length
  // of 0 is left alone, since the unsigned value would wrap.
  if ((column.sqlType == kSqlChar || column.sqlType == kSqlVarChar || column.sqlType == kSqlLongVarChar) &&
      length > 0) {
    --length;
  }
  v.length = length;
  v.maxLength = length;
  v.scale = ResolvedScale(column, ctx_.unitDecimals, ctx_.qtyDecimals);
  // Binding has a side effect while the GROUP BY clause is being parsed, so clause_ must be set
  // before the call.
  if (clause_ == CurrentClause::Group) entry.groupingMark = 1;
  v.nullable = column.sqlType == kSqlTinyInt ? 0 : 1;
  // This matters for tiny integers only, as the line above has already made every other type
  // nullable.
  if (column.code == 41 || column.code == 42 || column.code == 43) v.nullable = 1;
  return v;
}

}  // namespace corvant
