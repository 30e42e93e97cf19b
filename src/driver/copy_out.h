// CopyOutString: the one way a string reaches a caller's buffer. The source is cut at its
// first NUL and its trailing blanks are dropped; it is cut to the buffer size - 1 and
// NUL-terminated; the full length is reported.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace corvant {

// The text a (pointer, length) pair stands for: length SQL_NTS means NUL-terminated, any
// other length is cut at a NUL inside it; trailing blanks and NULs are dropped. A null
// pointer or a negative length other than SQL_NTS is empty.
std::string_view SourceText(const char* source, long long length);

// Copies text into destination (size bytes including the NUL). Returns 0 when complete and
// 1 when truncated. Nothing at all is written, not even the length, when destination is null
// or size is 0 or less. The length out (when given) receives the full length.
template <class Length>
int CopyOutString(char* destination, long long size, Length* lengthOut, std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  if (destination == nullptr || size <= 0) return 0;
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const bool truncated = text.size() > room;
  const std::size_t n = truncated ? room : text.size();
  if (n > 0) std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
  if (lengthOut != nullptr) *lengthOut = static_cast<Length>(text.size());
  return truncated ? 1 : 0;
}

template <class Length>
int CopyOutString(char* destination, long long size, Length* lengthOut, const char* source, long long length) {
  return CopyOutString(destination, size, lengthOut, SourceText(source, length));
}

}  // namespace corvant
