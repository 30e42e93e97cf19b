// Stored values and client buffers for the conversion tests.
#pragma once

#include <cstring>
#include <string>

#include "conversion/conversion.h"

namespace corvant::testing {

template <typename T>
StoredValue Stored(SQLSMALLINT sql_type, const T& value, std::string& storage) {
  storage.assign(sizeof value, '\0');
  std::memcpy(storage.data(), &value, sizeof value);
  return {sql_type, storage, false, -1};
}

inline StoredValue StoredText(SQLSMALLINT sql_type, std::string_view bytes) { return {sql_type, bytes, false, -1}; }

// A context whose today is fixed and whose client speaks UTF-8.
inline ConversionContext TestContext(ClientCharset charset = ClientCharset::Utf8) {
  ConversionContext context;
  context.client_charset = charset;
  context.today = CivilDate{2010, 7, 7};
  return context;
}

}  // namespace corvant::testing
