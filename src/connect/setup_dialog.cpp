/*
 * Carries out ConfigDSN requests to add, change or remove a data source. ConfigureDataSource
 * parses the attribute string into a SetupBlock and then removes the data source, writes it at
 * once when there is no parent window, or runs the setup dialog. The dialog procedure works on the
 * same block through a pointer, fills it from the controls on OK and calls WriteDataSource itself.
 * The name first given is kept beside the current one, so that the write can tell a rename and
 * carry the old settings over.
 */
#include "connect/setup_dialog.h"

#include <cstring>
#include <utility>
#include <vector>

#include "connect/connect_settings.h"
#include "connect/dialog_ids.h"
#include "platform/ini_file.h"
#include "platform/installer.h"

namespace corvant {
namespace {

using platform::DialogMessage;
using platform::DialogWindow;

constexpr std::string_view kDataSourceFile = "ODBC.INI";
// Indexed by SetupKey, so the order must stay that of the enumerators: the parser fills slots by
// this index and ShownValue looks names up by it.
constexpr std::string_view kSetupKeys[kSetupKeyCount] = {"DSN", "DataPathname", "BasePathname", "UseDataPath"};
// Keys are read into a buffer of this size: longer ones match nothing.
constexpr std::size_t kMaxSetupKey = 15;
// The longest data source name the dialog takes.
constexpr std::size_t kMaxDataSourceNameInDialog = 32;

std::string Cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

// Only the first %s is replaced; a text without one is shown unchanged.
void WarnWriteFailed(platform::WindowHandle window, const std::string& name) {
  std::string text = platform::ResourceString(IDS_WRITE_FAILED_TEXT);
  // The name is put in as it stands, never read as a format.
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  platform::ShowMessageBox(window, text, platform::ResourceString(IDS_WRITE_FAILED_TITLE),
                           platform::BoxKind::Warning);
}

// What the dialog shows for a key the attribute string did not give: the data source's own.
std::string ShownValue(const SetupBlock& block, SetupKey key) {
  // A given value wins even when it is empty: "DataPathname=" shows a blank path, not the stored
  // one.
  if (block[key].given) return block[key].value;
  // Without a name there is no section to read from.
  if (block[SetupKey::Dsn].value.empty()) return {};
  return Cut(platform::InstallerProfileString(block[SetupKey::Dsn].value, kSetupKeys[static_cast<int>(key)],
                                              kDataSourceFile),
             kMaxSetupValue);
}

// The dialog keeps only the pointer to the block, so the block must outlive it;
// ConfigureDataSource holds it until the modal call returns.
void InitSetupDialog(DialogWindow& dialog, SetupBlock& block) {
  dialog.SetData(&block);
  dialog.Centre();
  const std::string& name = block[SetupKey::Dsn].value;
  dialog.SetItemText(IDC_DSN_NAME, name);
  dialog.SetItemText(IDC_DATA_PATH, ShownValue(block, SetupKey::DataPathname));
  dialog.SetItemChecked(IDC_USE_DATA_PATH, IsYes(ShownValue(block, SetupKey::UseDataPath)));
  if (block.isDefault) {
    dialog.EnableItem(IDC_DSN_NAME, false);
    dialog.EnableItem(IDC_DSN_NAME_LABEL, false);
  } else {
    dialog.LimitItemText(IDC_DSN_NAME, kMaxDataSourceNameInDialog);
  }
  dialog.LimitItemText(IDC_DATA_PATH, kMaxSetupValue);
  // Starts OK in the state the edit handler keeps up later: available only while there is a name.
  dialog.EnableItem(platform::kButtonOk, !name.empty());
}

}  // namespace

SetupBlock ParseSetupAttributes(const char* attributes) {
  SetupBlock block;
  if (attributes == nullptr) return block;
  // Each step skips the text and its NUL: in "DSN=Books" the entry has 9 characters, so the next
  // one starts 10 further on. An empty entry ends the list.
  for (const char* entry = attributes; *entry != '\0'; entry += std::strlen(entry) + 1) {
    const std::string_view text(entry);
    const std::size_t equals = text.find('=');
    // An entry without "=" or with an overlong key is passed over, and the walk goes on with the
    // next.
    if (equals == std::string_view::npos || equals > kMaxSetupKey) continue;
    const std::string_view key = text.substr(0, equals);
    for (std::size_t slot = 0; slot < kSetupKeyCount; ++slot) {
      if (!platform::EqualsNoCase(key, kSetupKeys[slot])) continue;
      // The value starts after the first "=", so it may contain more of them. When a key is
      // repeated the last one wins.
      block.attributes[slot] = {Cut(text.substr(equals + 1), kMaxSetupValue), true};
      break;
    }
  }
  return block;
}

bool WriteDataSource(platform::WindowHandle window, const SetupBlock& block) {
  const std::string& name = block[SetupKey::Dsn].value;
  // Refused before anything is written, and without a warning box.
  if (block.adding && name.empty()) return false;
  // The dialog supplies both settings, so with a window both are written whatever the attribute
  // string named.
  const bool writesPath = window != nullptr || block[SetupKey::DataPathname].given;
  const bool writesUseDataPath = window != nullptr || block[SetupKey::UseDataPath].given;
  // Writing the data source replaces its entry (and a new name starts empty): the keys this
  // write does not set are carried over from the data source as it was.
  std::vector<std::pair<std::string_view, std::string>> kept;
  // This must run before InstallerWriteDataSource, which replaces the entry. Reading under
  // firstName lets a renamed data source take its settings along.
  if (!block.firstName.empty()) {
    for (std::string_view key : kDataSourceKeys) {
      if ((writesPath && key == "DataPathname") || (writesUseDataPath && key == "UseDataPath")) continue;
      std::string value = platform::InstallerProfileString(block.firstName, key, kDataSourceFile);
      if (!value.empty()) kept.emplace_back(key, std::move(value));
    }
  }
  // A failure here leaves before the removal below, so a rename that cannot be written does not
  // remove the old data source.
  if (!platform::InstallerWriteDataSource(name, block.driver)) {
    if (window != nullptr) WarnWriteFailed(window, name);
    return false;
  }
  for (const auto& [key, value] : kept) platform::InstallerWriteProfileString(name, key, value, kDataSourceFile);
  if (writesPath) {
    platform::InstallerWriteProfileString(name, "DataPathname", block[SetupKey::DataPathname].value, kDataSourceFile);
  }
  if (writesUseDataPath) {
    // Whatever spelling was given, the stored value is "Yes" or "No".
    platform::InstallerWriteProfileString(name, "UseDataPath", IsYes(block[SetupKey::UseDataPath].value) ? "Yes" : "No",
                                          kDataSourceFile);
  }
  // A new name moves the data source: the old one goes.
  if (block[SetupKey::Dsn].given && !platform::EqualsNoCase(name, block.firstName)) {
    // Comes last, once the new entry has been written. A change of case alone, "Books" to "BOOKS",
    // is no rename: removing the old name would then hit the entry just written. Without a window
    // both names are the same, so only the dialog can lead here.
    platform::InstallerRemoveDataSource(block.firstName);
  }
  return true;
}

bool ConfigureDataSource(platform::WindowHandle parent, unsigned request, std::string_view driver,
                         const char* attributes) {
  try {
    SetupBlock block = ParseSetupAttributes(attributes);
    const SetupBlock::Attribute& dsn = block[SetupKey::Dsn];
    // Copied now because the dialog may overwrite the slot's value, and WriteDataSource needs the
    // old name to compare with.
    block.firstName = dsn.given ? dsn.value : std::string();
    // Removal needs a name in the attribute string and shows no dialog, even with a parent window.
    if (request == kRemoveDataSource) return dsn.given && platform::InstallerRemoveDataSource(dsn.value);
    block.parent = parent;
    block.driver = std::string(driver);
    // Requests other than add and remove are all handled as a change.
    block.adding = request == kAddDataSource;
    block.isDefault = platform::EqualsNoCase(dsn.value, "Default");
    // With a window the result tells only whether OK closed the dialog; the writing has been done
    // inside ConfigDialogProc by then.
    if (parent != nullptr) {
      return platform::RunModalDialog(IDD_SETUP, parent, &ConfigDialogProc, &block) == platform::kButtonOk;
    }
    return dsn.given && WriteDataSource(nullptr, block);
  } catch (...) {
    return false;  // out of memory: nothing may unwind into the installer
  }
}

// The handler returns true for the messages it has dealt with and false for the rest.
std::intptr_t CORVANT_CALLBACK ConfigDialogProc(platform::WindowHandle window, unsigned message,
                                                std::uintptr_t wParam, std::intptr_t lParam) {
  return platform::DialogProcedureFrame(window, message, wParam, lParam, platform::kButtonCancel, [window](
                                            DialogWindow& dialog, const DialogMessage& m) {
    if (m.kind == DialogMessage::Kind::Init) {
      if (auto* block = static_cast<SetupBlock*>(m.initParam)) InitSetupDialog(dialog, *block);
      return true;
    }
    if (m.kind != DialogMessage::Kind::Command) return false;
    if (m.control == IDC_DSN_NAME && m.editChanged) {
      // Emptying the name field disables OK, and typing a name enables it again.
      dialog.EnableItem(platform::kButtonOk, !dialog.ItemText(IDC_DSN_NAME, kMaxDataSourceNameInDialog).empty());
      return true;
    }
    if (m.control == platform::kButtonOk) {
      if (auto* block = static_cast<SetupBlock*>(dialog.Data())) {
        // Default keeps the name it came with, since its field is disabled. The given flags stay
        // as parsed: WriteDataSource goes by the window for the two settings, and by the name's
        // flag to decide about removing the old entry.
        if (!block->isDefault) (*block)[SetupKey::Dsn].value = dialog.ItemText(IDC_DSN_NAME, kMaxDataSourceNameInDialog);
        (*block)[SetupKey::DataPathname].value = dialog.ItemText(IDC_DATA_PATH, kMaxSetupValue);
        (*block)[SetupKey::UseDataPath].value = dialog.ItemChecked(IDC_USE_DATA_PATH) ? "Yes" : "No";
        // The dialog closes as accepted even when the data source could not be written:
        // the warning box has said so.
        WriteDataSource(window, *block);
      }
      dialog.End(platform::kButtonOk);
      return true;
    }
    // Cancelling leaves the block and the stored data source untouched.
    if (m.control == platform::kButtonCancel) {
      dialog.End(platform::kButtonCancel);
      return true;
    }
    return false;
  });
}

}  // namespace corvant
