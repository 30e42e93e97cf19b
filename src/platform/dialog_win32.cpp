// Dialogs, boxes and string resources on Windows, from the driver library's own resources.
#include "platform/dialog.h"

#include <windows.h>

#include <vector>

#include "platform/module.h"

namespace corvant::platform {
namespace {

HWND Window(WindowHandle window) { return static_cast<HWND>(window); }
HINSTANCE Library() { return static_cast<HINSTANCE>(GetModuleHandleValue()); }

ScreenRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

DialogMessage DecodeDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  DialogMessage decoded;
  if (message == WM_INITDIALOG) {
    decoded.kind = DialogMessage::Kind::Init;
    decoded.initParam = reinterpret_cast<void*>(lParam);
  } else if (message == WM_COMMAND) {
    decoded.kind = DialogMessage::Kind::Command;
    decoded.control = LOWORD(wParam);
    decoded.editChanged = HIWORD(wParam) == EN_CHANGE;
  }
  return decoded;
}

std::intptr_t RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure, void* initParam) {
  return DialogBoxParamA(Library(), MAKEINTRESOURCEA(templateId), Window(owner),
                         reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(procedure)),
                         reinterpret_cast<LPARAM>(initParam));
}

std::string DialogWindow::ItemText(int control, std::size_t maxChars) const {
  std::vector<char> buffer(maxChars + 1, '\0');
  const UINT n = GetDlgItemTextA(Window(window_), control, buffer.data(), static_cast<int>(buffer.size()));
  std::string text(buffer.data(), n);
  SecureZeroMemory(buffer.data(), buffer.size());  // the text may be a password
  return text;
}

void DialogWindow::SetItemText(int control, std::string_view text) {
  SetDlgItemTextA(Window(window_), control, std::string(text).c_str());
}

void DialogWindow::EnableItem(int control, bool enabled) {
  EnableWindow(GetDlgItem(Window(window_), control), enabled ? TRUE : FALSE);
}

void DialogWindow::LimitItemText(int control, std::size_t maxChars) {
  SendDlgItemMessageA(Window(window_), control, EM_LIMITTEXT, maxChars, 0);
}

bool DialogWindow::ItemChecked(int control) const {
  return IsDlgButtonChecked(Window(window_), control) == BST_CHECKED;
}

void DialogWindow::SetItemChecked(int control, bool checked) {
  CheckDlgButton(Window(window_), control, checked ? BST_CHECKED : BST_UNCHECKED);
}

void DialogWindow::SetData(void* data) {
  SetWindowLongPtrA(Window(window_), DWLP_USER, reinterpret_cast<LONG_PTR>(data));
}

void* DialogWindow::Data() const { return reinterpret_cast<void*>(GetWindowLongPtrA(Window(window_), DWLP_USER)); }

void DialogWindow::End(std::intptr_t result) { EndDialog(Window(window_), result); }

void DialogWindow::Centre() {
  const HWND window = Window(window_);
  RECT own{};
  GetWindowRect(window, &own);
  const HWND parent = GetParent(window);
  ScreenPoint at;
  if (parent == nullptr) {
    at = CentredOnScreen(FromRect(own), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  } else {
    RECT client{};
    GetClientRect(parent, &client);
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(parent, HWND_DESKTOP, corners, 2);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    at = CentredOverParent(FromRect(own), {corners[0].x, corners[0].y, corners[1].x, corners[1].y},
                           FromRect(desktop));
  }
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view title, BoxKind kind) {
  const UINT icon = kind == BoxKind::Error ? MB_ICONERROR : MB_ICONEXCLAMATION;
  MessageBoxA(Window(owner), std::string(text).c_str(), std::string(title).c_str(), MB_OK | icon | MB_TASKMODAL);
}

std::string ResourceString(int id) {
  char buffer[1024];
  const int n = LoadStringA(Library(), static_cast<UINT>(id), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string ProgramFileName() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::string(buffer, n);
}

}  // namespace corvant::platform
