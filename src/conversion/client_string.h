// String arguments as clients pass them: a pointer and a length in bytes, where SQL_NTS says
// the text runs to its NUL. Every input that takes such a pair reads it through here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "conversion/conversion_odbc.h"

namespace corvant {

// Up to the NUL for SQL_NTS, else exactly `length` bytes; a null pointer is an empty text.
// Nothing when the length is negative and not SQL_NTS.
inline std::optional<std::string_view> ClientString(const void* text, long long length) {
  if (text == nullptr) return std::string_view{};
  const char* chars = static_cast<const char*>(text);
  if (length == SQL_NTS) return std::string_view(chars);
  if (length < 0) return std::nullopt;
  return std::string_view(chars, static_cast<std::size_t>(length));
}

// The same text cut at a NUL inside it; a length that says nothing is an empty text.
inline std::string_view ClientStringToNul(const void* text, long long length) {
  const std::string_view given = ClientString(text, length).value_or(std::string_view{});
  return given.substr(0, given.find('\0'));
}

}  // namespace corvant
