/*
 * Sends text to an attached debugger, through a copy because OutputDebugStringA needs a
 * terminating NUL that a string_view may lack.
 */
#include "platform/debug_output.h"

#include <windows.h>

#include <string>

namespace corvant::platform {

void WriteDebuggerOutput(std::string_view text) {
  const std::string copy(text);
  OutputDebugStringA(copy.c_str());
}

}  // namespace corvant::platform
