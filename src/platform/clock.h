// Millisecond tick counter and sleep.
#pragma once

#include <cstdint>

namespace corvant::platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like GetTickCount.
std::uint32_t TickCount();

void SleepMilliseconds(std::uint32_t ms);

}  // namespace corvant::platform
