/*
 * Turns a prepared SELECT into the result set a statement reads its columns, rows and values from.
 * PrepareSelect replaces the statement's old result with a new SelectResultSet, whose constructor
 * hands the prepared statement to the runtime and describes the columns from it. Row access goes
 * through the runtime's result, and while there is none the methods answer with no rows or a null
 * value. Value takes no position, so LoadRow has to read the wanted row first.
 */
#include "driver/execute_result_set.h"

#include <cstring>

#include "catalog/memo_source.h"
#include "diag/debug_settings.h"
#include "diag/error.h"
#include "driver/connection_binding.h"
#include "sql/prepare.h"

namespace corvant {
namespace {

// Whether anything at all is traced: preparing writes lines of several categories.
bool TracesAnything(const DebugSettings& settings) {
  if (settings.debug || settings.trace || settings.brief) return true;
  for (bool on : settings.categories) {
    if (on) return true;
  }
  return false;
}

// The table column a result column shows, also through its aggregation column; nullptr for
// any other value.
const FieldEntry* ShownField(const PreparedStatement& s, const ValueRecord& column) {
  // An aggregation column is followed one step to the value it is built on. Both indexes are
  // checked against their lists, so a value that leads to no field gives nullptr.
  const ValueRecord* v = &column;
  if (v->kind == ValueKind::ColAgg && v->index < s.aggColumns.size()) v = &s.aggColumns[v->index];
  if (v->kind != ValueKind::Field || v->index >= s.fields.size()) return nullptr;
  return &s.fields[v->index];
}

}  // namespace

SelectResultSet::SelectResultSet(PreparedStatement statement, StmtRecord& stmt)
    : cancel_(stmt.cancelState, stmt.executing),
      runtime_(stmt.files.Files(), stmt.progress.values, cancel_) {
  runtime_.SetPrepared(std::move(statement));
  // The argument has been moved from by now, so the columns are read from the runtime's own
  // statement.
  const PreparedStatement& s = *runtime_.Prepared();
  visible_ = s.visibleColumns;
  for (const ValueRecord& v : s.resultColumns) {
    ResultColumn c;
    c.name = v.name;
    c.sqlType = v.sqlType;
    c.length = v.maxLength;
    c.scale = v.scale;
    c.nullable = v.nullable;
    const FieldEntry* field = ShownField(s, v);
    c.concealed = field != nullptr && IsPasswordColumn(*field->column);
    columns_.push_back(std::move(c));
    const bool memo = field != nullptr && v.sqlType == kSqlLongVarChar;
    // One entry is added per column, empty for those that are not memos, because Value uses the
    // same index for this list and columns_.
    memoSources_.push_back(memo ? MemoSourceOf(s.tables[field->table].table->tableNumber) : std::nullopt);
  }
}

bool SelectResultSet::HasRows() const { return runtime_.Result() != nullptr; }

std::uint32_t SelectResultSet::RowCount() const {
  const StatementExecution* ex = runtime_.Result();
  return ex ? ResultRowCount(*ex) : 0;
}

bool SelectResultSet::LoadRow(std::uint32_t position) {
  StatementExecution* ex = runtime_.Result();
  return ex != nullptr && ReadResultPosition(*ex, position);
}

std::uint32_t SelectResultSet::Bookmark(std::uint32_t position) {
  StatementExecution* ex = runtime_.Result();
  // Without a result, or when the result has no bookmark for the row, the position itself serves
  // as the bookmark.
  if (ex == nullptr) return position;
  return ResultBookmark(*ex, position).value_or(position);
}

StoredValue SelectResultSet::Value(std::size_t column) {
  StoredValue out;
  StatementExecution* ex = runtime_.Result();
  if (ex == nullptr || column >= columns_.size()) {
    out.is_null = true;
    return out;
  }
  const ResultValue v = ResultColumnValue(*ex, column);
  out.sql_type = v.sqlType;
  out.is_null = v.IsNull();
  if (out.is_null) return out;
  if (v.sqlType == kSqlLongVarChar) {
    // A memo column whose source or file is not found gives an empty text, not a null.
    memoText_.clear();
    const std::optional<MemoSource>& source = memoSources_[column];
    if (source && v.data != nullptr) {
      std::uint32_t offset = 0;
      // The row holds only the memo's four-byte offset; the text itself is read from the memo
      // file. Copying the bytes avoids relying on their alignment.
      std::memcpy(&offset, v.data, sizeof offset);
      DataFile* memo = ex->connection().files.Find(source->fileId);
      if (memo != nullptr) memoText_ = ReadMemo(*memo, offset, 0, source->style);
    }
    out.bytes = memoText_;
    return out;
  }
  out.bytes = v.Bytes();
  return out;
}

bool SelectResultSet::CloseCursor() noexcept {
  runtime_.Close();
  return true;
}

// Gives nullptr when the statement has no result or one of another kind, which callers must check.
SelectResultSet* PreparedSelect(StmtRecord& stmt) { return dynamic_cast<SelectResultSet*>(stmt.result.get()); }

void PrepareSelect(StmtRecord& stmt, std::string_view text) {
  Connection& c = stmt.dbc->connection;
  const DebugSettings& settings = Trace();
  const BindContext ctx = BindContextFor(c, settings);
  StatementOptions options;
  options.maxRows = static_cast<std::uint32_t>(stmt.options.maxRows);
  options.cursorType = static_cast<std::uint32_t>(stmt.options.cursorType);
  // The old result goes before the new text is prepared, so a prepare that throws leaves no
  // earlier SELECT behind to be executed.
  stmt.result.Discard();
  PreparedStatement prepared = stmt.preparedCache.Prepare(text, ctx, options, !TracesAnything(settings));
  // The count has to be taken here, before the next statement moves the prepared statement away.
  stmt.parameterCount = static_cast<std::uint16_t>(prepared.parameters.size());
  stmt.result.Install(std::make_unique<SelectResultSet>(std::move(prepared), stmt), ConversionContextFor(c.codePage));
}

}  // namespace corvant
