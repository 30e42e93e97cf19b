// The answer of a function whose work is not built: "Function not supported" (IM001) and
// SQL_ERROR, never a pretend success.
#pragma once

#include "driver/call_frame.h"

namespace corvant {

template <class Record>
SQLRETURN NotSupported(Record& record) {
  return PostError(record, DiagCode::FunctionNotSupported);
}

}  // namespace corvant
