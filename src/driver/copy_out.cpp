/*
 * Turns a pointer and a length into a view without copying, so the result is valid only while the
 * source buffer lives and stays unchanged.
 */
#include "driver/copy_out.h"

namespace corvant {

std::string_view SourceText(const char* source, long long length) {
  if (source == nullptr) return {};
  std::string_view text;
  if (length == kNullTerminated) {
    text = source;
  } else if (length > 0) {
    text = std::string_view(source, static_cast<std::size_t>(length));
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace corvant
