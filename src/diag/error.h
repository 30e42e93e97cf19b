// The one error type of the driver. Lower layers throw it with the diagnostic code to post;
// the call frame catches it and stores the code in the handle the call works on.
#pragma once

#include <stdexcept>

#include "diag/diagnostic_code.h"

namespace corvant {

class DriverError : public std::runtime_error {
 public:
  explicit DriverError(DiagCode code) : std::runtime_error("diagnostic"), code_(code) {}
  DiagCode code() const noexcept { return code_; }

 private:
  DiagCode code_;
};

[[noreturn]] inline void Fail(DiagCode code) { throw DriverError(code); }

}  // namespace corvant
