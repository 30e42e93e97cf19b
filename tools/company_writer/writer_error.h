// The one failure the company writer reports: bad input (an unknown table or column, a value
// of the wrong type, a text longer than its field, a target directory in use) or a file that
// could not be written. The message is meant for the person who gave the input.
#pragma once

#include <stdexcept>
#include <string>

namespace corvant {

class WriterError : public std::runtime_error {
 public:
  explicit WriterError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvant
