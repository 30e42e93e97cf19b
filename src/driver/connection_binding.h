// The binding context of a connection: what preparing its statements needs from it (table
// list, separator character, the user's rights, the company's decimal places, the index
// setting) and from the process's debug settings (filter push-down, trace categories).
#pragma once

#include "connect/connection.h"
#include "diag/debug_settings.h"
#include "sql/bind_context.h"

namespace corvant {

// The context refers to the connection (its table list and rights): it must not outlive it.
BindContext BindContextFor(const Connection& connection, const DebugSettings& settings);

}  // namespace corvant
