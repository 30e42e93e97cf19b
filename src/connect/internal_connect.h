// Connecting a Connection to a company directory: the settings of the data source and of
// the application, the data files and their version, the logon and the table list. Every
// failure throws DriverError with the code to post on the connection handle.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <string>
#include <string_view>

#include "connect/connection.h"
#include "connect/settings_source.h"
#include "platform/dialog.h"

namespace corvant {

struct ConnectArgs {
  std::string_view dataSourceName;
  std::string_view userName;
  std::string_view password;    // never stored, traced or reported
  std::string_view dataPath;    // replaces the data source's DataPathname when not empty
  std::string_view driverName;  // the driver's installer section; empty: the DSN's Driver key
  // Data source keys given in the connection string: they replace the DSN's values.
  std::span<const std::pair<std::string, std::string>> dataSourceKeys = {};
};

// The whole connect sequence; the connection is connected when it returns. A failed
// connect leaves the paths and settings it got as far as, and may be tried again.
void InternalConnect(Connection& connection, const ConnectArgs& args,
                     const SettingsSource& settings = SystemSettings());

// Reads the first two bytes of SETUP.DTA into the data version and checks them: 0x11
// followed by 0 or 1. False as well when the file cannot be read.
bool DnmVerCheck(Connection& connection);

// SQLConnect: the data source's settings, no data path of its own; the report values stay.
void ConnectWithDsn(Connection& connection, std::string_view dsn, std::string_view userName,
                    std::string_view password, const SettingsSource& settings = SystemSettings());

// fDriverCompletion of SQLDriverConnect.
inline constexpr std::uint16_t kDriverNoPrompt = 0;
inline constexpr std::uint16_t kDriverComplete = 1;
inline constexpr std::uint16_t kDriverPrompt = 2;
inline constexpr std::uint16_t kDriverCompleteRequired = 3;

struct DriverConnectResult {
  // False when the prompt was cancelled or could not be shown (SQL_NO_DATA_FOUND).
  bool connected = false;
  std::string outString;  // the completed connection string, for the caller's buffer
};

// SQLDriverConnect after its entry line: traces the input without its password, parses
// it, prompts (owned by window) and connects as the completion asks, and stores the report
// values.
DriverConnectResult DriverConnect(Connection& connection, std::string_view connectionString,
                                  std::uint16_t completion, const SettingsSource& settings = SystemSettings(),
                                  platform::WindowHandle window = nullptr);

}  // namespace corvant
