// Constructors and display names of value descriptors.
#include "sql/value_record.h"

namespace corvant {

// Builds the two basic value descriptors and translates kind, aggregate and SQL type codes into
// display names. Both constructors start from a default ValueRecord and set only what differs, so
// the pointers stay null and aggKind stays None. The name functions return views of string
// literals, which remain valid for the whole run, and answer an unknown code with a fallback text
// instead of failing.
ValueRecord MakeLiteral(std::string_view text) {
  ValueRecord v;
  v.kind = ValueKind::Fixed;
  v.sqlType = kSqlVarChar;
  v.sourceCType = kSqlCChar;
  v.text.assign(text);
  // Counts the characters without a terminator, so the text ABC gives 3 for both lengths.
  // inlineData stays zeroed at this point.
  v.maxLength = static_cast<std::uint32_t>(text.size());
  v.length = v.maxLength;
  return v;
}

ValueRecord MakeTrue() {
  ValueRecord v;
  v.kind = ValueKind::True;
  v.sqlType = kSqlSmallInt;
  v.maxLength = 2;
  v.length = 2;
  // The array starts zeroed, so the two bytes are 1 and 0, which a little-endian machine reads as
  // the SMALLINT 1.
  v.inlineData[0] = 1;
  return v;
}

std::string_view ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Fixed: return "VAL_FIXED";
    case ValueKind::Field: return "VAL_FIELD";
    case ValueKind::Expr: return "VAL_EXPR";
    case ValueKind::Cond: return "VAL_COND";
    case ValueKind::ColAgg: return "VAL_COLAGG";
    case ValueKind::Agg: return "VAL_AGG";
    case ValueKind::Param: return "VAL_PARAM";
    // TypeAndKind in statement_dump.cpp tests for this empty string to supply its own names, so a
    // change here alters the listings.
    default: return "";
  }
}

std::string_view AggKindName(AggKind kind) {
  switch (kind) {
    case AggKind::Count: return "AGG_COUNT";
    case AggKind::Sum: return "AGG_SUM";
    case AggKind::Avg: return "AGG_AVG";
    case AggKind::Min: return "AGG_MIN";
    case AggKind::Max: return "AGG_MAX";
    case AggKind::CountAll: return "AGG_COUNT_ALL";
    case AggKind::Group: return "AGG_GROUP";
    case AggKind::Already: return "AGG_ALREADY";
    case AggKind::None: return "AGG_NONE";
  }
  // Reached by codes without an enumerator, such as 5, which lies in the gap between Max and
  // CountAll.
  return "AGG invalid";
}

std::string_view SqlTypeName(std::int16_t sqlType) {
  switch (sqlType) {
    case kSqlBit: return "SQL_BIT";
    case kSqlTinyInt: return "SQL_TINYINT";
    case kSqlBinary: return "SQL_BINARY";
    case kSqlLongVarChar: return "SQL_LONGVARCHAR";
    case kSqlChar: return "SQL_CHAR";
    case kSqlNumeric: return "SQL_NUMERIC";
    case kSqlDecimal: return "SQL_DECIMAL";
    case kSqlInteger: return "SQL_INTEGER";
    case kSqlSmallInt: return "SQL_SMALLINT";
    case kSqlFloat: return "SQL_FLOAT";
    case kSqlReal: return "SQL_REAL";
    case kSqlDouble: return "SQL_DOUBLE";
    case kSqlDate: return "SQL_DATE";
    case kSqlTime: return "SQL_TIME";
    case kSqlTimestamp: return "SQL_TIMESTAMP";
    case kSqlVarChar: return "SQL_VARCHAR";
    case kLogicalType: return "LOGICAL";
    default: return "SQL_UNKNOWN";
  }
}

}  // namespace corvant
