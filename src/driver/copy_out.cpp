/*
 * Trims a source string as a view from its end, so an all-blank one comes out empty.
 */
#include "driver/copy_out.h"

#include "conversion/client_string.h"
namespace corvant {

std::string_view SourceText(const char* source, long long length) {
  std::string_view text = ClientStringToNul(source, length);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace corvant
