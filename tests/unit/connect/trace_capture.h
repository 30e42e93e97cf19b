// The connect tests run with the Connect trace category on and the trace in a file, so
// that they can see the trace lines (and that no password is among them).
#pragma once

#include <string>

namespace corvant::test {

// Everything traced so far in this process.
std::string TracedText();

}  // namespace corvant::test
