#include "driver/setup_entry.h"

namespace corvant {

// Until the dialogs exist, no message is handled and no data source is configured.
INT_PTR DriverConnectDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR ConfigDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL ConfigureDataSource(HWND, WORD, LPCSTR, LPCSTR) { return FALSE; }

}  // namespace corvant
