// The descriptor of every value a prepared statement handles: columns, literals, parameters,
// expression and condition results, aggregation columns, aggregates and result columns.
// Preparation fills the descriptive fields; execution binds the data and length pointers and
// writes only the run-time fields (data, length, inline data, aggregate count, returned part).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog.h"

namespace corvant {

// What a value is, and which list its index refers to.
enum class ValueKind : std::uint16_t {
  Fixed = 1,    // literal: text from the statement, converted to its SQL type
  Field = 2,    // table column; index into the field list
  Expr = 3,     // arithmetic or bitwise node result; index into the expression list
  Cond = 4,     // condition node result (a truth value); index into the expression list
  ColAgg = 5,   // value copied into the aggregation record; index into the aggregation columns
  Agg = 6,      // aggregate result; index into the aggregate list
  Param = 7,    // parameter marker "?"; index = its number from 0, in order of appearance
  InList = 8,   // the item list of IN / NOT IN; index into the IN-list entries
  True = 9,     // the constant condition true
  None = 0xFFFF,  // the absent right operand of IS NULL and IS NOT NULL
};

// Aggregate functions; the codes of COUNT..MAX are their positions in the name table.
enum class AggKind : std::uint16_t {
  Count = 0,
  Sum = 1,
  Avg = 2,
  Min = 3,
  Max = 4,
  CountAll = 6,   // COUNT(*) (any aggregate name with * counts rows)
  Group = 100,    // trace name only
  Already = 101,  // derived from an aggregate or a grouped column; evaluated after aggregation
  None = 0xFFFF,
};

// Comparison type recorded in the result of AND and OR.
inline constexpr std::int16_t kLogicalType = 100;
// C type of literal text.
inline constexpr std::int16_t kSqlCChar = 1;

inline constexpr std::uint16_t kNoIndex = 0xFFFF;
inline constexpr std::size_t kInlineDataSize = 256;

struct ValueRecord {
  std::string text;                    // literal: the token text; otherwise empty
  void* data = nullptr;                // bound by execution; null means inlineData
  std::int16_t sqlType = kSqlVarChar;  // for a condition: the comparison type, or 100
  std::int16_t sourceCType = 0;        // C type of the source data to convert
  std::uint32_t maxLength = 0;         // bytes the value occupies in a record
  std::uint32_t length = 0;            // current length
  std::uint32_t* lengthIndicator = nullptr;  // bound by execution; null means `length`
  std::uint16_t scale = 0;             // decimal digits
  std::uint16_t nullable = 0;          // 1 nullable, 0 not (as SQLDescribeCol reports)
  ValueKind kind = ValueKind::Fixed;
  std::uint16_t index = 0;             // position in the list the kind names
  std::string name;                    // column name in client form, alias or "Expr%04d"
  std::array<unsigned char, kInlineDataSize> inlineData{};  // literal, parameter, result values
  AggKind aggKind = AggKind::None;
  std::uint16_t grouped = 0;           // 1 when constant within a group
  std::uint32_t recordOffset = 0;      // offset in the aggregation or result record
  std::uint32_t aggCount = 0;          // row counter of an aggregate accumulator
  std::uint32_t returnedPart = 0;      // bytes already returned by SQLGetData

  bool IsLiteralOrParam() const noexcept { return kind == ValueKind::Fixed || kind == ValueKind::Param; }
  bool IsAggregate() const noexcept { return aggKind != AggKind::None; }
};

// A fresh literal descriptor (the starting point of every bound token).
ValueRecord MakeLiteral(std::string_view text);
// The constant condition true.
ValueRecord MakeTrue();

std::string_view ValueKindName(ValueKind kind);  // "VAL_FIELD" ...; "" for kinds 8, 9 and none
std::string_view AggKindName(AggKind kind);      // "AGG_SUM" ...; "AGG invalid" otherwise
std::string_view SqlTypeName(std::int16_t sqlType);  // "SQL_VARCHAR" ...

}  // namespace corvant
