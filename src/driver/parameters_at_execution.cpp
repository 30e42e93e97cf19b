// SQLParamData and SQLPutData: the values of markers bound for data at execution, sent after
// SQLExecute or SQLExecDirect has answered SQL_NEED_DATA.
#include <cstring>
#include <optional>

#include "driver/call_frame.h"
#include "driver/execute.h"
#include "driver/parameters.h"
#include "driver/parameters_value.h"

namespace corvant {
namespace {

// The byte length of a piece: SQL_NTS counts up to the terminator of the C type.
std::optional<std::size_t> PieceLength(SQLSMALLINT cType, const void* data, SQLLEN length) {
  if (length >= 0) return static_cast<std::size_t>(length);
  if (length != SQL_NTS) return std::nullopt;
  if (cType == SQL_C_WCHAR) {
    const auto* units = static_cast<const SQLWCHAR*>(data);
    std::size_t n = 0;
    while (units[n] != 0) ++n;
    return n * sizeof(SQLWCHAR);
  }
  if (cType == SQL_C_CHAR) return std::strlen(static_cast<const char*>(data));
  return std::nullopt;  // a binary value has no terminator
}

// One SQLPutData: appends a piece of a text or binary value, or takes a number or date whole.
SQLRETURN SendPiece(StmtRecord& stmt, DataAtExecution::Value& value, SQLPOINTER rgbValue, SQLLEN cbValue) {
  if (cbValue == SQL_NULL_DATA) {
    value.isNull = true;
    value.received = true;
    return SQL_SUCCESS;
  }
  if (rgbValue == nullptr && cbValue != 0) return PostError(stmt, DiagCode::NullPointer);
  const BoundParameter& binding = stmt.parameters[value.marker];
  const SQLSMALLINT cType = ParameterCType(binding);
  const SQLLEN fixed = FixedCTypeLength(CanonicalCType(cType, binding.sqlType));
  if (fixed > 0) {
    // A number or a date comes whole, in the size of its C type.
    if (value.received) return PostError(stmt, DiagCode::NonCharacterDataSentInPieces);
    value.bytes.assign(static_cast<const char*>(rgbValue), static_cast<std::size_t>(fixed));
  } else {
    const std::optional<std::size_t> length = rgbValue == nullptr ? std::size_t{0} : PieceLength(cType, rgbValue, cbValue);
    if (!length) return PostError(stmt, DiagCode::InvalidStringOrBufferLength);
    value.bytes.append(static_cast<const char*>(rgbValue), *length);
  }
  value.isNull = false;
  value.received = true;
  return SQL_SUCCESS;
}

}  // namespace

bool StartDataAtExecution(StmtRecord& stmt, std::size_t markers) {
  DataAtExecution& data = stmt.dataAtExecution;
  data.Clear();
  if constexpr (!kOdbc3Driver) return false;
  for (std::uint16_t i = 0; i < markers && i < stmt.parameters.capacity(); ++i) {
    const BoundParameter& binding = stmt.parameters[i];
    if (binding.number != 0 && IsDataAtExecutionLength(ParameterLengthInForce(stmt, binding))) {
      data.values.push_back(DataAtExecution::Value{i, {}, false, false});
    }
  }
  data.waiting = !data.values.empty();
  return data.waiting;
}

SQLRETURN ParamData(StmtRecord& stmt, SQLPOINTER* prgbValue) {
  DataAtExecution& data = stmt.dataAtExecution;
  if (!data.waiting) return PostError(stmt, DiagCode::FunctionSequenceError);
  if (data.asked < data.values.size()) {
    const std::uint16_t marker = data.values[data.asked++].marker;
    if (prgbValue != nullptr) *prgbValue = stmt.parameters[marker].value;
    return SQL_NEED_DATA;
  }
  return ExecuteWithSentData(stmt);
}

SQLRETURN PutData(StmtRecord& stmt, SQLPOINTER rgbValue, SQLLEN cbValue) {
  DataAtExecution::Value* value = stmt.dataAtExecution.Current();
  if (value == nullptr) return PostError(stmt, DiagCode::FunctionSequenceError);
  const SQLRETURN rc = SendPiece(stmt, *value, rgbValue, cbValue);
  // A failed piece ends the wait: the statement is back where SQLExecute found it, as the
  // Driver Manager's state has it too.
  if (rc == SQL_ERROR) stmt.dataAtExecution.Clear();
  return rc;
}

}  // namespace corvant
