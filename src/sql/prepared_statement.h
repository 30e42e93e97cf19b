// Everything preparation makes of one SELECT statement. Execution never looks at the text
// again: it evaluates these lists. All indices are 16-bit, kNoIndex meaning none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sql/expr_node.h"
#include "sql/table_entry.h"
#include "sql/tokenizer.h"
#include "sql/value_record.h"

namespace corvant {

struct SortEntry {
  std::uint16_t column = 0;  // index into resultColumns
  bool descending = false;
};

struct GroupEntry {
  std::uint16_t aggColumn = 0;  // index into aggColumns
};

struct PreparedStatement {
  TokenizedStatement tokens;           // ON conditions refer to FROM tokens by position
  std::uint32_t rowLimit = 0;          // SQL_MAX_ROWS or TOP n
  bool hasAggregates = false;          // aggregate function, GROUP BY or HAVING
  std::uint16_t exprCounter = 1000;    // next generated name "Expr%04d"

  std::vector<TableEntry> tables;              // FROM order
  std::vector<ConditionSet> conditionSets;     // set 0 first, then one per ON condition
  std::vector<FieldEntry> fields;              // each used column once

  std::vector<ValueRecord> resultColumns;      // select list, then hidden ORDER/GROUP columns
  std::uint32_t resultRecordLength = 0;
  std::uint16_t visibleColumns = 0;            // what SQLNumResultCols reports

  std::vector<ValueRecord> aggColumns;         // values taken from each source row
  std::uint32_t aggRecordLength = 0;

  std::vector<AggregateEntry> aggregates;
  std::vector<ExprNode> expressions;
  std::vector<InClauseEntry> inClauses;

  ValueRecord where = MakeTrue();
  ValueRecord having = MakeTrue();
  std::vector<SortEntry> sort;
  std::vector<GroupEntry> group;
  std::vector<ValueRecord> parameters;         // one per "?", in order of appearance

  std::uint32_t scanLimit = 0;                 // planning: records after which the scan stops

  // Result modes, decided at the end of preparation.
  bool scrollableCursor = false;
  bool locatorRows = false;
  bool materializeRows = false;
  bool groupSortOff = false;                   // ORDER BY without GROUP BY: no group sort

  // Sizes of the execution buffers (allocated by execution).
  std::size_t rowLocatorSize = 0;              // 8 bytes per table
  std::size_t workRecordSize = 0;              // each of the three work records
};

}  // namespace corvant
