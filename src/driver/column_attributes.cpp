// SQLColAttributes: one attribute of a result column, as a number or a text. ODBC 3
// applications reach it through the Driver Manager with some ODBC 3 descriptor field ids
// unmapped; those that describe a column are answered too.
#include "driver/call_frame.h"
#include "driver/retrieval.h"
#include "driver/retrieval_get_data.h"
#include "diag/trace.h"
#include "driver/type_info_table.h"

namespace corvant {
namespace {

// ODBC 3 descriptor fields that arrive unmapped (sqlext.h defines them only for ODBCVER 3).
enum Odbc3Field : SQLUSMALLINT {
  // These ids and the SQL_COLUMN_ ids are case labels of the same switch in AttributeOf, so their
  // values must not clash within it.
  kDescBaseColumnName = 22,
  kDescBaseTableName = 23,
  kDescDatetimeIntervalPrecision = 26,
  kDescLiteralPrefix = 27,
  kDescLiteralSuffix = 28,
  kDescLocalTypeName = 29,
  kDescMaximumScale = 30,
  kDescMinimumScale = 31,
  kDescNumPrecRadix = 32,
  kDescCount = 1001,
  kDescType = 1002,
  kDescLength = 1003,
  kDescPrecision = 1005,
  kDescScale = 1006,
  kDescDatetimeIntervalCode = 1007,
  kDescNullable = 1008,
  kDescName = 1011,
  kDescUnnamed = 1012,
  kDescOctetLength = 1013,
};

constexpr SQLLEN kSqlDatetime = 9;  // the verbose type of every date and time type

// Carries one attribute from AttributeOf to ColAttributes. text is only a view, so the characters
// behind it must live until they have been copied out; number has no meaning when isText is set.
struct Answer {
  bool known = true;
  bool isText = false;
  SQLLEN number = 0;
  std::string_view text;
};

Answer Number(SQLLEN n) { return {true, false, n, {}}; }
Answer Text(std::string_view t) { return {true, true, 0, t}; }

// False for SQL_TINYINT and also for types that aren't numbers, so text and date columns are
// reported as unsigned.
bool IsSignedNumber(SQLSMALLINT type) { return IsNumberType(type) && type != SQL_TINYINT; }

// The 0 for other types doubles as the test for "not a date or time type" in AttributeOf.
SQLLEN DatetimeCode(SQLSMALLINT type) {
  switch (type) {
    case SQL_DATE: return 1;       // SQL_CODE_DATE
    case SQL_TIME: return 2;       // SQL_CODE_TIME
    case SQL_TIMESTAMP: return 3;  // SQL_CODE_TIMESTAMP
    default: return 0;
  }
}

Answer AttributeOf(const ResultColumn& column, SQLUSMALLINT attribute, bool odbc3, const ConversionContext& context) {
  const SQLSMALLINT type = column.sqlType;
  const std::uint32_t length = DescribedLength(type, column.length);
  // Clients size their character buffers from the display size or the byte lengths.
  const std::uint32_t clientLength = ClientLength(type, length, context);
  switch (attribute) {
    case SQL_COLUMN_NAME:
    case SQL_COLUMN_LABEL:
    case kDescName:
    case kDescBaseColumnName:
      return Text(column.name);
    case SQL_COLUMN_TYPE:  // SQL_DESC_CONCISE_TYPE
      return Number(DescribedType(type, odbc3));
    case kDescType:
      return Number(DatetimeCode(type) != 0 ? kSqlDatetime : type);
    case kDescDatetimeIntervalCode:
      return Number(DatetimeCode(type));
    case kDescDatetimeIntervalPrecision:
      return Number(0);
    case kDescLength:  // ODBC 3: a text's length in characters
      return Number(length);
    case SQL_COLUMN_LENGTH:  // ODBC 2: the bytes a text takes at the client
      return Number(clientLength);
    case kDescOctetLength: {
      // The bytes SQLGetData delivers with SQL_C_DEFAULT.
      const SQLLEN fixed = FixedCTypeSize(SQL_C_DEFAULT, type);
      return Number(fixed != 0 ? fixed : static_cast<SQLLEN>(clientLength));
    }
    case SQL_COLUMN_PRECISION:
    case kDescPrecision:
      return Number(TypePrecision(type, length));
    case SQL_COLUMN_SCALE:
    case kDescScale:
    case kDescMaximumScale:
    case kDescMinimumScale:
      return Number(column.scale);
    case SQL_COLUMN_DISPLAY_SIZE:
      return Number(TypeDisplaySize(type, clientLength));
    case SQL_COLUMN_NULLABLE:
    case kDescNullable:
      return Number(column.nullable);
    case SQL_COLUMN_UNSIGNED:
      // Clients read a column described as unsigned into unsigned C types.
      return Number(IsSignedNumber(type) ? 0 : 1);
    case SQL_COLUMN_MONEY:
    case SQL_COLUMN_AUTO_INCREMENT:
    case SQL_COLUMN_CASE_SENSITIVE:
    case kDescUnnamed:
      return Number(0);
    case SQL_COLUMN_UPDATABLE:
      return Number(SQL_ATTR_READONLY);
    case SQL_COLUMN_SEARCHABLE:
      return Number(SQL_SEARCHABLE);
    case SQL_COLUMN_TYPE_NAME:
      return Text(TypeName(type));
    case SQL_COLUMN_TABLE_NAME:
    case SQL_COLUMN_OWNER_NAME:
    case SQL_COLUMN_QUALIFIER_NAME:
    case kDescBaseTableName:
    case kDescLocalTypeName:
      return Text({});
    case kDescLiteralPrefix:
    case kDescLiteralSuffix:
      return Text(IsTextType(type) ? "\"" : "");
    case kDescNumPrecRadix:
      return Number(IsNumberType(type) ? 10 : 0);
    default:
      return {false, false, 0, {}};
  }
}

}  // namespace

SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, SQLPOINTER rgbDesc,
                        SQLSMALLINT cbDescMax, SQLSMALLINT* pcbDesc, SQLLEN* pfDesc) {
  return ColAttributes(stmt, icol, fDescType, TextOut::Narrow(rgbDesc, cbDescMax, pcbDesc), pfDesc);
}

SQLRETURN ColAttributes(StmtRecord& stmt, SQLUSMALLINT icol, SQLUSMALLINT fDescType, const TextOut& text,
                        SQLLEN* pfDesc) {
  if (Trace().On(TraceCategory::Api)) TracePrintf("Col=%04x, Attr=%04x", unsigned{icol}, unsigned{fDescType});
  SQLLEN scratchNumber = 0;
  if (pfDesc == nullptr) pfDesc = &scratchNumber;

  if (fDescType == SQL_COLUMN_COUNT || fDescType == kDescCount) {
    *pfDesc = stmt.result ? stmt.result->VisibleColumns() : 0;
    return SQL_SUCCESS;
  }
  if (!stmt.result) return PostError(stmt, DiagCode::FunctionSequenceError);
  const auto columns = stmt.result->Columns();
  if (icol < 1 || icol > columns.size()) return PostError(stmt, DiagCode::BadColumnNumber);

  const Answer answer = AttributeOf(columns[icol - 1u], fDescType, SpeaksOdbc3(stmt), stmt.result.conversion);
  if (!answer.known) return PostError(stmt, DiagCode::DriverNotCapable);
  if (answer.isText) {
    // A cut name still answers SQL_SUCCESS.
    text.Copy(answer.text);
  } else {
    *pfDesc = answer.number;
  }
  return SQL_SUCCESS;
}

}  // namespace corvant
