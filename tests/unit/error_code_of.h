// The diagnostic code a piece of work throws as DriverError (DiagCode::None when it
// succeeds), and the detail records that come with it.
#pragma once

#include <string>
#include <vector>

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

template <class Work>
std::vector<std::string> DetailsOf(Work&& work) {
  try {
    work();
  } catch (const DriverError& e) {
    return e.details();
  }
  return {};
}

}  // namespace corvant::testing
