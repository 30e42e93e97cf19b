// Linux has no thread message queue: nothing to pump.
#include "platform/message_pump.h"

namespace corvant {

void PumpMessages() {}

}  // namespace corvant
