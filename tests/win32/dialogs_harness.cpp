// The setup and prompt dialogs under Wine (with an X server): each template shown through the
// entry point that uses it (ConfigDSN, SQLDriverConnect), its controls' ids and contents
// checked once it is up, OK and Cancel pressed by message, and one screenshot of each dialog
// saved. A second thread acts on the dialog while the first waits in the entry point.
//
// Usage: dialogs_harness.exe MODE CORVODBC.dll INSTALLER_DIR ARTIFACT_DIR      (Windows paths)
//   dialogs  the stand-in installer of INSTALLER_DIR: the dialogs and what they write
//   partial  a stand-in installer without SQLRemoveDSNFromIni: the missing-function box
//   none     no installer library at all: the missing-library box
#include <windows.h>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "connect/dialog_ids.h"
#include "screenshot.h"
#include "win32/minimal_company.h"

namespace {

// Its final value decides the exit code of main. Checks made on the watcher thread count here too,
// and WithWindow joins that thread before its caller goes on.
int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  // Flushing after each line keeps the results so far visible when a dialog then hangs and the
  // process has to be killed, since output to a pipe or file is buffered otherwise.
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

// The titles are how the watcher thread finds a dialog, so they must match the driver's window
// titles to the letter.
constexpr const char* kSetupTitle = "Corvant 2011 ODBC Setup";
constexpr const char* kConnectTitle = "Corvant 2011 ODBC Connect";
constexpr const char* kDriverName = "Corvant 2011";

HMODULE g_dll = nullptr;
// Stays null in mode none. The helpers that read the log or the profile keys use it, so they
// belong to mode dialogs.
HMODULE g_installer = nullptr;
// Created by main on the thread that later calls the entry points, so the owner and the dialogs
// over it share one message queue.
HWND g_owner = nullptr;
std::string g_artifacts;

using ConfigDsnFn = BOOL(WINAPI*)(HWND, WORD, LPCSTR, LPCSTR);
using AllocEnvFn = SQLRETURN(SQL_API*)(SQLHENV*);
using AllocConnectFn = SQLRETURN(SQL_API*)(SQLHENV, SQLHDBC*);
using FreeFn = SQLRETURN(SQL_API*)(SQLHANDLE);
using DriverConnectFn = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                            SQLSMALLINT*, SQLUSMALLINT);
using LogFn = const char*(WINAPI*)();
using WriteProfileFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
using GetProfileFn = int(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, int, LPCSTR);

template <class Fn>
Fn Get(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// --- Windows of the dialog under test ------------------------------------------------------

HWND FindShownWindow(const char* title) {
  // A dialog exists before it is shown, so a hidden window counts as not found and the watcher
  // tries again. This way act does not meet a dialog that is still being set up.
  HWND w = FindWindowA(nullptr, title);
  return w != nullptr && IsWindowVisible(w) ? w : nullptr;
}

// Runs call on this thread; act runs on a second thread on the first visible window titled
// title, and must close it. Without act, no such window may appear.
template <class Call>
auto WithWindow(const char* title, void (*act)(HWND), Call call) {
  // Both flags cross the two threads: done tells the watcher that the call has returned, seen
  // tells this thread that a window turned up.
  std::atomic<bool> done{false};
  std::atomic<bool> seen{false};
  std::thread watcher([&] {
    // Polls every 20 ms for a nominal 15 seconds at most, that is 750 rounds, and stops early once
    // the call has returned. A call that shows no window therefore costs about one more round, not
    // the whole wait.
    for (int waited = 0; waited < 15000 && !done; waited += 20) {
      if (HWND w = FindShownWindow(title)) {
        seen = true;
        if (act != nullptr) {
          act(w);
        } else {
          // No window was expected here, but the call is blocked behind the one that came.
          // Cancelling it lets the call return, and the test then fails through seen instead of
          // hanging.
          PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
        }
        return;
      }
      Sleep(20);
    }
  });
  // The entry point runs on the calling thread because its modal loop has to pump messages there.
  // The watcher's reads and changes of the controls are messages sent to this thread and are
  // answered by that loop.
  auto result = call();
  done = true;
  // The call can return while act is still running, for instance just after it has posted OK.
  // Joining first means that act's own checks are finished and counted, and that the captured
  // locals outlive the watcher.
  watcher.join();
  // One comparison covers both uses: with act a window must have been seen, without act none may
  // have been.
  Check(seen == (act != nullptr), std::string(act != nullptr ? "a window titled \"" : "no window titled \"") + title +
                                      "\" appears");
  return result;
}

std::string ItemText(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A disabled control cannot be edited or pressed by the user, so this is how the tests tell locked
// fields from open ones.
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Posts the message a click would cause and returns at once. Sending it would hold the watcher
// until the dialog had dealt with OK, and RefusedWrite needs the watcher free while the warning
// box is up inside that very handling.
void Press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// One expected control. A null text means that any content is accepted, as for the edit fields,
// whose contents the dialog's own checks compare.
struct Control {
  int id;  // -1: a static text without an id of its own
  const char* text;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  char text[512] = {};
  GetWindowTextA(child, text, sizeof text);
  // A dialog template holds the id in 16 bits, so a static text with id -1 can come back as 65535.
  // The cast to short turns that into -1 again, which is what the tables use.
  reinterpret_cast<std::vector<std::pair<int, std::string>>*>(list)->emplace_back(
      static_cast<short>(GetDlgCtrlID(child)), text);
  // TRUE keeps the enumeration going; FALSE would end it after the first child.
  return TRUE;
}

std::vector<std::pair<int, std::string>> Children(HWND dialog) {
  std::vector<std::pair<int, std::string>> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// Every control of the table, with its text, and nothing else.
void CheckControls(HWND dialog, const std::vector<Control>& expected, const std::string& what) {
  const auto children = Children(dialog);
  // The equal count is what rejects an extra control, since the loop below looks just for the
  // expected ones. Several entries share the id -1, so those are told apart by their text.
  bool all = children.size() == expected.size();
  for (const Control& c : expected) {
    bool found = false;
    for (const auto& [id, text] : children) found = found || (id == c.id && (c.text == nullptr || text == c.text));
    if (!found) std::printf("     missing control %d \"%s\"\n", c.id, c.text != nullptr ? c.text : "");
    all = all && found;
  }
  Check(all, what + ": every control and text of the template");
}

// Used for message boxes, where the text is a child window whose id does not matter. The whole
// text must be equal, not a part of it.
bool HasText(HWND window, const std::string& text) {
  for (const auto& child : Children(window)) {
    if (child.second == text) return true;
  }
  return false;
}

void CheckCentredOverOwner(HWND dialog, const std::string& what) {
  RECT own{}, client{};
  GetWindowRect(dialog, &own);
  GetClientRect(g_owner, &client);
  POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  // GetWindowRect gives screen coordinates but GetClientRect gives coordinates that start at the
  // client area's own corner, so the centre is converted before the two are compared.
  ClientToScreen(g_owner, &centre);
  const long dx = (own.left + own.right) / 2 - centre.x, dy = (own.top + own.bottom) / 2 - centre.y;
  // One pixel either way is allowed because halving whole numbers rounds: a window from 101 to 400
  // has its middle at 250.5, which becomes 250.
  Check(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1, what + " is centred over its owner's client area");
}

void SaveScreenshot(HWND dialog, const char* name) {
  // Repaints the dialog and its children at once, without waiting for a paint message, so that the
  // picture shows the contents just checked.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);  // the X server draws what Wine sent it
  const std::string path = g_artifacts + "\\" + name;
  Check(screenshot::Save(dialog, path), std::string("screenshot ") + name);
}

// --- The stand-in installer ----------------------------------------------------------------

std::size_t g_logSeen = 0;

// The installer calls since the last look.
std::vector<std::string> NewInstallerCalls() {
  const std::string log = Get<LogFn>(g_installer, "FakeInstallerLog")();
  std::vector<std::string> calls;
  // The log ends each call with a newline, so find succeeds for each line. With the log "A\nB\n"
  // and 2 characters already seen, the loop takes "B" from position 2, moves to 4 and stops there.
  for (std::size_t pos = g_logSeen; pos < log.size();) {
    const std::size_t end = log.find('\n', pos);
    calls.push_back(log.substr(pos, end - pos));
    pos = end + 1;
  }
  // Moving the mark makes each look consume what it returns: a second look without new calls gives
  // an empty list.
  g_logSeen = log.size();
  return calls;
}

// Compares the number, the order and the arguments of the calls, and uses them up, so the next
// check starts from here.
void CheckCalls(const std::vector<std::string>& expected, const std::string& what) {
  const std::vector<std::string> calls = NewInstallerCalls();
  Check(calls == expected, what);
  if (calls != expected) {
    for (const std::string& call : calls) std::printf("     made: %s\n", call.c_str());
  }
}

void SetKey(const char* dsn, const char* key, const std::string& value) {
  Get<WriteProfileFn>(g_installer, "SQLWritePrivateProfileString")(dsn, key, value.c_str(), "ODBC.INI");
}

// Gives an empty string for a missing key, so a missing key and an empty one look the same. Reads
// are not logged and leave CheckCalls undisturbed.
std::string KeyOf(const char* dsn, const char* key) {
  char value[256] = {};
  Get<GetProfileFn>(g_installer, "SQLGetPrivateProfileString")(dsn, key, "", value, sizeof value, "ODBC.INI");
  return value;
}

// ConfigDSN's attribute string: each "key=value" ended by a NUL, the list by another.
std::string Attributes(std::initializer_list<const char*> entries) {
  std::string list;
  // The NUL is added as a character of its own, because appending a C string would stop before it.
  // For "DSN=A" and "B=C" the list holds both entries with their NULs, and the one that c_str
  // supplies ends the list.
  for (const char* entry : entries) list += std::string(entry) + '\0';
  return list;
}

BOOL ConfigDsn(HWND owner, WORD request, const std::string& attributes) {
  return Get<ConfigDsnFn>(g_dll, "ConfigDSN")(owner, request, kDriverName, attributes.c_str());
}

// --- The setup dialog (template 1001) ------------------------------------------------------

const std::vector<Control> kSetupControls = {
    {-1, "Enter data source name and paths.  Then choose OK."},
    {IDC_DSN_NAME_LABEL, "Data Source &Name:"},
    {IDC_DSN_NAME, nullptr},
    {-1, "&Data Path:"},
    {IDC_DATA_PATH, nullptr},
    {IDC_USE_DATA_PATH, "&Use Data Path for Temp Files"},
    {IDOK, "OK"},
    {IDCANCEL, "Cancel"},
};

void AddAndRename(HWND dialog) {
  CheckControls(dialog, kSetupControls, "setup dialog");
  // The box starts unchecked because the attributes of this test give no UseDataPath.
  Check(ItemText(dialog, IDC_DSN_NAME) == "NewSource" && ItemText(dialog, IDC_DATA_PATH) == "Z:\\data\\acme" &&
            IsDlgButtonChecked(dialog, IDC_USE_DATA_PATH) == BST_UNCHECKED,
        "the setup dialog shows the attributes given");
  CheckCentredOverOwner(dialog, "the setup dialog");
  SaveScreenshot(dialog, "setup-1001.png");
  // SetDlgItemTextA returns after the edit field has taken the text and told the dialog of the
  // change, so the state of OK can be read on the next line without waiting.
  SetDlgItemTextA(dialog, IDC_DSN_NAME, "");
  Check(!Enabled(dialog, IDOK), "OK is disabled while the name is empty");
  SetDlgItemTextA(dialog, IDC_DSN_NAME, "Renamed");
  Check(Enabled(dialog, IDOK), "OK is enabled again with a name");
  // This change is what leads to the UseDataPath=Yes that CheckSetupDialog expects among the
  // installer calls.
  CheckDlgButton(dialog, IDC_USE_DATA_PATH, BST_CHECKED);
  Press(dialog, IDOK);
}

void ShowsTheDataSourceKeys(HWND dialog) {
  Check(ItemText(dialog, IDC_DATA_PATH) == "Z:\\srv\\acme" && IsDlgButtonChecked(dialog, IDC_USE_DATA_PATH) == BST_CHECKED,
        "the setup dialog shows the data source's own DataPathname and UseDataPath");
  Press(dialog, IDOK);
}

void DefaultNameIsLocked(HWND dialog) {
  Check(ItemText(dialog, IDC_DSN_NAME) == "Default" && !Enabled(dialog, IDC_DSN_NAME) &&
            !Enabled(dialog, IDC_DSN_NAME_LABEL),
        "the name of the Default data source cannot be changed");
  Press(dialog, IDCANCEL);
}

// Runs on the watcher of the inner WithWindow in RefusedWrite, while the setup dialog still waits
// behind the box.
void AcceptTheWarning(HWND box) {
  Check(HasText(box, "The data source \"Refused\" could not be written. Check that the name is valid and that you "
                     "may change ODBC data sources."),
        "the warning names the data source");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void RefusedWrite(HWND dialog) {
  // The press must come before the inner WithWindow, as the warning appears in answer to it. This
  // function already runs on the outer watcher, so a third thread looks for the box.
  Press(dialog, IDOK);
  WithWindow("Data Source Not Written", AcceptTheWarning, [] {
    // Stands in for the call that shows the box: it lasts until the setup dialog is gone, so the
    // inner watcher keeps looking that long. The limit of 15 seconds stops the wait if the dialog
    // stays open.
    for (int waited = 0; waited < 15000 && IsWindow(FindWindowA(nullptr, kSetupTitle)); waited += 20) Sleep(20);
    return 0;
  });
}

void CheckSetupDialog() {
  // Discards whatever the log holds so far, so that the first CheckCalls sees the calls of this
  // step alone.
  NewInstallerCalls();
  BOOL ok = WithWindow(kSetupTitle, AddAndRename, [] {
    return ConfigDsn(g_owner, ODBC_ADD_DSN, Attributes({"DSN=NewSource", "DataPathname=Z:\\data\\acme"}));
  });
  Check(ok == TRUE, "ConfigDSN adds through the dialog");
  CheckCalls({"SQLWriteDSNToIni(Renamed,Corvant 2011)",
              "SQLWritePrivateProfileString(Renamed,DataPathname,Z:\\data\\acme,ODBC.INI)",
              "SQLWritePrivateProfileString(Renamed,UseDataPath,Yes,ODBC.INI)", "SQLRemoveDSNFromIni(NewSource)"},
             "a renamed data source is written under its new name and the old name removed");

  SetKey("Accounts", "DataPathname", "Z:\\srv\\acme");
  // Written in lower case on purpose of the two checks: the dialog must read "yes" as checked, and
  // OK must write it back as "Yes".
  SetKey("Accounts", "UseDataPath", "yes");
  SetKey("Accounts", "TempPathname", "Z:\\tmp");
  NewInstallerCalls();
  ok = WithWindow(kSetupTitle, ShowsTheDataSourceKeys,
                  [] { return ConfigDsn(g_owner, ODBC_CONFIG_DSN, Attributes({"DSN=Accounts"})); });
  Check(ok == TRUE && KeyOf("Accounts", "TempPathname") == "Z:\\tmp" && KeyOf("Accounts", "UseDataPath") == "Yes",
        "configuring keeps the keys the dialog does not show");

  NewInstallerCalls();
  ok = WithWindow(kSetupTitle, DefaultNameIsLocked,
                  [] { return ConfigDsn(g_owner, ODBC_CONFIG_DSN, Attributes({"DSN=Default"})); });
  Check(ok == FALSE, "Cancel: ConfigDSN is FALSE");
  CheckCalls({}, "Cancel writes nothing");

  ok = WithWindow(kSetupTitle, RefusedWrite, [] { return ConfigDsn(g_owner, ODBC_ADD_DSN, Attributes({"DSN=Refused"})); });
  Check(ok == TRUE, "a data source that cannot be written still closes the dialog as OK");
  CheckCalls({"SQLWriteDSNToIni(Refused,Corvant 2011)"}, "nothing more is written after the refusal");

  // Runs without WithWindow and without an owner: removing asks nothing, and a dialog here would
  // have no one to close it. Renamed is the data source that the first step added.
  Check(ConfigDsn(nullptr, ODBC_REMOVE_DSN, Attributes({"DSN=Renamed"})) == TRUE, "ConfigDSN removes");
  CheckCalls({"SQLRemoveDSNFromIni(Renamed)"}, "removing calls the installer once");
}

// --- The connect prompts (templates 1003 and 1004) -----------------------------------------

std::string g_company;

struct Connected {
  SQLRETURN rc;
  std::string out;
};

// Makes one connection from start to end with its own handles, so the cases do not affect each
// other. The buffer starts zeroed, so out is empty when the driver writes nothing, as a cancelled
// prompt may leave it.
Connected DriverConnect(HWND owner, const std::string& in, SQLUSMALLINT completion) {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  Get<AllocEnvFn>(g_dll, "SQLAllocEnv")(&env);
  Get<AllocConnectFn>(g_dll, "SQLAllocConnect")(env, &dbc);
  SQLCHAR out[512] = {};
  SQLSMALLINT length = 0;
  Connected result{};
  result.rc = Get<DriverConnectFn>(g_dll, "SQLDriverConnect")(dbc, owner, (SQLCHAR*)in.c_str(), SQL_NTS, out,
                                                              sizeof out, &length, completion);
  result.out = reinterpret_cast<char*>(out);
  Get<FreeFn>(g_dll, "SQLDisconnect")(dbc);
  Get<FreeFn>(g_dll, "SQLFreeConnect")(dbc);
  Get<FreeFn>(g_dll, "SQLFreeEnv")(env);
  return result;
}

bool IsPasswordEdit(HWND dialog) { return (GetWindowLongA(GetDlgItem(dialog, IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD) != 0; }

void PromptForUser(HWND dialog) {
  CheckControls(dialog,
                {{-1, "Enter user ID and password.  Then choose OK."}, {-1, "&User ID:"}, {IDC_USER_ID, nullptr},
                 {-1, "&Password:"}, {IDC_PASSWORD, nullptr}, {IDOK, "OK"}, {IDCANCEL, "Cancel"}},
                "connect prompt");
  Check(ItemText(dialog, IDC_USER_ID) == "guest" && ItemText(dialog, IDC_PASSWORD) == "secret" && IsPasswordEdit(dialog) &&
            Enabled(dialog, IDC_USER_ID) && Enabled(dialog, IDC_PASSWORD),
        "the prompt shows the user and a hidden password, both open to change");
  CheckCentredOverOwner(dialog, "the connect prompt");
  SaveScreenshot(dialog, "connect-1003.png");
  // The new user and the emptied password differ from those in the string, so the
  // "UID=MANAGER;PWD=;" in the result can come from the prompt alone.
  SetDlgItemTextA(dialog, IDC_USER_ID, "MANAGER");
  SetDlgItemTextA(dialog, IDC_PASSWORD, "");
  Press(dialog, IDOK);
}

void CancelPrompt(HWND dialog) { Press(dialog, IDCANCEL); }

void PromptForPath(HWND dialog) {
  CheckControls(dialog,
                {{-1, "Enter user ID, password and data path.\nThen choose OK."}, {-1, "&User ID:"},
                 {IDC_USER_ID, nullptr}, {-1, "&Password:"}, {IDC_PASSWORD, nullptr}, {-1, "&Data path:"},
                 {IDC_PROMPT_DATA_PATH, nullptr}, {IDOK, "OK"}, {IDCANCEL, "Cancel"}},
                "connect prompt with the data path");
  // The string of this case gives UID and DIR but no PWD. The two given values must be shown and
  // locked, and the password is left empty and open.
  Check(ItemText(dialog, IDC_USER_ID) == "MANAGER" && !Enabled(dialog, IDC_USER_ID) &&
            ItemText(dialog, IDC_PASSWORD).empty() && Enabled(dialog, IDC_PASSWORD) &&
            ItemText(dialog, IDC_PROMPT_DATA_PATH) == g_company && !Enabled(dialog, IDC_PROMPT_DATA_PATH),
        "the values the string gave are locked, the password is open");
  SaveScreenshot(dialog, "connect-1004.png");
  Press(dialog, IDOK);
}

void CheckConnectPrompts() {
  // Minimal needs a data path before the first case, because its connection strings name just the
  // DSN and must find the company files through it.
  SetKey("Minimal", "DataPathname", g_company);
  Connected c = WithWindow(kConnectTitle, PromptForUser,
                           [] { return DriverConnect(g_owner, "DSN=Minimal;UID=guest;PWD=secret", SQL_DRIVER_PROMPT); });
  Check(c.rc == SQL_SUCCESS && c.out == "DSN=Minimal;UID=MANAGER;PWD=;",
        "OK connects with what the prompt holds: " + c.out);

  // The string has no user, so even SQL_DRIVER_COMPLETE, which asks when something is missing, has
  // to show the prompt.
  c = WithWindow(kConnectTitle, CancelPrompt, [] { return DriverConnect(g_owner, "DSN=Minimal", SQL_DRIVER_COMPLETE); });
  Check(c.rc == SQL_NO_DATA, "Cancel: SQL_NO_DATA_FOUND");

  c = WithWindow(kConnectTitle, PromptForPath, [] {
    return DriverConnect(g_owner, std::string("DRIVER={") + kDriverName + "};UID=MANAGER;DIR=" + g_company,
                         SQL_DRIVER_COMPLETE_REQUIRED);
  });
  Check(c.rc == SQL_SUCCESS && c.out == std::string("Driver={") + kDriverName + "};UID=MANAGER;PWD=;DIR=" + g_company + ";",
        "a driver-only string completes through template 1004: " + c.out);

  // The null action reverses the check of WithWindow: the test fails if a prompt appears.
  // SQL_DRIVER_PROMPT asks for one in any case, so the missing owner is what prevents it.
  c = WithWindow(kConnectTitle, nullptr, [] { return DriverConnect(nullptr, "DSN=Minimal;UID=MANAGER", SQL_DRIVER_PROMPT); });
  Check(c.rc == SQL_NO_DATA, "without a window to own it no prompt is shown: SQL_NO_DATA_FOUND");
}

// --- A missing installer library or function -----------------------------------------------

std::string g_expectedBoxText;

void AcceptInstallerError(HWND box) {
  Check(HasText(box, g_expectedBoxText), "the box says: " + g_expectedBoxText);
  SaveScreenshot(box, "installer-error.png");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void CheckMissingInstaller(const char* request, WORD code, const std::string& boxText) {
  // The action is a plain function pointer and cannot capture, so the expected text reaches
  // AcceptInstallerError through this global. It must be set before WithWindow starts the watcher.
  g_expectedBoxText = boxText;
  const std::string attributes = Attributes({"DSN=Somewhere"});
  BOOL ok = WithWindow("ODBC Installer Error", AcceptInstallerError, [&] { return ConfigDsn(nullptr, code, attributes); });
  Check(ok == FALSE, std::string(request) + " fails");
  // The same request in the same process must fail again but stay silent, so the two calls cannot
  // be swapped or split over two runs.
  ok = WithWindow("ODBC Installer Error", nullptr, [&] { return ConfigDsn(nullptr, code, attributes); });
  Check(ok == FALSE, std::string(request) + " fails again, without a second box");
}

HWND CreateOwner() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = DefWindowProcA;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "DialogsHarnessOwner";
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&cls);
  // The owner is visible and away from the screen's corner, so a dialog centred over it is told
  // from one placed at the origin.
  HWND owner = CreateWindowA(cls.lpszClassName, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 640, 420, nullptr,
                             nullptr, cls.hInstance, nullptr);
  UpdateWindow(owner);
  return owner;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("corvodbc harness started\n");
  if (argc != 5) {
    std::printf("usage: dialogs_harness.exe dialogs|partial|none CORVODBC.dll INSTALLER_DIR ARTIFACT_DIR\n");
    return 2;
  }
  const std::string mode = argv[1];
  g_artifacts = argv[4];
  CreateDirectoryA(g_artifacts.c_str(), nullptr);
  if (mode != "none") {
    SetDllDirectoryA(argv[3]);
    g_installer = LoadLibraryA("ODBCCP32.DLL");
    if (g_installer == nullptr || Get<LogFn>(g_installer, "FakeInstallerLog") == nullptr) {
      std::printf("FAIL the stand-in installer library of %s was not loaded\n", argv[3]);
      return 1;
    }
  }
  g_dll = LoadLibraryA(argv[2]);
  if (g_dll == nullptr) {
    std::printf("FAIL LoadLibrary %s\n", argv[2]);
    return 1;
  }
  g_owner = CreateOwner();

  if (mode == "dialogs") {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id in the directory name keeps runs at the same time apart. GetTempPathA ends
    // its path with a backslash, so the name follows directly.
    g_company = minimal_company::Write(std::string(temp) + "corvant-dialogs-" + std::to_string(GetCurrentProcessId()));
    CheckSetupDialog();
    CheckConnectPrompts();
    minimal_company::Remove(g_company);
  } else if (mode == "partial") {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string name = program;
    // The box names the program by its file name. If the path had no backslash, find_last_of would
    // give npos, npos + 1 wraps to 0, and the whole name would be kept.
    name = name.substr(name.find_last_of('\\') + 1);
    CheckMissingInstaller("removing a data source", ODBC_REMOVE_DSN,
                          name + " cannot find the function SQLRemoveDSNFromIni in the ODBC installer DLL (ODBCCP32.DLL).");
  } else {
    CheckMissingInstaller("adding a data source", ODBC_ADD_DSN,
                          "The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.");
  }
  DestroyWindow(g_owner);
  FreeLibrary(g_dll);
  std::printf("%d failure(s)\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
