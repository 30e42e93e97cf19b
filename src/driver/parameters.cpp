/*
 * Records the client's buffers for a statement's parameter markers and turns them into values
 * later. BindParameter stores addresses and types, and BindParameterValue reads the client's
 * memory when a value is needed, so buffer and indicator must stay valid until then. The
 * connection's bindParamsEarly setting decides whether the length is taken at bind time or at that
 * later moment. BindParameterInto puts the converted value into a marker's own storage, and
 * DescribeParam answers from the prepared select without looking at the bindings.
 */
#include "driver/parameters.h"

#include <algorithm>
#include <cstring>

#include "driver/call_frame.h"
#include "conversion/conversion.h"
#include "driver/execute_result_set.h"
#include "driver/type_info_table.h"
#include "sql/parameter_types.h"
#include "driver/parameters_trace.h"
#include "driver/parameters_value.h"
#include "diag/trace.h"

namespace corvant {
namespace {

constexpr std::uint32_t kNullLength = 0xFFFFFFFF;  // a row's length indicator for NULL

// A binding's bufferLength holds the value length fixed at bind time: the client's buffer
// size itself is not kept, every parameter being an input.
SQLLEN BindTimeLength(const DbcRecord* dbc, SQLULEN cbColDef, const SQLLEN* pcbValue) {
  // With early binding the length is read now, and later changes to *pcbValue have no effect.
  if (dbc != nullptr && dbc->connection.bindParamsEarly != 0 && pcbValue != nullptr) return *pcbValue;
  return static_cast<SQLLEN>(cbColDef);
}

}  // namespace

SQLRETURN BindParameter(StmtRecord& stmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType, SQLSMALLINT fCType,
                        SQLSMALLINT fSqlType, SQLULEN cbColDef, SQLSMALLINT ibScale, SQLPOINTER rgbValue,
                        SQLLEN cbValueMax, SQLLEN* pcbValue) {
  const bool trace = Trace().On(TraceCategory::BindParam);
  if (trace) TraceWrite(BindParamTraceLine(ipar, fCType, fSqlType));
  if (ipar == 0) return PostError(stmt, DiagCode::BadParameterNumber);
  if (!stmt.parameters.EnsureCapacity(ipar)) return PostError(stmt, DiagCode::OutOfMemory);
  // A null value needs no buffer: clients bind NULL with a null pointer and SQL_NULL_DATA.
  const bool nullWithoutBuffer = rgbValue == nullptr && pcbValue != nullptr && *pcbValue == SQL_NULL_DATA;
  if (rgbValue == nullptr && !nullWithoutBuffer) return PostError(stmt, DiagCode::NullPointer);
  // The size is checked but not stored; -1 is the one negative value let through.
  if (cbValueMax < 0 && cbValueMax != -1) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);

  BoundParameter& entry = stmt.parameters[ipar - 1];
  entry.number = ipar;
  entry.paramType = fParamType;
  entry.cType = fCType;
  entry.sqlType = fSqlType;
  entry.columnSize = cbColDef;
  entry.scale = ibScale;
  entry.value = rgbValue;
  entry.indicator = pcbValue;
  entry.bufferLength = BindTimeLength(stmt.dbc, cbColDef, pcbValue);

  if (trace) {
    // The default type is resolved for the trace only: the entry keeps SQL_C_DEFAULT, and
    // ParameterCType resolves it when the value is read.
    const SQLSMALLINT shown = fCType == SQL_C_DEFAULT ? DefaultCType(fSqlType) : fCType;
    TraceWrite(BoundValueTraceText(shown, entry));
  }
  return SQL_SUCCESS;
}

SQLRETURN NumParams(StmtRecord& stmt, SQLSMALLINT* pcpar) {
  if (pcpar == nullptr) return PostError(stmt, DiagCode::NullPointer);
  *pcpar = static_cast<SQLSMALLINT>(stmt.parameterCount);
  return SQL_SUCCESS;
}

// If the indicator holds 5 at bind time and 8 at execution, the result is 5 with early binding and
// 8 without. The column size counts only when no indicator was given.
SQLLEN ParameterLengthInForce(const StmtRecord& stmt, const BoundParameter& binding) {
  const bool early = stmt.dbc != nullptr && stmt.dbc->connection.bindParamsEarly != 0;
  if (!early && binding.indicator != nullptr) return *binding.indicator;
  return binding.bufferLength;
}

SqlValue BindParameterValue(const StmtRecord& stmt, std::size_t marker_index, SQLSMALLINT target_type,
                            std::size_t max_length, const ConversionContext& context) {
  // Marker numbers start at 1 and BindParameter refuses 0, so a number of 0 marks a slot that was
  // not bound. Fail must not return, because the code below uses that slot.
  if (marker_index >= stmt.parameters.capacity() || stmt.parameters[marker_index].number == 0) {
    Fail(DiagCode::FewerParametersBoundThanFoundInStatement);
  }
  const BoundParameter& binding = stmt.parameters[marker_index];
  const SQLSMALLINT c_type = ParameterCType(binding);
  ClientValue source{c_type, binding.value, ParameterLengthInForce(stmt, binding), binding.sqlType};
  if (const auto* sent = stmt.dataAtExecution.Find(static_cast<std::uint16_t>(marker_index))) {
    // A value sent through SQLPutData; one never sent is NULL.
    source.data = sent->bytes.data();
    // A value received with no bytes has length 0 and is an empty value, not NULL.
    source.length = sent->received && !sent->isNull ? static_cast<SQLLEN>(sent->bytes.size()) : SQL_NULL_DATA;
  }
  return ConvertFromClient(source, target_type, max_length, context);
}

SQLSMALLINT ParameterCType(const BoundParameter& binding) {
  return binding.cType == SQL_C_DEFAULT ? DefaultCType(binding.sqlType) : binding.cType;
}

SQLRETURN DescribeParam(StmtRecord& stmt, SQLUSMALLINT ipar, SQLSMALLINT* pfSqlType, SQLULEN* pcbParamDef,
                        SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable) {
  SelectResultSet* select = PreparedSelect(stmt);
  PreparedStatement* prepared = select != nullptr ? select->Runtime().Prepared() : nullptr;
  // Parameters can be described only once a select is prepared.
  if (prepared == nullptr) return PostError(stmt, DiagCode::FunctionSequenceError);
  if (ipar < 1 || ipar > prepared->parameters.size()) return PostError(stmt, DiagCode::BadParameterNumber);
  const ParameterType type = ParameterTypes(*prepared)[ipar - 1u];
  // As SQLDescribeCol describes the column: a text's size counts characters.
  std::uint32_t size = TypePrecision(type.sqlType, DescribedLength(type.sqlType, type.length));
  // A text marker of length 0 is described with the inline limit instead of a size of 0.
  if (IsTextType(type.sqlType) && type.length == 0) size = static_cast<std::uint32_t>(kMaxInlineText);
  if (pfSqlType) *pfSqlType = DescribedType(type.sqlType, SpeaksOdbc3(stmt));
  if (pcbParamDef) *pcbParamDef = size;
  if (pibScale) *pibScale = static_cast<SQLSMALLINT>(type.scale);
  if (pfNullable) *pfNullable = SQL_NULLABLE;  // any marker may be given NULL
  return SQL_SUCCESS;
}

void BindParameterInto(const StmtRecord& stmt, std::uint16_t marker_index, ValueRecord& marker,
                       const ConversionContext& context) {
  const SqlValue value = BindParameterValue(stmt, marker_index, marker.sqlType, marker.maxLength, context);
  marker.data = nullptr;
  marker.lengthIndicator = nullptr;
  // For NULL only the length is set and inlineData keeps its old bytes, so a reader must test the
  // length first.
  if (value.is_null()) {
    marker.length = kNullLength;
    return;
  }
  // As literals are: the bytes, then at least one NUL so that texts stay terminated.
  const std::string_view bytes = value.bytes();
  // One byte is held back for the NUL, so a value that fills inlineData or exceeds it is cut to
  // size() - 1 bytes.
  const std::size_t n = std::min(bytes.size(), marker.inlineData.size() - 1);
  // Clears what a longer earlier value left behind: "XY" after "ABCDEF" must not read as "XYCDEF".
  marker.inlineData.fill(0);
  std::memcpy(marker.inlineData.data(), bytes.data(), n);
  marker.length = static_cast<std::uint32_t>(n);
}

}  // namespace corvant
