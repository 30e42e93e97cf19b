#include "platform/module.h"

#include <windows.h>

namespace corvant::platform {
namespace {
// Set once, when the process attaches the library.
HMODULE g_module = nullptr;
}

void SetModuleHandle(void* module) { g_module = static_cast<HMODULE>(module); }
void* GetModuleHandleValue() { return g_module; }

std::string ModuleFileName() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(g_module, buffer, MAX_PATH);
  if (n == 0) return {};
  return std::string(buffer, n);
}

}  // namespace corvant::platform
