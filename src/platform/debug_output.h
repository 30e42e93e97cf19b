// The debugger output of the process: OutputDebugString on Windows, standard error on Linux.
#pragma once

#include <string_view>

namespace corvant::platform {

void WriteDebuggerOutput(std::string_view text);

}  // namespace corvant::platform
