/*
 * Formats trace values and sends the text to the file or the debugger output that the settings
 * name. The number writers go through TracePrintf, which hands its finished text to TraceWrite.
 */
#include "diag/trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/debug_output.h"
#include "platform/file_system.h"

namespace corvant {

void TraceWriteTo(const DebugSettings& settings, std::string_view text) {
  if (settings.outputTo.empty()) {
    platform::WriteDebuggerOutput(text);
  } else {
    // A file that cannot be opened or created drops the text silently.
    platform::AppendToFile(settings.outputTo, text);
  }
}

void TraceWriteDebugTo(const DebugSettings& settings, std::string_view text) {
  if (!settings.debug) return;
  // The marker goes to the debugger output even when a trace file is named; the file gets the text
  // alone.
  platform::WriteDebuggerOutput("\r\n******** ");
  TraceWriteTo(settings, text);
}

// A string_view must not be built from a null pointer, hence the test first.
void TraceWrite(const char* text) { TraceWriteTo(Trace(), text == nullptr ? "NULL Pointer" : std::string_view(text)); }

void TraceWrite(std::string_view text) { TraceWriteTo(Trace(), text); }

void TraceWriteIfTrace(std::string_view text) {
  if (Trace().trace) TraceWrite(text);
}

void TraceWriteDebug(std::string_view text) { TraceWriteDebugTo(Trace(), text); }

void TraceHex16(std::uint16_t value) { TracePrintf("%04X", static_cast<unsigned>(value)); }

void TraceHex32(std::uint32_t value) {
  // 0x0001ABCD is written as "0001:ABCD".
  TracePrintf("%04X:%04X", static_cast<unsigned>(value >> 16), static_cast<unsigned>(value & 0xFFFFu));
}

void TraceFloat(double value) { TracePrintf("%f", value); }

void TracePrintf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // The count leaves out the NUL, so 511 characters still fit the buffer and 512 do not.
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    TraceWrite(std::string_view(buffer, static_cast<std::size_t>(n)));
    return;
  }
  // Longer texts (a statement's SQL, say) are formatted again at their full size.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  // The first formatting used up the argument list, so it has to be started again.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  TraceWrite(big);
}

}  // namespace corvant
