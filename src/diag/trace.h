// Trace writers. Callers test their category first (Trace().On(...)); the writers test only
// the Debug and Trace switches named below. Texts are written as they stand: callers begin
// lines with "\r\n" and close a step with " }" on the same line.
#pragma once

#include <cstdint>
#include <string_view>

#include "diag/debug_settings.h"

namespace corvant {

// Writes the text to the trace file named by OutputTo (opened, appended to and closed for
// every text), or to the debugger output when none is named. A null text is written as
// "NULL Pointer".
void TraceWrite(const char* text);
void TraceWrite(std::string_view text);

// As TraceWrite, only when the Trace switch is on.
void TraceWriteIfTrace(std::string_view text);

// Only when the Debug switch is on: "\r\n******** " to the debugger output, then the text
// as TraceWrite writes it.
void TraceWriteDebug(std::string_view text);

void TraceHex16(std::uint16_t value);  // "%04X"
void TraceHex32(std::uint32_t value);  // "%04X:%04X", high and low halves
void TraceFloat(double value);         // "%f"

// printf-style formatting into a local buffer, then TraceWrite.
void TracePrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The same writers against explicit settings (the process's settings are Trace()).
void TraceWriteTo(const DebugSettings& settings, std::string_view text);
void TraceWriteDebugTo(const DebugSettings& settings, std::string_view text);

}  // namespace corvant
