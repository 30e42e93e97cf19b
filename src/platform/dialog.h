// Dialogs, message boxes and string resources of the driver library: the small part of the
// platform's user interface that the setup and prompt dialogs use. On platforms without
// dialogs a dialog cannot be shown (RunModalDialog gives -1) and boxes show nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(_WIN32)
#define CORVANT_CALLBACK __stdcall
#else
#define CORVANT_CALLBACK
#endif

namespace corvant::platform {

using WindowHandle = void*;

// A dialog procedure with the calling convention and argument widths of the platform's dialog
// manager: window, message, and the message's two parameters.
using DialogProcedure = std::intptr_t(CORVANT_CALLBACK*)(WindowHandle, unsigned, std::uintptr_t, std::intptr_t);

inline constexpr int kButtonOk = 1;
inline constexpr int kButtonCancel = 2;

// What a message means to a dialog procedure.
struct DialogMessage {
  enum class Kind { Init, Command, Other };
  Kind kind = Kind::Other;
  int control = 0;             // Command: the control or button
  bool editChanged = false;    // Command: the control is an edit whose text has changed
  void* initParam = nullptr;   // Init: the value given to RunModalDialog
};
DialogMessage DecodeDialogMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

class DialogWindow;

// The frame of a dialog procedure: decodes the message and calls handle(dialog, message),
// which says whether it handled it. Nothing may unwind into the dialog manager: an exception
// ends the dialog with cancelValue.
template <class Handler>
std::intptr_t DialogProcedureFrame(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                   std::intptr_t cancelValue, Handler&& handle);

// Shows the library's dialog template as a modal dialog owned by owner and run by procedure,
// which receives initParam with its first message. The value the dialog ended with; -1 when
// it could not be shown.
std::intptr_t RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure, void* initParam);

// A dialog's window as its procedure sees it.
class DialogWindow {
 public:
  explicit DialogWindow(WindowHandle window) : window_(window) {}

  // The control's text, at most maxChars characters.
  std::string ItemText(int control, std::size_t maxChars) const;
  void SetItemText(int control, std::string_view text);
  void EnableItem(int control, bool enabled);
  void LimitItemText(int control, std::size_t maxChars);
  bool ItemChecked(int control) const;
  void SetItemChecked(int control, bool checked);
  // A pointer kept with the window for the messages after the first.
  void SetData(void* data);
  void* Data() const;
  void End(std::intptr_t result);
  // Centres the window over its parent's client area (kept on the desktop), or on the
  // screen when it has no parent.
  void Centre();

 private:
  WindowHandle window_;
};

template <class Handler>
std::intptr_t DialogProcedureFrame(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                   std::intptr_t cancelValue, Handler&& handle) {
  DialogWindow dialog(window);
  try {
    return handle(dialog, DecodeDialogMessage(message, wParam, lParam)) ? 1 : 0;
  } catch (...) {
    dialog.End(cancelValue);
    return 1;
  }
}

enum class BoxKind { Error, Warning };
// A modal message box owned by owner (or none).
void ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view title, BoxKind kind);

// A string resource of the driver library; empty when it has none of that number.
std::string ResourceString(int id);

// The file name of the program the driver runs in.
std::string ProgramFileName();

// The arithmetic of Centre, in screen coordinates.
struct ScreenRect {
  long left = 0, top = 0, right = 0, bottom = 0;
  long width() const { return right - left; }
  long height() const { return bottom - top; }
};
struct ScreenPoint {
  long x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
// Where a window without a parent goes: the middle of the screen.
ScreenPoint CentredOnScreen(const ScreenRect& window, long screenWidth, long screenHeight);
// Where a window goes over its parent's client area: centred, then moved up and left so that
// it ends inside the desktop, and never above or left of the screen's origin.
ScreenPoint CentredOverParent(const ScreenRect& window, const ScreenRect& parentClient, const ScreenRect& desktop);

}  // namespace corvant::platform
