// The Windows-only exports of corvodbc.dll: the library entry point, LoadByOrdinal and the
// setup entry points named in the export definition (corvodbc.def).
#include <windows.h>

#include <odbcinst.h>

#include "connect/prompt_dialog.h"
#include "connect/setup_dialog.h"
#include "driver/handle_calls.h"
#include "platform/module.h"

extern "C" {

// Records the library's own module handle when a process attaches it (dialog templates,
// string resources and the module file name need it).
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) corvant::platform::SetModuleHandle(instance);
  return TRUE;
}

void WINAPI LoadByOrdinal() { corvant::LoadByOrdinal(); }

INT_PTR CALLBACK FDriverConnectProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return corvant::DriverConnectDialogProc(hdlg, message, wParam, lParam);
}

INT_PTR CALLBACK ConfigDlgProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return corvant::ConfigDialogProc(hdlg, message, wParam, lParam);
}

BOOL INSTAPI ConfigDSN(HWND hwndParent, WORD fRequest, LPCSTR lpszDriver, LPCSTR lpszAttributes) {
  return corvant::ConfigureDataSource(hwndParent, fRequest, lpszDriver != nullptr ? lpszDriver : "", lpszAttributes)
             ? TRUE
             : FALSE;
}

}  // extern "C"
