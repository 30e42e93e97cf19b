// The driver library's own module: its handle (recorded when the library is attached on
// Windows) and its file name.
#pragma once

#include <string>

namespace corvant::platform {

// Records the module handle given to DllMain; on Linux the module is found by address.
void SetModuleHandle(void* module);
void* GetModuleHandleValue();

// Full path of the library (or program) this code is linked into; empty when unknown.
std::string ModuleFileName();

// The file name alone, upper case, without directory: what the driver reports as its own name.
std::string ModuleBaseNameUpper();

}  // namespace corvant::platform
