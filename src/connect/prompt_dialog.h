// The connect prompt of SQLDriverConnect: asks for the user ID and password (and the data
// path of a connection string without a data source), keeping the locked values unchanged.
#pragma once

#include <cstdint>

#include "connect/connection_string.h"
#include "platform/dialog.h"

namespace corvant {

// Shows the prompt owned by window: template 1004 for a driver-only string, else 1003. True
// when the user chose OK (the values entered are then in parsed); false when the prompt was
// cancelled or could not be shown (no window to own it, or no dialogs on this platform).
bool PromptForConnection(platform::WindowHandle window, ConnectionString& parsed);

// The prompt's dialog procedure (FDriverConnectProc); the first message carries the
// ConnectionString.
std::intptr_t CORVANT_CALLBACK DriverConnectDialogProc(platform::WindowHandle window, unsigned message,
                                                       std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace corvant
