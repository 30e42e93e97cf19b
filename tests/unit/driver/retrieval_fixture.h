// Retrieval tests: a statement whose result is a small table held in memory, so that
// fetching, binding and SQLGetData can be checked without executing a query.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/handle_calls.h"
#include "driver/retrieval.h"
#include "driver/sql_error.h"
#include "unit/driver/info_records_fixture.h"

namespace corvant::testing {

// Rows of stored values, one std::string of storage bytes per value (nullopt = NULL).
class FakeResultSet final : public ResultSet {
 public:
  using Row = std::vector<std::optional<std::string>>;

  FakeResultSet(std::vector<ResultColumn> columns, std::uint16_t visible, std::vector<Row> rows)
      : columns_(std::move(columns)), visible_(visible), rows_(std::move(rows)) {}

  std::span<const ResultColumn> Columns() const override { return columns_; }
  std::uint16_t VisibleColumns() const override { return visible_; }
  bool HasRows() const override { return executed; }
  std::uint32_t RowCount() const override { return static_cast<std::uint32_t>(rows_.size()); }
  bool LoadRow(std::uint32_t position) override {
    ++loads;
    if (position >= rows_.size() || position == unreadable) return false;
    current_ = position;
    return true;
  }
  std::uint32_t Bookmark(std::uint32_t position) override { return bookmarkBase + position; }
  StoredValue Value(std::size_t column) override {
    const auto& v = rows_[current_][column];
    return StoredValue{columns_[column].sqlType, v ? std::string_view(*v) : std::string_view{}, !v.has_value(), -1};
  }
  bool CloseCursor() noexcept override {
    executed = false;
    return keepsDescription;
  }

  bool executed = true;
  bool keepsDescription = true;
  std::uint32_t bookmarkBase = 0;
  std::uint32_t unreadable = 0xFFFFFFFF;  // a row position whose read fails
  int loads = 0;

 private:
  std::vector<ResultColumn> columns_;
  std::uint16_t visible_;
  std::vector<Row> rows_;
  std::uint32_t current_ = 0;
};

inline std::string Int32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }
inline std::string Dbl(double v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

// The statement's diagnostics as SQLError reports them, oldest first, until it has none.
inline std::vector<std::string> SqlStates(StmtRecord& stmt) {
  std::vector<std::string> states;
  for (int i = 0; i < 20; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR message[256];
    SQLSMALLINT length = 0;
    if (Error(nullptr, nullptr, &stmt, state, nullptr, message, sizeof message, &length) != SQL_SUCCESS) break;
    states.emplace_back(reinterpret_cast<char*>(state));
  }
  return states;
}

class RetrievalTest : public DriverRecords {
 protected:
  // Installs a result of `rows` rows: ID INTEGER, NAME VARCHAR(40) "name<i>" padded to 30
  // characters for row 0, and a hidden ORDER BY column.
  FakeResultSet& InstallRows(std::size_t rows, std::vector<ResultColumn> columns = {}) {
    if (columns.empty()) {
      columns = {{"ID", SQL_INTEGER, 4, 0, 0, false},
                 {"NAME", SQL_VARCHAR, 40, 0, 1, false},
                 {"Expr1000", SQL_INTEGER, 4, 0, 0, false}};
    }
    std::vector<FakeResultSet::Row> data;
    for (std::size_t i = 0; i < rows; ++i) {
      std::string name = "name" + std::to_string(i + 1);
      if (i == 0) name = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
      FakeResultSet::Row row{Int32(static_cast<std::int32_t>(i + 1)), name, Int32(0)};
      row.resize(columns.size());
      data.push_back(std::move(row));
    }
    return Install(std::move(columns), 2, std::move(data));
  }

  FakeResultSet& Install(std::vector<ResultColumn> columns, std::uint16_t visible, std::vector<FakeResultSet::Row> rows) {
    auto set = std::make_unique<FakeResultSet>(std::move(columns), visible, std::move(rows));
    FakeResultSet& ref = *set;
    stmt().result.Install(std::move(set), ConversionContext{});
    stmt().currentRow = 0;
    stmt().positionedCount = 0;
    return ref;
  }

  void SetRowsetSize(SQLULEN n) {
    stmt().options.rowsetSize = n;
    ASSERT_TRUE(stmt().rowStatus.EnsureCapacity(n));
  }
};

}  // namespace corvant::testing
