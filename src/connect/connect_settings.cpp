// Data source and application settings of a connection.
#include "connect/connect_settings.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/ini_file.h"

namespace corvant {
namespace {

// The data source keys, as odbc.ini (and a connection string) name them.
constexpr std::pair<std::string_view, std::string DataSourceSettings::*> kKeyMembers[] = {
    {"DataPathname", &DataSourceSettings::dataPathname},
    {"TempPathname", &DataSourceSettings::tempPathname},
    {"UseDataPath", &DataSourceSettings::useDataPath},
    {"UseIndex", &DataSourceSettings::useIndex},
    {"SeparatorChar", &DataSourceSettings::separatorChar},
    {"SeparatorSpace", &DataSourceSettings::separatorSpace},
    {"SqlFileTable", &DataSourceSettings::sqlFileTable},
    {"BindParamEarly", &DataSourceSettings::bindParamEarly},
    {"CodePage", &DataSourceSettings::codePage},
    {"LockWaitMs", &DataSourceSettings::lockWaitMs},
    {"ResultMemoryMB", &DataSourceSettings::resultMemoryMB},
    {"StrictNames", &DataSourceSettings::strictNames},
};

// Characters that would change how a name reads in a statement.
constexpr std::string_view kReservedSeparators = "{}()?,;/+-&|^<>=!*\"'";

// Accepts a number only when it fills the whole text apart from outer blanks: " 250 " gives 250,
// while "250ms", an empty text and a value too large for T fail. On "250ms" the value has already
// been set to 250, so callers must not use it after a false result.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// On Linux a backslash is an ordinary character of a file name and does not count as a separator.
bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

constexpr char kSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

}  // namespace

bool IsYes(std::string_view value) { return platform::EqualsNoCase(value, "Yes"); }

std::string DataSourceSettings::* DataSourceKeyMember(std::string_view key) {
  for (const auto& [name, member] : kKeyMembers) {
    if (platform::EqualsNoCase(key, name)) return member;
  }
  return nullptr;
}

DataSourceSettings ReadDataSourceSettings(const SettingsSource& settings, std::string_view dsn,
                                          std::span<const std::pair<std::string, std::string>> given) {
  DataSourceSettings keys;
  if (!dsn.empty()) {
    for (const auto& [name, member] : kKeyMembers) keys.*member = settings.DataSourceValue(dsn, name);
  }
  for (const auto& [key, value] : given) {
    if (auto member = DataSourceKeyMember(key)) keys.*member = value;
  }
  return keys;
}

// SeparatorSpace wins over SeparatorChar, so "Yes" gives a blank even when a character is set.
// Otherwise "$x" gives "$", and "?" falls back to "_".
char NameSeparator(std::string_view separatorChar, std::string_view separatorSpace) {
  if (IsYes(separatorSpace)) return ' ';
  if (separatorChar.empty()) return '_';
  const char c = separatorChar.front();
  // The NUL needs its own test because the reserved list does not contain it.
  if (c == '\0' || kReservedSeparators.find(c) != std::string_view::npos) return '_';
  return c;
}

// Only the run of separators at the end is shortened, so "/data//" becomes "/data/" and "/" stays
// as it is.
std::string DirectoryWithSeparator(std::string_view directory) {
  std::string path(directory);
  while (path.size() > 1 && IsSeparator(path.back()) && IsSeparator(path[path.size() - 2])) path.pop_back();
  if (path.empty() || !IsSeparator(path.back())) path += kSeparator;
  return path;
}

void ApplyDataSourceSettings(Connection& connection, const DataSourceSettings& keys, std::string_view dataPath) {
  std::string path(dataPath.empty() ? std::string_view(keys.dataPathname) : dataPath);
  if (path.size() > kMaxPathLength) path.resize(kMaxPathLength);
  connection.dataPath = DirectoryWithSeparator(path);
  connection.tempPath = IsYes(keys.useDataPath) ? connection.dataPath : keys.tempPathname;
  connection.useIndexes = !platform::EqualsNoCase(keys.useIndex, "No");
  connection.separator = NameSeparator(keys.separatorChar, keys.separatorSpace);
  connection.fileUsage = IsYes(keys.sqlFileTable) ? 1 : 0;
  connection.bindParamsEarly = IsYes(keys.bindParamEarly);
  connection.strictNames = IsYes(keys.strictNames);
  connection.expressionScale = 4;

  std::uint16_t codePage = 0;
  connection.codePage = ParseNumber(keys.codePage, codePage) && codePage != 0 ? codePage : kDefaultCodePage;

  std::uint32_t waitMs = 0;
  connection.waitPolicy.lock_wait_ms =
      ParseNumber(keys.lockWaitMs, waitMs) ? waitMs : FileWaitPolicy::kDefaultLockWaitMs;

  // More megabytes than the address space holds mean as much memory as there is.
  std::uint64_t megabytes = 0;
  if (!ParseNumber(keys.resultMemoryMB, megabytes)) megabytes = kDefaultResultMemoryMB;
  constexpr std::uint64_t kMaxMegabytes = std::numeric_limits<std::size_t>::max() >> 20;
  connection.resultMemoryBytes =
      megabytes > kMaxMegabytes ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(megabytes << 20);
}

void ReadApplicationSettings(Connection& connection, const SettingsSource& settings) {
  constexpr std::size_t kBuffer = kMaxLedgerText + 1;
  const std::string file = AppSettingsFile();
  // A fresh LedgerTexts supplies the fallbacks, so the built-in texts are kept in one place.
  const LedgerTexts defaults;
  connection.ledgerTexts.invoice = settings.AppString(file, "VOKA", "InvText", defaults.invoice, kBuffer);
  connection.ledgerTexts.credit = settings.AppString(file, "VOKA", "CrdText", defaults.credit, kBuffer);
  connection.ledgerTexts.discount = settings.AppString(file, "VOKA", "DiscText", defaults.discount, kBuffer);
  connection.ledgerTexts.payment = settings.AppString(file, "VOKA", "PayText", defaults.payment, kBuffer);
  connection.netMessages = settings.AppInt(kNetMessagesFile, "QNW3", "NetMessages", 0) != 0;
  // File waits read their own copy of the switch, so both must be set together. The lock wait in
  // the same policy is left alone.
  connection.waitPolicy.net_messages = connection.netMessages;
}

}  // namespace corvant
