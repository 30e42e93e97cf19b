#include "platform/module.h"

#include <dlfcn.h>

namespace corvant::platform {
namespace {
void* g_module = nullptr;  // unused on Linux beyond what a caller records
}

void SetModuleHandle(void* module) { g_module = module; }
void* GetModuleHandleValue() { return g_module; }

std::string ModuleFileName() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFileName), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace corvant::platform
