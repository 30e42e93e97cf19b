#include "driver/text_out.h"

#include <cstring>
#include <string>

#include "conversion/codepage.h"
#include "driver/copy_out.h"

namespace corvant {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

bool IsHighSurrogate(const std::string& utf16le, std::size_t unit) {
  return (static_cast<unsigned char>(utf16le[unit * 2 + 1]) & 0xFC) == 0xD8;
}

}  // namespace

void TextOut::SetLength(std::size_t units) const {
  const std::size_t n = unit_ == Unit::WideBytes ? units * 2 : units;
  if (length16_ != nullptr) *length16_ = static_cast<SQLSMALLINT>(n);
  if (length32_ != nullptr) *length32_ = static_cast<SQLINTEGER>(n);
}

void TextOut::ReportLength(std::string_view text) const {
  text = Trimmed(text);
  SetLength(Wide() ? Utf8ToUtf16le(text).size() / 2 : text.size());
}

int TextOut::Copy(std::string_view text) const {
  if (!Wide()) {
    return length32_ != nullptr ? CopyOutString(static_cast<char*>(buffer_), size_, length32_, text)
                                : CopyOutString(static_cast<char*>(buffer_), size_, length16_, text);
  }
  if (!HasBuffer()) return 0;
  const std::string utf16 = Utf8ToUtf16le(Trimmed(text));
  const std::size_t units = utf16.size() / 2;
  const auto capacity = static_cast<std::size_t>(unit_ == Unit::WideBytes ? size_ / 2 : size_);
  if (capacity == 0) return 0;  // a byte buffer too small for even the terminator
  const std::size_t room = capacity - 1;
  const bool cut = units > room;
  std::size_t n = cut ? room : units;
  if (cut && n > 0 && IsHighSurrogate(utf16, n - 1)) --n;  // never half a pair
  auto* out = static_cast<unsigned char*>(buffer_);
  if (n > 0) std::memcpy(out, utf16.data(), n * 2);
  out[n * 2] = 0;
  out[n * 2 + 1] = 0;
  SetLength(units);
  return cut ? 1 : 0;
}

}  // namespace corvant
