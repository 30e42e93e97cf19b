// The wait-time message pump: keeps the host's user interface alive while the driver waits
// for a locked file or runs a long execution, when the application's NetMessages switch is on.
#pragma once

namespace corvant {

// The application's network messages; only these are taken from the thread's queue.
inline constexpr unsigned kNetMessageFirst = 3191;
inline constexpr unsigned kNetMessageLast = 3195;

// Removes, translates and dispatches every waiting message numbered 3191 to 3195 of the calling
// thread; every other message stays in the queue for the host (its input, WM_QUIT and the rest).
// Callers test the NetMessages switch first. Nothing to do on platforms without message queues.
void PumpMessages();

}  // namespace corvant
