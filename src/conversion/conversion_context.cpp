/*
 * Builds a connection's conversion context, falling back to Windows-1252 for an unknown code page,
 * and bounds the client's text size: unchanged in the code page, multiplied by the widest UTF-8
 * character otherwise.
 */
#include "conversion/conversion_context.h"

namespace corvant {

ConversionContext ConversionContextFor(int code_page) {
  ConversionContext context;
  context.code_page = CodePage::Find(code_page).value_or(CodePage::Windows1252());
  return context;
}

std::size_t MaxClientTextBytes(std::size_t stored_bytes, const ConversionContext& context) noexcept {
  if (context.client_charset == ClientCharset::CodePage) return stored_bytes;
  return stored_bytes * context.code_page.MaxUtf8BytesPerChar();
}

}  // namespace corvant
