// Creating, changing and removing data sources (ConfigDSN), with the setup dialog when there
// is a window to own it. Data sources are written through the ODBC installer library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace corvant {

// ConfigDSN's requests.
inline constexpr unsigned kAddDataSource = 1;
inline constexpr unsigned kConfigureDataSource = 2;
inline constexpr unsigned kRemoveDataSource = 3;

// The attributes ConfigDSN understands, by slot.
enum class SetupKey : std::uint8_t { Dsn, DataPathname, BasePathname, UseDataPath };
inline constexpr std::size_t kSetupKeyCount = 4;
inline constexpr std::size_t kMaxSetupValue = 255;

// The working data of one ConfigDSN call.
struct SetupBlock {
  struct Attribute {
    std::string value;   // at most 255 characters
    bool given = false;  // named in the attribute string
  };
  platform::WindowHandle parent = nullptr;
  std::string driver;
  std::array<Attribute, kSetupKeyCount> attributes;
  std::string firstName;  // the data source name as first given
  bool adding = false;
  bool isDefault = false;  // the data source named Default, whose name cannot change

  Attribute& operator[](SetupKey key) { return attributes[static_cast<std::size_t>(key)]; }
  const Attribute& operator[](SetupKey key) const { return attributes[static_cast<std::size_t>(key)]; }
};

// Reads ConfigDSN's attribute string ("key=value", each ended by a NUL, the list by an empty
// string; null for none) into the slots: keys in any case, other keys skipped.
SetupBlock ParseSetupAttributes(const char* attributes);

// Stores the data source: its name for the driver, DataPathname and UseDataPath (always with
// a window, else only those given), and removes the first name when the data source was
// renamed. With a window a failure is also shown in a box. False on failure.
bool WriteDataSource(platform::WindowHandle window, const SetupBlock& block);

// ConfigDSN.
bool ConfigureDataSource(platform::WindowHandle parent, unsigned request, std::string_view driver,
                         const char* attributes);

// The setup dialog's procedure (ConfigDlgProc); the first message carries the SetupBlock.
std::intptr_t CORVANT_CALLBACK ConfigDialogProc(platform::WindowHandle window, unsigned message,
                                                std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace corvant
