// The connect sequence and the two connect calls built on it.
#include "connect/internal_connect.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog/file_registry.h"
#include "catalog/file_table_setup.h"
#include "connect/connect_settings.h"
#include "connect/connection_string.h"
#include "connect/logon.h"
#include "connect/logon_cipher.h"
#include "connect/prompt_dialog.h"
#include "diag/debug_settings.h"
#include "diag/error.h"
#include "diag/trace.h"
#include "platform/file_system.h"
#include "platform/module.h"

namespace corvant {
namespace {

// Opens a company directory for a connection in fixed steps: settings, data files, data version,
// logon, table list. InternalConnect runs the steps on the shared Connection, each relying on what
// the earlier ones stored there, and a failing step leaves by exception with connected still
// false. ConnectWithDsn passes its arguments straight through. DriverConnect first parses a
// connection string, then decides from the completion value whether to try, and whether a failure
// reaches the caller or counts as a cancelled prompt.
constexpr std::uint8_t kVersionMajor = 0x11;

bool TraceConnect() { return Trace().On(TraceCategory::Connect); }

// The text ends at its first NUL or at the limit, whichever comes first. Without a NUL, find gives
// npos and the first substr keeps everything.
std::string_view Cut(std::string_view text, std::size_t limit) {
  text = text.substr(0, text.find('\0'));
  return text.substr(0, limit);
}

// A copy of a secret that is wiped when it goes.
class SecretText {
 public:
  explicit SecretText(std::string_view text) : text_(text) {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Wipe(text_); }
  std::string_view view() const { return text_; }
  static void Wipe(std::string& text) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeros as dead stores
    // before the memory is freed. The clear comes last because the loop runs on size().
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
    text.clear();
  }

 private:
  std::string text_;
};

[[noreturn]] void FailStep(const char* traceLine, DiagCode code, std::string detail = {}) {
  if (TraceConnect()) TraceWrite(traceLine);
  Fail(code, std::move(detail));
}

// What the data path lacks: the directory itself, or the first required file.
std::string MissingFileDetail(const std::string& dataPath, const RequiredFilesCheck& check) {
  if (!platform::IsDirectory(dataPath)) return "Data path " + dataPath + ": no such directory";
  const std::size_t slash = check.missingPath.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? check.missingPath : check.missingPath.substr(slash + 1);
  return "Data path " + dataPath + ": " + name + " is missing";
}

std::string VersionDetail(const Connection& connection) {
  const auto& v = connection.dataVersion;
  return "Data path " + connection.dataPath + ": SETUP.DTA holds data version " + std::to_string(v[0]) + "." +
         std::to_string(v[1]) + "; the driver reads 17.0 and 17.1";
}

// The file table's path of the user file (found without regard to case), reset for the
// logon with its record length.
void SetUpUserFile(Connection& connection) {
  DataFile& access = connection.files[file_id::kAccess];
  // The path is copied out before the reset, because it has to be put back afterwards.
  std::string path = access.path();
  InitialiseFile(access);
  SetFilePath(access, std::move(path));
  SetRecordLength(access, kUserRecordLength);
}

// atoi as the report values take it: leading blanks, a sign, digits; 16 bits kept.
std::uint16_t ReportNumber(const std::string& text) {
  // Text without digits gives 0. The cast keeps the low 16 bits, so "65537" becomes 1 and "-1"
  // becomes 65535.
  return static_cast<std::uint16_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

bool DnmVerCheck(Connection& connection) {
  DataFile& setup = connection.files[file_id::kSetup];
  const std::span<const std::byte> head = ReadBytes(setup, 0, 2);
  if (head.size() < 2) return false;
  connection.dataVersion = {static_cast<std::uint8_t>(head[0]), static_cast<std::uint8_t>(head[1])};
  // A company file cut short inside its company record cannot be read either: that is the
  // company's fault, never the user's logon.
  return connection.dataVersion[0] == kVersionMajor && connection.dataVersion[1] <= 1 && RecordCount(setup) >= 1;
}

void InternalConnect(Connection& connection, const ConnectArgs& args, const SettingsSource& settings) {
  connection.connected = false;
  connection.dataPath.clear();
  LoadDebugSettings();
  if (TraceConnect()) TraceWrite("\r\n{InternalConnect, ");

  connection.dataSourceName = std::string(Cut(args.dataSourceName, kMaxDataSourceName));
  const std::string userName(Cut(args.userName, kMaxUserName));
  const SecretText password(Cut(args.password, kMaxPassword));
  connection.driverModuleName = platform::ModuleBaseNameUpper();

  const std::string_view dataPath = Cut(args.dataPath, kMaxPathLength);
  if (TraceConnect()) {
    TraceWrite("\r\n{InternalConnect, DSN=" + connection.dataSourceName + ", UID=" + userName +
               ", DIR=" + std::string(dataPath) + ".");
  }

  const DataSourceSettings keys = ReadDataSourceSettings(settings, connection.dataSourceName, args.dataSourceKeys);
  ApplyDataSourceSettings(connection, keys, dataPath);
  ReadApplicationSettings(connection, settings);
  connection.files.SetWaitPolicy(connection.waitPolicy);

  if (dataPath.empty() && keys.dataPathname.empty()) {
    FailStep("\r\nInternalConnect: InitVornFiles failed}", DiagCode::CannotFindAllFilesInDataPath,
             "No data path: the data source gives no DataPathname and the connection string no DIR");
  }
  if (const RequiredFilesCheck files = InitVornFiles(connection.files, connection.dataPath); !files) {
    FailStep("\r\nInternalConnect: InitVornFiles failed}", DiagCode::CannotFindAllFilesInDataPath,
             MissingFileDetail(connection.dataPath, files));
  }
  if (!DnmVerCheck(connection)) {
    FailStep("\r\nInternalConnect: DnmVerCheck failed}", DiagCode::DataFilesAreWrongVersion,
             VersionDetail(connection));
  }
  SetUpUserFile(connection);

  const CipherSettings cipher = ReadCipherSettings(settings, args.driverName, connection.dataSourceName);
  if (!DnmLogon(connection, userName, password.view(), cipher)) {
    // Only a configuration fault is named: which of name and password was wrong is not told.
    FailStep("\r\nInternalConnect: DnmLogon failed}", DiagCode::UserIDOrPasswordInvalid,
             !password.view().empty() && !cipher.Configured()
                 ? "no cipher key configured: a password cannot be checked without LogonCipherKey and LogonCipherIV "
                   "in the driver's entry of odbcinst.ini"
                 : std::string());
  }
  connection.userName = userName;

  connection.tables.clear();
  if (!LoadCatalog(connection.tables)) Fail(DiagCode::OutOfMemory);
  connection.connected = true;
  if (TraceConnect()) TraceWrite(" InternalConnect}\r\n");
}

void ConnectWithDsn(Connection& connection, std::string_view dsn, std::string_view userName,
                    std::string_view password, const SettingsSource& settings) {
  // The two empty arguments are the data path and the driver name, so both come from the data
  // source's settings.
  InternalConnect(connection, ConnectArgs{dsn, userName, password, {}, {}}, settings);
}

DriverConnectResult DriverConnect(Connection& connection, std::string_view connectionString,
                                  std::uint16_t completion, const SettingsSource& settings,
                                  platform::WindowHandle window) {
  LoadDebugSettings();
  if (TraceConnect()) TraceWrite(WithoutPassword(connectionString));

  ConnectionString parsed = ParseConnectionString(connectionString);
  struct Wiper {
    std::string& secret;
    ~Wiper() { SecretText::Wipe(secret); }
  } wipePassword{parsed.Value(ConnKey::Pwd)};

  auto connect = [&] {
    const ConnectArgs args{parsed.Value(ConnKey::Dsn), parsed.Value(ConnKey::Uid), parsed.Value(ConnKey::Pwd),
                           parsed.Value(ConnKey::Dir), parsed.Value(ConnKey::Driver), parsed.dataSourceKeys};
    struct StoreReportValues {
      Connection& connection;
      const ConnectionString& parsed;
      ~StoreReportValues() {
        connection.report.ufid = ReportNumber(parsed.Value(ConnKey::Ufid));
        connection.report.agedDate = ReportNumber(parsed.Value(ConnKey::AgedDate));
        connection.report.bfcfDate = ReportNumber(parsed.Value(ConnKey::BfcfDate));
        connection.report.pymtDate = ReportNumber(parsed.Value(ConnKey::PymtDate));
      }
    } store{connection, parsed};
    InternalConnect(connection, args, settings);
  };

  DriverConnectResult result;
  bool prompt = false;
  switch (completion) {
    case kDriverPrompt:
      prompt = true;
      break;
    case kDriverCompleteRequired:
      for (std::size_t i = 0; i < kConnKeyCount; ++i) parsed.locked[i] = !parsed.values[i].empty();
      [[fallthrough]];
    case kDriverComplete:
      if (!parsed.Present(ConnKey::Dsn) || !parsed.Present(ConnKey::Uid)) {
        prompt = true;
      } else if (parsed.Present(ConnKey::Pwd)) {
        connect();
      } else {
        // Without a password the user may need one: a failed try would open the prompt.
        try {
          connect();
        } catch (const DriverError&) {
          prompt = true;
        }
      }
      break;
    default:
      connect();
      break;
  }
  if (prompt) {
    if (!PromptForConnection(window, parsed)) return result;
    connect();
  }
  result.connected = true;
  result.outString = BuildOutString(parsed);
  return result;
}

}  // namespace corvant
