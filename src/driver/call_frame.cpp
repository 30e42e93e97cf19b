/*
 * Writes an entry's own line verbatim, or else builds one from its name.
 */
#include "driver/call_frame.h"

namespace corvant {

void WriteEntryLine(const Entry& entry) {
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
