// No dialogs on Linux: nothing can be shown, so a prompt ends as if it had been cancelled.
#include "platform/dialog.h"

#include <unistd.h>

#include <array>

namespace corvant::platform {

DialogMessage DecodeDialogMessage(unsigned, std::uintptr_t, std::intptr_t) { return {}; }

std::intptr_t RunModalDialog(int, WindowHandle, DialogProcedure, void*) { return -1; }

std::string DialogWindow::ItemText(int, std::size_t) const { return {}; }
void DialogWindow::SetItemText(int, std::string_view) {}
void DialogWindow::EnableItem(int, bool) {}
void DialogWindow::LimitItemText(int, std::size_t) {}
bool DialogWindow::ItemChecked(int) const { return false; }
void DialogWindow::SetItemChecked(int, bool) {}
void DialogWindow::SetData(void*) {}
void* DialogWindow::Data() const { return nullptr; }
void DialogWindow::End(std::intptr_t) {}
void DialogWindow::Centre() {}

void ShowMessageBox(WindowHandle, std::string_view, std::string_view, BoxKind) {}

std::string ResourceString(int) { return {}; }

std::string ProgramFileName() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace corvant::platform
