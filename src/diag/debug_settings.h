// The driver's debug settings from "QNWODBC.INI": where trace text goes, the Debug, Trace
// and Brief switches, one switch per trace category, and the two behaviour switches of the
// "Setting" section. Read once per process; every later use is a plain flag test.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvant {

// The trace categories in the order the settings file lists them.
enum class TraceCategory : std::uint8_t {
  Api,
  Connect,
  Catalog,
  Cancel,
  Field,
  Prepare,
  Execute,
  ExecuteTime,
  Result,
  GetData,
  Read,
  Write,
  FileHandle,
  GetOption,
  SetOption,
  BindParam,
  DataBuffer,
  Sort,
  None,  // not a key: a call without an entry line
};

inline constexpr std::size_t kTraceCategoryCount = static_cast<std::size_t>(TraceCategory::None);

// The key of a category in the "Debug" section ("API", "Connect", ...).
const char* TraceCategoryKey(TraceCategory category);

struct DebugSettings {
  std::string outputTo;  // trace file, at most 127 characters; empty: debugger output
  bool debug = false;    // debug-event lines
  bool trace = false;    // lines written only with the Trace switch as well as their category
  bool brief = false;    // one summary line per execution instead of the categories
  std::array<bool, kTraceCategoryCount> categories{};
  bool filterTable = true;                // push single-table conditions down at prepare
  bool fileCloseOnExecuteInFile = false;  // the file's own FileCloseOnExecute value

  bool On(TraceCategory category) const {
    return category != TraceCategory::None && categories[static_cast<std::size_t>(category)];
  }
  bool FilterTable() const { return filterTable; }
  // Statements release their data files after each execution. The first connect of a
  // process turns this on whatever the file says, and settings are loaded at that point.
  bool FileCloseOnExecute() const { return true; }
};

// Reads the settings from "QNWODBC.INI" in the given directory (name matched without regard
// to case); a missing file gives the defaults.
DebugSettings ReadDebugSettings(const std::string& directory);

// Reads the settings from the profile file named as the profile functions take it (a bare
// name is the configuration directory's copy).
DebugSettings ReadDebugSettingsFile(const std::string& file);

// Loads the process's settings from the configuration directory once (thread-safe);
// later calls do nothing.
void LoadDebugSettings();

namespace detail {
// The process's settings and the flag set once they are in place (debug_settings.cpp).
extern DebugSettings g_debugSettings;
extern std::atomic<bool> g_debugSettingsReady;
}  // namespace detail

// The process's settings, loading them on first use. Inline: every exported call tests its
// trace category, and once loaded that is one load of the flag (a plain load on x86).
inline const DebugSettings& Trace() {
  if (!detail::g_debugSettingsReady.load(std::memory_order_acquire)) LoadDebugSettings();
  return detail::g_debugSettings;
}

}  // namespace corvant
