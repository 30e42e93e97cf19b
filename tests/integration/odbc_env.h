// Project-local ODBC registration for integration tests: writes odbcinst.ini (the driver)
// and odbc.ini (data sources) into a directory of the build tree and points unixODBC at
// them (ODBCSYSINI, ODBCINSTINI, ODBCINI), so nothing outside the build tree is read or
// written and no root is needed. Construct it before the first ODBC call of the process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace corvant::testing {

struct OdbcDataSource {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;  // written after Driver=
};

class OdbcEnvironment {
 public:
  static constexpr const char* kDriverName = "Corvant";

  // dir: where the ini files go (created when missing); driverPath: absolute path of the
  // driver library. Each data source names the driver by its registered name; driverKeys go
  // into the driver's own section (the Driver Manager's Threading=0, say).
  OdbcEnvironment(std::filesystem::path dir, std::string driverPath, std::vector<OdbcDataSource> sources,
                  const std::vector<std::pair<std::string, std::string>>& driverKeys = {})
      : dir_(std::move(dir)), driverPath_(std::move(driverPath)) {
    std::filesystem::create_directories(dir_);
    std::string inst = std::string("[") + kDriverName + "]\nDescription=Corvant ODBC driver\nDriver=" + driverPath_ + "\n";
    for (const auto& [key, value] : driverKeys) inst += key + "=" + value + "\n";
    std::string ini;
    for (const OdbcDataSource& s : sources) {
      ini += "[" + s.name + "]\nDriver=" + kDriverName + "\n";
      for (const auto& [key, value] : s.keys) ini += key + "=" + value + "\n";
      ini += "\n";
    }
    WriteAtomically(dir_ / "odbcinst.ini", inst);
    WriteAtomically(dir_ / "odbc.ini", ini);
    // ODBCSYSINI: the directory of odbcinst.ini and of the system odbc.ini; ODBCINSTINI is
    // relative to it; ODBCINI names the user data source file (HOME is not consulted).
    setenv("ODBCSYSINI", dir_.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
  }

  const std::filesystem::path& dir() const { return dir_; }
  const std::string& driverPath() const { return driverPath_; }

  // A DSN-less connection string naming the library itself.
  std::string DriverConnectionString(const std::string& rest = "") const {
    std::string s = "DRIVER={" + driverPath_ + "}";
    if (!rest.empty()) s += ";" + rest;
    return s;
  }

 private:
  // Test programs run in parallel over the same directory: a reader must never see a
  // half-written file, so each file is written beside its place and renamed into it.
  static void WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(getpid());
    {
      std::ofstream out(temp, std::ios::trunc | std::ios::binary);
      out << text;
    }
    std::filesystem::rename(temp, path);
  }

  std::filesystem::path dir_;
  std::string driverPath_;
};

// How the Driver Manager shows a driver's ODBC 2 SQLSTATE to an ODBC 3 application.
inline std::string Odbc3State(const std::string& odbc2) {
  static const std::pair<const char*, const char*> renamed[] = {
      {"S1002", "07009"}, {"S0001", "42S01"}, {"S0002", "42S02"}, {"S0011", "42S11"}, {"S0012", "42S12"},
      {"S0021", "42S21"}, {"S0022", "42S22"}, {"37000", "42000"}, {"22005", "22018"}, {"70100", "HY018"}};
  for (const auto& [from, to] : renamed) {
    if (odbc2 == from) return to;
  }
  if (odbc2.rfind("S1", 0) == 0) return "HY" + odbc2.substr(2);
  return odbc2;
}

}  // namespace corvant::testing
