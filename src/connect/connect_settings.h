// The settings a connect gathers: the data source's keys (paths, name separator, index use,
// code page, file waits, result memory) and the application's (ledger texts, NetMessages).
#pragma once

#include <string>
#include <string_view>

#include "connect/connection.h"
#include "connect/settings_source.h"

namespace corvant {

// The data source keys as read; every one is empty when the DSN is empty or lacks it.
struct DataSourceSettings {
  std::string dataPathname;
  std::string tempPathname;
  std::string useDataPath;
  std::string useIndex;
  std::string separatorChar;
  std::string separatorSpace;
  std::string sqlFileTable;
  std::string bindParamEarly;
  std::string codePage;
  std::string lockWaitMs;
  std::string resultMemoryMB;
};

DataSourceSettings ReadDataSourceSettings(const SettingsSource& settings, std::string_view dsn);

// Every key a data source of this driver may hold (the ones above and its description): the
// setup carries them over when it writes a data source again. A new key belongs here too.
inline constexpr std::string_view kDataSourceKeys[] = {
    "Description",   "DataPathname",   "TempPathname", "UseDataPath", "UseIndex",  "SeparatorChar",
    "SeparatorSpace", "SqlFileTable", "BindParamEarly", "CodePage",  "LockWaitMs", "ResultMemoryMB"};

// The name separator: SeparatorChar's first character, "_" when it has none or it is a
// character with a meaning of its own in SQL; a blank when SeparatorSpace is "Yes".
char NameSeparator(std::string_view separatorChar, std::string_view separatorSpace);

// The directory with exactly one final separator ('/' on Linux; '\\' or '/' on Windows).
std::string DirectoryWithSeparator(std::string_view directory);

// Applies the data source keys to the connection. The data path is dataPath when it is
// not empty, else DataPathname.
void ApplyDataSourceSettings(Connection& connection, const DataSourceSettings& keys, std::string_view dataPath);

// The four ledger texts and the NetMessages switch.
void ReadApplicationSettings(Connection& connection, const SettingsSource& settings);

// "Yes" in any case.
bool IsYes(std::string_view value);

}  // namespace corvant
