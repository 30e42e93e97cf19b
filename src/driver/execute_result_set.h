// A prepared SELECT as the statement's result: it describes its columns from the moment it is
// prepared, and after SQLExecute it offers the executed rows to the retrieval functions.
// It owns the prepared statement, the execution state and the cancel state of the statement.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/company_data.h"
#include "catalog/memo_source.h"
#include "driver/handles.h"
#include "driver/retrieval_result_set.h"
#include "exec/execute_runtime.h"

namespace corvant {

// The statement's cancel state: the handle's own cancel status and executing flag, which
// outlive every prepared statement, so that SQLCancel may look at them at any time.
class StatementCancel : public CancelState {
 public:
  explicit StatementCancel(StmtRecord& stmt) : CancelState(stmt.cancelState, stmt.executing) {}
};

class SelectResultSet : public ResultSet {
 public:
  // For the statement: its files, its progress block and its cancel state.
  SelectResultSet(PreparedStatement statement, StmtRecord& stmt);

  std::span<const ResultColumn> Columns() const override { return columns_; }
  std::uint16_t VisibleColumns() const override { return visible_; }
  bool HasRows() const override;
  std::uint32_t RowCount() const override;
  bool LoadRow(std::uint32_t position) override;
  std::uint32_t Bookmark(std::uint32_t position) override;
  StoredValue Value(std::size_t column) override;
  bool CloseCursor() noexcept override;

  StatementRuntime& Runtime() { return runtime_; }
  CompanyData& Company() { return company_; }

 private:
  CancelState cancel_;  // a view of the handle's cancel status and executing flag
  StatementRuntime runtime_;
  CompanyData company_;
  std::vector<ResultColumn> columns_;
  std::vector<std::optional<MemoSource>> memoSources_;  // per column: the memo file of a LONG VARCHAR
  std::uint16_t visible_ = 0;
  std::string memoText_;
};

// The statement's prepared SELECT, or nullptr when it holds none.
SelectResultSet* PreparedSelect(StmtRecord& stmt);

// SQLPrepare's work after its entry line: prepares the text with the connection's catalog,
// rights and settings and installs it as the statement's result. Throws DriverError.
void PrepareSelect(StmtRecord& stmt, std::string_view text);

}  // namespace corvant
