#include "diag/debug_settings.h"

#include <atomic>
#include <mutex>
#include <string_view>

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/profile.h"

namespace corvant {
namespace {

constexpr std::array<const char*, kTraceCategoryCount> kCategoryKeys = {
    "API",  "Connect", "Catalog",  "Cancel",   "Field",      "Prepare",   "Execute",   "ExecuteTime", "Result",
    "GetData", "Read", "Write",    "FileHandle", "GetOption", "SetOption", "BindParam", "DataBuffer", "Sort",
};

constexpr const char* kSettingsFile = "QNWODBC.INI";

// "1"/"Yes" on, "0"/"No" off, any case; at most three characters are read, so "True" or
// "Yes please" leave the default.
bool ReadSwitch(const std::string& file, std::string_view section, std::string_view key, bool defaultValue) {
  const std::string value = platform::ProfileString(section, key, "", 4, file);
  if (value == "1" || platform::EqualsNoCase(value, "Yes")) return true;
  if (value == "0" || platform::EqualsNoCase(value, "No")) return false;
  return defaultValue;
}

std::once_flag g_loaded;

}  // namespace

namespace detail {
DebugSettings g_debugSettings;
// Set once the settings are in place: every later use is one load of this flag, not the
// once-call (which costs thread-local look-ups on every call).
std::atomic<bool> g_debugSettingsReady{false};
}  // namespace detail

const char* TraceCategoryKey(TraceCategory category) {
  return category == TraceCategory::None ? "" : kCategoryKeys[static_cast<std::size_t>(category)];
}

DebugSettings ReadDebugSettingsFile(const std::string& file) {
  DebugSettings s;
  s.outputTo = platform::ProfileString("Debug", "OutputTo", "", 128, file);
  s.debug = ReadSwitch(file, "Debug", "Debug", false);
  s.trace = ReadSwitch(file, "Debug", "Trace", false);
  s.brief = ReadSwitch(file, "Debug", "Brief", false);
  if (!s.brief) {
    for (std::size_t i = 0; i < kTraceCategoryCount; ++i) s.categories[i] = ReadSwitch(file, "Debug", kCategoryKeys[i], false);
  }
  s.filterTable = ReadSwitch(file, "Setting", "FilterTable", true);
  s.fileCloseOnExecuteInFile = ReadSwitch(file, "Setting", "FileCloseOnExecute", false);
  return s;
}

DebugSettings ReadDebugSettings(const std::string& directory) {
  return ReadDebugSettingsFile(platform::ResolveProfileFile(platform::JoinPath(directory, kSettingsFile)));
}

void LoadDebugSettings() {
  if (detail::g_debugSettingsReady.load(std::memory_order_acquire)) return;
  std::call_once(g_loaded, [] {
    detail::g_debugSettings = ReadDebugSettingsFile(kSettingsFile);
    detail::g_debugSettingsReady.store(true, std::memory_order_release);
  });
}

}  // namespace corvant
