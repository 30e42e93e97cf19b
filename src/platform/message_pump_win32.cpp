// The wait-time message pump on Windows: only the application's network messages are taken
// from the thread's queue. Everything else (the host's input, its timers, WM_QUIT) stays
// queued for the host's own loop, which would otherwise lose it.
#include "platform/message_pump.h"

#include <windows.h>

namespace corvant {

namespace {
// A dispatched message may post another; one pump handles a bounded batch and returns.
constexpr int kMessagesPerPump = 256;
}  // namespace

void PumpMessages() {
  MSG message;
  for (int handled = 0; handled < kMessagesPerPump; ++handled) {
    if (!PeekMessageA(&message, nullptr, kNetMessageFirst, kNetMessageLast, PM_REMOVE)) break;
    if (message.message == WM_QUIT) {
      // PeekMessage hands out WM_QUIT whatever the filter: give it back to the host's loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace corvant
