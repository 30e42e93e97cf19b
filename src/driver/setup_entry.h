// The setup and prompt dialogs of Windows: the dialog procedures of the connection prompt and
// of the data source setup, and ConfigDSN.
#pragma once

#if defined(_WIN32)
#include <windows.h>

namespace corvant {

INT_PTR DriverConnectDialogProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ConfigDialogProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ConfigureDataSource(HWND hwndParent, WORD fRequest, LPCSTR lpszDriver, LPCSTR lpszAttributes);

}  // namespace corvant
#endif
