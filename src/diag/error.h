// The one error type of the driver. Lower layers throw it with the diagnostic code to post
// and, where a name or a path tells the user what is wrong, the detail texts that follow the
// code as records of their own; the call frame catches it and posts both on the handle the
// call works on (diag/pending_diagnostic.h).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "diag/diagnostic_code.h"

namespace corvant {

class DriverError : public std::runtime_error {
 public:
  explicit DriverError(DiagCode code, std::vector<std::string> details = {})
      : std::runtime_error("diagnostic"), code_(code), details_(std::move(details)) {}
  DiagCode code() const noexcept { return code_; }
  const std::vector<std::string>& details() const noexcept { return details_; }

 private:
  DiagCode code_;
  std::vector<std::string> details_;
};

[[noreturn]] inline void Fail(DiagCode code) { throw DriverError(code); }
// With a detail record after the code's (an empty detail adds none).
[[noreturn]] inline void Fail(DiagCode code, std::string detail) {
  if (detail.empty()) throw DriverError(code);
  throw DriverError(code, {std::move(detail)});
}

}  // namespace corvant
