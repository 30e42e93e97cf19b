// corvant-check's findings about a company directory: whether the driver can use it and, if
// not, why. Each check gives one line (and a line per fault it found); the directory is
// only ever read.
#pragma once

#include <string>
#include <vector>

namespace corvant {

class SettingsSource;

enum class Severity { Ok, Note, Warning, Fault };

struct Finding {
  Severity severity;
  std::string text;  // one line, naming the file or setting it is about
};

struct CheckRequest {
  std::string directory;
  std::string driverName;  // the odbcinst.ini section whose cipher settings apply
  bool verbose = false;    // also list the optional files that are missing
};

// Runs every check: the directory, the data version, the required and optional files, the
// record lengths, the indexes against their data files, the users and the cipher key.
std::vector<Finding> CheckCompany(const CheckRequest& request, const SettingsSource& settings);

}  // namespace corvant
