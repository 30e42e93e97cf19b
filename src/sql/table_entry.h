// The tables and columns a statement uses, and its condition sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "sql/value_record.h"

namespace corvant {

enum class JoinType : std::uint16_t { None = 0, Inner = 1, Left = 3, Right = 4 };

// One table of the FROM clause, in FROM order.
struct TableEntry {
  std::string name;                      // alias, else the table name as written
  const CatalogTable* table = nullptr;   // entry of the connection's table list
  std::uint16_t joinPartner = kNoIndex;  // preceding table of an ON join / preserved table
  JoinType joinType = JoinType::None;
  bool hasOnCondition = false;           // ON condition: tokens [onBegin, onEnd) of FROM
  std::uint32_t onBegin = 0;
  std::uint32_t onEnd = 0;
  std::uint16_t conditionSet = 0;
  ValueRecord filter = MakeTrue();       // conditions that involve this table only
  // Planning and outer-join fields, filled by the later stages of preparation.
  std::uint16_t linkKind = kNoIndex;
  std::uint16_t secondPartner = kNoIndex;
  std::uint16_t scanIndex = kNoIndex;
  JoinType secondJoinType = JoinType::None;
  std::uint16_t inList = kNoIndex;       // expression index of an IN list used as key
  std::array<std::uint16_t, 4> keyConditions{kNoIndex, kNoIndex, kNoIndex, kNoIndex};
  std::uint16_t firstInSet = 0;
};

// One column the statement uses; every Field value refers to one by index.
struct FieldEntry {
  std::uint16_t table = 0;                // index into the table list
  const CatalogColumn* column = nullptr;
  std::uint16_t groupingMark = 0;         // 1 once bound in GROUP BY
};

struct ConditionSet {
  std::uint16_t nullRow = 0;   // run-time: 1 while the set produces its NULL row
  std::uint16_t parent = 0;    // set 0 has parent 0
  ValueRecord condition = MakeTrue();
};

}  // namespace corvant
