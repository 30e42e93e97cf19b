// Shared pieces of the connect tests: a cipher and settings naming a company.
#pragma once

#include <string>

#include "connect/internal_connect.h"
#include "connect/logon_cipher.h"
#include "diag/error.h"
#include "unit/connect/company_fixture.h"
#include "unit/connect/test_settings.h"

namespace corvant::test {

inline constexpr const char* kTestKey = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
inline constexpr const char* kTestIv = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";

inline CipherSettings TestCipher() { return CipherSettings{kTestKey, kTestIv, "", ""}; }

// The stored form of a password under the test cipher.
inline std::string Stored(const std::string& plain) { return EncipherPassword(TestCipher(), plain).value(); }

// Settings with a data source "Co" pointing at the company and a driver section holding
// the test cipher.
inline TestSettings SettingsFor(const CompanyFixture& company) {
  TestSettings settings;
  settings.dataSources["Co"] = {{"DataPathname", company.path()}, {"Driver", "Corvant"}};
  settings.drivers["Corvant"] = {{"Driver", settings.modulePath}, {"LogonCipherKey", kTestKey},
                                 {"LogonCipherIV", kTestIv}};
  return settings;
}

}  // namespace corvant::test
