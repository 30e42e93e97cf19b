#include "connect/prompt_dialog.h"

#include "connect/dialog_ids.h"

namespace corvant {
namespace {

using platform::DialogMessage;
using platform::DialogWindow;

struct PromptField {
  int control;
  ConnKey key;
};
constexpr PromptField kUserFields[] = {{IDC_USER_ID, ConnKey::Uid}, {IDC_PASSWORD, ConnKey::Pwd}};
constexpr PromptField kPathField{IDC_PROMPT_DATA_PATH, ConnKey::Dir};

void ShowField(DialogWindow& dialog, const ConnectionString& parsed, const PromptField& field) {
  dialog.SetItemText(field.control, parsed.Value(field.key));
  if (parsed.locked[static_cast<std::size_t>(field.key)]) dialog.EnableItem(field.control, false);
}

void TakeField(const DialogWindow& dialog, ConnectionString& parsed, const PromptField& field) {
  parsed.Value(field.key) = dialog.ItemText(field.control, kMaxConnValue);
}

}  // namespace

bool PromptForConnection(platform::WindowHandle window, ConnectionString& parsed) {
  // Without a window there is nobody to ask: a dialog of its own would stop a program that
  // runs unattended.
  if (window == nullptr) return false;
  const int templateId = parsed.driverOnly ? IDD_CONNECT_PATH : IDD_CONNECT;
  return platform::RunModalDialog(templateId, window, &DriverConnectDialogProc, &parsed) == 1;
}

std::intptr_t CORVANT_CALLBACK DriverConnectDialogProc(platform::WindowHandle window, unsigned message,
                                                       std::uintptr_t wParam, std::intptr_t lParam) {
  return platform::DialogProcedureFrame(window, message, wParam, lParam, 0, [](DialogWindow& dialog,
                                                                              const DialogMessage& m) {
    if (m.kind == DialogMessage::Kind::Init) {
      dialog.Centre();
      auto* parsed = static_cast<ConnectionString*>(m.initParam);
      dialog.SetData(parsed);
      if (parsed != nullptr) {
        for (const PromptField& field : kUserFields) ShowField(dialog, *parsed, field);
        if (parsed->driverOnly) ShowField(dialog, *parsed, kPathField);
      }
      return true;
    }
    if (m.kind != DialogMessage::Kind::Command) return false;
    if (m.control == platform::kButtonOk) {
      if (auto* parsed = static_cast<ConnectionString*>(dialog.Data())) {
        for (const PromptField& field : kUserFields) TakeField(dialog, *parsed, field);
        if (parsed->driverOnly) TakeField(dialog, *parsed, kPathField);
      }
      dialog.End(1);
      return true;
    }
    if (m.control == platform::kButtonCancel) {
      dialog.End(0);
      return true;
    }
    return false;
  });
}

}  // namespace corvant
