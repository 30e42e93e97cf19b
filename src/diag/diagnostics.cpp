#include "diag/diagnostics.h"

#include <array>

namespace corvant {
namespace {

// The fixed order of the table: code, SQLSTATE, message.
constexpr std::array kDiagnosticTable = {
    DiagnosticRow{DiagCode::GeneralError, "S1000", "General error"},
    DiagnosticRow{DiagCode::OutOfMemory, "S1001", "Out of memory"},
    DiagnosticRow{DiagCode::InternalException, "S1001", "Internal Exception"},
    DiagnosticRow{DiagCode::BadColumnNumber, "S1002", "Bad Column Number"},
    DiagnosticRow{DiagCode::ProgramTypeOutOfRange, "S1003", "Program type out of range"},
    DiagnosticRow{DiagCode::InvalidSQLDataType, "S1004", "Invalid SQL data type"},
    DiagnosticRow{DiagCode::NullPointer, "S1009", "Null pointer"},
    DiagnosticRow{DiagCode::InvalidArgumentValue, "S1009", "Invalid Argument Value"},
    DiagnosticRow{DiagCode::FunctionSequenceError, "S1010", "Function sequence error"},
    DiagnosticRow{DiagCode::OperationInvalidAtThisTime, "S1011", "Operation invalid at this time"},
    DiagnosticRow{DiagCode::InvalidStringOrBufferLength, "S1090", "Invalid string or buffer length"},
    DiagnosticRow{DiagCode::OptionOutOfRange, "S1092", "Option out of range"},
    DiagnosticRow{DiagCode::BadParameterNumber, "S1093", "Bad Parameter Number"},
    DiagnosticRow{DiagCode::NonCharacterDataSentInPieces, "S1019", "Non-character and non-binary data sent in pieces"},
    DiagnosticRow{DiagCode::FetchTypeOutOfRange, "S1106", "Fetch type out of range"},
    DiagnosticRow{DiagCode::RowValueOutOfRange, "S1107", "Row value out of range"},
    DiagnosticRow{DiagCode::InvalidCursorPosition, "S1109", "Invalid cursor position"},
    DiagnosticRow{DiagCode::InvalidCursorPositionDeletedRecord, "S1109", "Invalid cursor position - deleted record"},
    DiagnosticRow{DiagCode::InvalidBookmark, "S1111", "Invalid bookmark"},
    DiagnosticRow{DiagCode::DriverNotCapable, "S1C00", "Driver not capable"},
    DiagnosticRow{DiagCode::TimeoutExpired, "S1T00", "Timeout expired"},
    DiagnosticRow{DiagCode::TableNotFound, "S0002", "Table not found"},
    DiagnosticRow{DiagCode::ColumnNotFound, "S0022", "Column not found"},
    DiagnosticRow{DiagCode::FunctionNotSupported, "IM001", "Function not supported"},
    DiagnosticRow{DiagCode::DataTruncated, "01004", "Data truncated"},
    DiagnosticRow{DiagCode::OptionValueChanged, "01S02", "Option value changed"},
    DiagnosticRow{DiagCode::FewerParametersBoundThanFoundInStatement, "07001", "Fewer parameters bound than found in Statement"},
    DiagnosticRow{DiagCode::CannotConvertDataType, "07006", "Cannot convert data type"},
    DiagnosticRow{DiagCode::NumericValueOutOfRange, "22003", "Numeric value out of range"},
    DiagnosticRow{DiagCode::SyntaxError, "37000", "Syntax error"},
    DiagnosticRow{DiagCode::SyntaxCannotNestAggregateFunctions, "37000", "Syntax error: Cannot nest aggregate functions"},
    DiagnosticRow{DiagCode::SyntaxInvalidExpression, "37000", "Syntax error: Invalid expression"},
    DiagnosticRow{DiagCode::SyntaxInvalidDateExpression, "37000", "Syntax error: Invalid date expression"},
    DiagnosticRow{DiagCode::SyntaxInvalidCondition, "37000", "Syntax error: Invalid condition"},
    DiagnosticRow{DiagCode::SyntaxInvalidWHERECondition, "37000", "Syntax error: Invalid WHERE condition"},
    DiagnosticRow{DiagCode::SyntaxInvalidHAVINGCondition, "37000", "Syntax error: Invalid HAVING condition"},
    DiagnosticRow{DiagCode::SyntaxGroupingColumnCannotBeExpressionOrAggregation, "37000", "Syntax error: Grouping column cannot be expression or aggregation"},
    DiagnosticRow{DiagCode::SyntaxWHEREConditionCannotBeDerivedFromAggregation, "37000", "Syntax error: WHERE condition cannot be derived from aggregation"},
    DiagnosticRow{DiagCode::SyntaxHAVINGConditionMustBeDerivedFromAggregationOrGroupingColumn, "37000", "Syntax error: HAVING condition must be derived from aggregation or grouping column"},
    DiagnosticRow{DiagCode::SyntaxExpressionCannotContainMixtureOfAggregateAndNonAggregateValues, "37000", "Syntax error: Expression cannot contain mixture of aggregate and non-aggregate values"},
    DiagnosticRow{DiagCode::SyntaxQueryCannotContainMixtureOfAggregateAndMemoValues, "37000", "Syntax error: Query cannot contain mixture of aggregate and memo values"},
    DiagnosticRow{DiagCode::SyntaxOnlyOneOuterJoinAllowedOnEachTable, "37000", "Syntax error: Only one Outer Join allowed on each table"},
    DiagnosticRow{DiagCode::SyntaxOnlyTwoTablesAllowedWithOuterJoin, "37000", "Syntax error: Only two tables allowed with Outer Join"},
    DiagnosticRow{DiagCode::SyntaxTablesInOuterJoinMustBeDifferent, "37000", "Syntax error: Tables in Outer Join must be different"},
    DiagnosticRow{DiagCode::SyntaxOuterJoinMustNotIncludeFixedData, "37000", "Syntax error: Outer Join must not include fixed data"},
    DiagnosticRow{DiagCode::SyntaxCanDefineOnlyLeftOrRightOuterJoin, "37000", "Syntax error: Can define only Left or Right Outer Join"},
    DiagnosticRow{DiagCode::SyntaxCanDefineOuterJoinOnlyOnEqualsCondition, "37000", "Syntax error: Can define Outer Join only on equals condition"},
    DiagnosticRow{DiagCode::SyntaxDuplicateTableNameAliases, "37000", "Syntax error: Duplicate table name aliases"},
    DiagnosticRow{DiagCode::SyntaxNoTablesSpecified, "37000", "Syntax error: No tables specified"},
    DiagnosticRow{DiagCode::SyntaxInvalidTableSpecification, "37000", "Syntax error: Invalid table specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidOrderSpecification, "37000", "Syntax error: Invalid order specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidGroupSpecification, "37000", "Syntax error: Invalid group specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidColumnSpecification, "37000", "Syntax error: Invalid column specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidUpdateColumnSpecification, "37000", "Syntax error: Invalid update column specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidKeyWordSpecification, "37000", "Syntax error: Invalid key word specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidOuterJoinSpecification, "37000", "Syntax error: Invalid outer join specification"},
    DiagnosticRow{DiagCode::SyntaxInvalidFilterInWHEREClause, "37000", "Syntax error: Invalid filter in WHERE clause"},
    DiagnosticRow{DiagCode::SyntaxInvalidFilterInHAVINGClause, "37000", "Syntax error: Invalid filter in HAVING clause"},
    DiagnosticRow{DiagCode::SyntaxCircularOuterJoins, "37000", "Syntax error: Circular Outer Joins"},
    DiagnosticRow{DiagCode::UserDoesNotHaveAccessRights, "42000", "User does not have access rights"},
    DiagnosticRow{DiagCode::CannotReadLockedRecord, "42000", "Cannot read locked record"},
    DiagnosticRow{DiagCode::ColumnAmbiguous, "S1000", "Column ambiguous"},
    DiagnosticRow{DiagCode::CannotConnectToDataSource, "08001", "Cannot connect to Data Source"},
    DiagnosticRow{DiagCode::CannotFindAllFilesInDataPath, "08001", "Cannot find all files in data path"},
    DiagnosticRow{DiagCode::DataFilesAreWrongVersion, "08001", "Data files are wrong version"},
    DiagnosticRow{DiagCode::CannotOpenResultFile, "S1000", "Cannot open result file"},
    DiagnosticRow{DiagCode::DiskFullWritingResultFile, "S1000", "Disk full, writing result file"},
    DiagnosticRow{DiagCode::CannotOpenDataFile, "S1000", "Cannot open data file"},
    DiagnosticRow{DiagCode::CannotTruncateNumericData, "22003", "Cannot truncate numeric data"},
    DiagnosticRow{DiagCode::CannotConvertNonNumericData, "22005", "Cannot convert non-numeric data"},
    DiagnosticRow{DiagCode::InvalidDateFormatShouldBeYyyyMmDd, "22005", "Invalid date format; should be yyyy-mm-dd"},
    DiagnosticRow{DiagCode::InvalidTimeFormatShouldBeHhMmSs, "22005", "Invalid time format; should be hh:mm:ss"},
    DiagnosticRow{DiagCode::DataDoesNotReferToTimeDate, "22008", "Data does not refer to time/date"},
    DiagnosticRow{DiagCode::DataIntegrityViolation, "23000", "Data Integrity Violation"},
    DiagnosticRow{DiagCode::DatabaseIsReadOnly, "23000", "Database is read only"},
    DiagnosticRow{DiagCode::ThisQueryIsReadOnly, "23000", "This query is read only"},
    DiagnosticRow{DiagCode::CannotInsertRecordInTable, "23000", "Cannot insert record in table"},
    DiagnosticRow{DiagCode::CannotUpdateRecordInTable, "23000", "Cannot update record in table"},
    DiagnosticRow{DiagCode::CannotInsertRecordWithDuplicateKeyInTable, "23000", "Cannot insert record with duplicate key in table"},
    DiagnosticRow{DiagCode::CannotUpdateRecordWithDuplicateKeyInTable, "23000", "Cannot update record with duplicate key in table"},
    DiagnosticRow{DiagCode::InvalidCursorState, "24000", "Invalid Cursor State"},
    DiagnosticRow{DiagCode::UserIDOrPasswordInvalid, "28000", "User ID or Password invalid"},
    DiagnosticRow{DiagCode::InvalidLogonPath, "28000", "Invalid Logon Path"},
    DiagnosticRow{DiagCode::InvalidSchemaPath, "28000", "Invalid Schema Path"},
    DiagnosticRow{DiagCode::InvalidDataPath, "28000", "Invalid Data Path"},
    DiagnosticRow{DiagCode::CannotUpdateField, "42000", "Cannot update field"},
    DiagnosticRow{DiagCode::SQLCancelWasCalledForThisStatement, "HY008", "SQLCancel was called for this statement"},
    DiagnosticRow{DiagCode::ColumnNotPartOfAggregateFunctionOrGroup, "S1000", "Column not part of aggregate function or group"},
    DiagnosticRow{DiagCode::CannotSumOrAverageATextField, "X9999", "Cannot Sum or Average a Text field"},
    DiagnosticRow{DiagCode::CannotSumOrAverageADateTimeField, "X9999", "Cannot Sum or Average a Date/Time field"},
};
static_assert(kDiagnosticTable.size() == 90);

}  // namespace

const DiagnosticRow& LookupDiagnostic(std::uint16_t code) {
  for (const DiagnosticRow& row : kDiagnosticTable) {
    if (static_cast<std::uint16_t>(row.code) == code) return row;
  }
  return kDiagnosticTable.front();
}

const DiagnosticRow& LookupDiagnostic(DiagCode code) { return LookupDiagnostic(static_cast<std::uint16_t>(code)); }

}  // namespace corvant
