/*
 * Both functions pass straight through to the Win32 tick counter and Sleep.
 */
#include "platform/clock.h"

#include <windows.h>

namespace corvant::platform {

std::uint32_t TickCount() { return GetTickCount(); }

void SleepMilliseconds(std::uint32_t ms) { Sleep(ms); }

}  // namespace corvant::platform
