// The parameters of an execution that waits for their values: markers bound with
// SQL_DATA_AT_EXEC or SQL_LEN_DATA_AT_EXEC(n) get their values through SQLParamData and
// SQLPutData after SQLExecute or SQLExecDirect has answered SQL_NEED_DATA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/odbc_api.h"

namespace corvant {

struct DataAtExecution {
  struct Value {
    std::uint16_t marker = 0;  // the marker's index, from 0
    std::string bytes;         // what SQLPutData has sent so far
    bool received = false;     // SQLPutData was called for it
    bool isNull = false;       // sent as SQL_NULL_DATA
  };

  std::vector<Value> values;  // one per marker waiting for data, in marker order
  std::size_t asked = 0;      // values asked for by SQLParamData so far
  bool waiting = false;       // SQL_NEED_DATA was answered and the execution has not run yet

  // The value SQLPutData fills: the one SQLParamData asked for last.
  Value* Current() { return waiting && asked > 0 ? &values[asked - 1] : nullptr; }
  const Value* Find(std::uint16_t marker) const {
    for (const Value& v : values) {
      if (v.marker == marker) return &v;
    }
    return nullptr;
  }
  void Clear() {
    values.clear();
    asked = 0;
    waiting = false;
  }
};

// Whether the length of a binding asks for the value at execution.
inline bool IsDataAtExecutionLength(SQLLEN length) {
  return length == SQL_DATA_AT_EXEC || length <= SQL_LEN_DATA_AT_EXEC_OFFSET;
}

}  // namespace corvant
