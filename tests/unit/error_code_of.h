// The diagnostic code a piece of work throws as DriverError; DiagCode::None when it succeeds.
#pragma once

#include "diag/error.h"

namespace corvant::testing {

template <class Work>
DiagCode CodeOf(Work&& work) {
  try {
    work();
  } catch (const DriverError& e) {
    return e.code();
  }
  return DiagCode::None;
}

}  // namespace corvant::testing
