#include "driver/call_frame.h"

namespace corvant {

void TraceEntry(const Entry& entry) {
  if (!Trace().On(entry.category)) return;
  if (entry.line != nullptr) {
    TraceWrite(entry.line);
    return;
  }
  std::string line = "\r\n{";
  line += entry.name;
  line += ' ';
  TraceWrite(line);
}

}  // namespace corvant
