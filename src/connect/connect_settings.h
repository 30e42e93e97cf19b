// The settings a connect gathers: the data source's keys (paths, name separator, index use,
// code page, file waits, result memory) and the application's (ledger texts, NetMessages).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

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
  std::string strictNames;
};

// The member of a data source key's name (matched without regard to case); null for a name
// that is no data source key.
std::string DataSourceSettings::* DataSourceKeyMember(std::string_view key);

// The keys of the data source's section. With keys given in the connection string
// (keyword, value; the last of a keyword given twice wins), those replace the section's.
DataSourceSettings ReadDataSourceSettings(const SettingsSource& settings, std::string_view dsn,
                                          std::span<const std::pair<std::string, std::string>> given = {});

// Every key a data source of this driver may hold (the ones above and its description): the
// setup carries them over when it writes a data source again. A new key belongs here too.
inline constexpr std::string_view kDataSourceKeys[] = {
    "Description",   "DataPathname",   "TempPathname", "UseDataPath", "UseIndex",  "SeparatorChar",
    "SeparatorSpace", "SqlFileTable", "BindParamEarly", "CodePage",  "LockWaitMs", "ResultMemoryMB",
    "StrictNames"};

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
