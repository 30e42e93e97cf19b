// ResultSet: what the retrieval functions (SQLNumResultCols, SQLDescribeCol,
// SQLColAttributes, SQLFetch, SQLExtendedFetch, SQLGetData) read of a statement's result,
// whoever made it. An executed SELECT and the rows of a catalog function both present
// themselves through it, so one retrieval code serves both.
//
// Rows are numbered by their position in the fetch order, from 0. The retrieval code keeps
// the cursor (current row, rowset, bookmarks, pieces already returned); a ResultSet only
// describes its columns and loads the row it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "conversion/conversion_value.h"

namespace corvant {

struct ResultColumn {
  std::string name;                  // reported name and label, in client form
  SQLSMALLINT sqlType = SQL_VARCHAR;
  std::uint32_t length = 0;          // bytes the value takes in a row; drives precision and display size
  std::uint16_t scale = 0;
  std::uint16_t nullable = 0;        // SQL_NO_NULLS 0, SQL_NULLABLE 1
  bool concealed = false;            // a stored password: always delivered as an empty text
};

class ResultSet {
 public:
  virtual ~ResultSet() = default;

  // Every result column in order: the select list first, then the columns the statement adds
  // for ORDER BY and GROUP BY, which can be described but not read.
  virtual std::span<const ResultColumn> Columns() const = 0;
  // The select list's columns, what SQLNumResultCols reports.
  virtual std::uint16_t VisibleColumns() const = 0;

  // False while the statement is only prepared: it is described but has no rows to fetch.
  virtual bool HasRows() const = 0;
  virtual std::uint32_t RowCount() const = 0;

  // Makes the row at position p current; false when it cannot be read.
  virtual bool LoadRow(std::uint32_t position) = 0;
  // The bookmark of the row at position p (its number in the fetch order unless the result
  // says otherwise).
  virtual std::uint32_t Bookmark(std::uint32_t position) = 0;
  // Column c (from 0) of the current row in its stored form; a LONG VARCHAR gives its memo
  // text. The bytes stay valid until the next LoadRow or Value.
  virtual StoredValue Value(std::size_t column) = 0;

  // SQLFreeStmt with SQL_CLOSE: gives the rows up. True when the result stays described (a
  // prepared statement, which may be executed again), false when nothing of it remains.
  virtual bool CloseCursor() noexcept = 0;
};

}  // namespace corvant
