// The result set of a catalog function: rows of fixed columns, built one at a time and read
// back by the retrieval functions like any other result. Rows are kept in memory up to
// kCatalogRowBlockBytes and move to the statement's first result file beyond that, so a
// listing of every column of every table costs little memory and comes back in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/retrieval_result_set.h"
#include "results/result_file.h"
#include "results/result_memory_budget.h"
#include "results/result_row.h"

namespace corvant {

inline constexpr std::size_t kCatalogRowBlockBytes = 65280;

// One column of a catalog function's fixed result: all scales are 0. A column of length 0
// can only hold NULL.
struct CatalogColumnTemplate {
  std::string_view name;
  SQLSMALLINT sqlType;
  std::uint16_t length;
  std::uint16_t nullable;
};

class CatalogResultSet final : public ResultSet {
 public:
  // spill: the statement's result file, written once the rows outgrow the block.
  CatalogResultSet(std::span<const CatalogColumnTemplate> columns, const platform::TempFile* spill);

  // Building, one row at a time: every value of a new row starts NULL. Texts are cut to the
  // column's length; numbers are stored in the column's width. Throws DriverError "Disk full,
  // writing result file" or "Cannot open result file" when rows cannot be kept.
  void NewRow();
  void SetText(std::size_t column, std::string_view text);
  void SetNumber(std::size_t column, std::int64_t value);
  void EndRow();
  // Every row written: the result is ready to fetch.
  void Finish();

  bool Spilled() const { return rows_.Spilled(); }

  std::span<const ResultColumn> Columns() const override { return columns_; }
  std::uint16_t VisibleColumns() const override { return static_cast<std::uint16_t>(columns_.size()); }
  bool HasRows() const override { return true; }
  std::uint32_t RowCount() const override { return rows_.RowCount(); }
  bool LoadRow(std::uint32_t position) override;
  std::uint32_t Bookmark(std::uint32_t position) override { return position; }
  StoredValue Value(std::size_t column) override;
  bool CloseCursor() noexcept override { return false; }

 private:
  std::vector<ResultColumn> columns_;
  ResultRowLayout layout_;
  MemoryBudget budget_;
  ResultFile rows_;
  std::vector<std::byte> building_;
  const std::byte* current_ = nullptr;
};

}  // namespace corvant
