// The ODBC installer library: data source entries and the keys of ODBC.INI and ODBCINST.INI.
// On Windows the library (ODBCCP32.DLL) is loaded on first use; when it is missing, or lacks
// a function a call needs, a box titled "ODBC Installer Error" says so (once per process for
// each missing piece) and the call fails. On Linux these are unixODBC's installer functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvant::platform {

// A key of a section of file ("ODBC.INI", "ODBCINST.INI"); empty when missing or when the
// installer cannot be reached. At most 1023 characters.
std::string InstallerProfileString(std::string_view section, std::string_view key, std::string_view file);

// The sections of file; none where the installer cannot list them (Wine's, for one).
std::vector<std::string> InstallerSections(std::string_view file);

// Writes key = value into a section of file. False on failure.
bool InstallerWriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                                 std::string_view file);

// Adds (or replaces) the data source name for the driver. False on failure.
bool InstallerWriteDataSource(std::string_view name, std::string_view driver);

// Removes the data source name and its keys. False on failure.
bool InstallerRemoveDataSource(std::string_view name);

// The names of a list that the profile functions give for a null section: each ended by a
// NUL, the list by an empty name or the length.
std::vector<std::string> SplitSectionList(const char* list, std::size_t length);

}  // namespace corvant::platform
