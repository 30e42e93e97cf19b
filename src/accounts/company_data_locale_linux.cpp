/*
 * The first non-empty variable decides alone: LC_ALL=en_GB gives false even when LANG is en_IE.
 */
#include <cstdlib>

#include "accounts/company_data.h"

namespace corvant {

bool UserLocaleIsEnglishIreland() {
  for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return IsEnglishIrelandLocale(value);
  }
  return false;
}

}  // namespace corvant
