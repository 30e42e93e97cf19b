/*
 * Splits the user's default LCID and tests for primary language 9 (English), sublanguage 6
 * (Ireland).
 */
#include <windows.h>

#include "accounts/company_data.h"

namespace corvant {

bool UserLocaleIsEnglishIreland() {
  const LCID lcid = GetUserDefaultLCID();
  const LANGID language = LANGIDFROMLCID(lcid);
  return PRIMARYLANGID(language) == 9 && SUBLANGID(language) == 6;
}

}  // namespace corvant
