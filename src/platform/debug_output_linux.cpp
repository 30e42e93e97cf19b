#include "platform/debug_output.h"

#include <unistd.h>

namespace corvant::platform {

void WriteDebuggerOutput(std::string_view text) {
  // One write per text, so lines of different threads do not mix inside a text.
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace corvant::platform
