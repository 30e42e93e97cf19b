// corvant-check [DIR] [--dsn NAME] [--driver NAME] [--verbose]
// Tells whether a directory is a company the driver can use and, if not, why. The directory
// is DIR, or the DataPathname of the data source NAME. Exit status: 0 usable (warnings
// aside), 1 a fault was found, 2 the command line was wrong.
#include <iostream>
#include <string>

#include "check/company_check.h"
#include "connect/settings_source.h"

namespace {

constexpr const char* kUsage =
    "usage: corvant-check DIR [--driver NAME] [--verbose]\n"
    "       corvant-check --dsn NAME [DIR] [--driver NAME] [--verbose]\n"
    "  checks that DIR (or the data source's DataPathname) is a company the driver can use;\n"
    "  the cipher settings are those of the odbcinst.ini entry NAME (default: the data\n"
    "  source's Driver, else Corvant)\n";

// Gives back exit status 2, so that main can end with "return UsageError(...)". The text goes to
// standard error, which keeps standard output for the findings and for help that was asked for.
int UsageError(const std::string& what) {
  std::cerr << "corvant-check: " << what << "\n" << kUsage;
  return 2;
}

// The words are padded to seven characters so that the finding texts line up in one column. The
// switch has no default; the return after it serves a value outside the four enumerators.
const char* Tag(corvant::Severity severity) {
  switch (severity) {
    case corvant::Severity::Ok: return "ok     ";
    case corvant::Severity::Note: return "note   ";
    case corvant::Severity::Warning: return "warning";
    case corvant::Severity::Fault: return "FAULT  ";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  corvant::CheckRequest request;
  std::string dsn;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after an option and moves i past it, so the loop does not read it again
    // as the directory. False means that nothing follows or that the argument is empty; both end
    // as a usage error.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return !into.empty();
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--verbose" || arg == "-v") {
      request.verbose = true;
    } else if (arg == "--dsn") {
      if (!value(dsn)) return UsageError("--dsn needs a data source name");
    } else if (arg == "--driver") {
      if (!value(request.driverName)) return UsageError("--driver needs a driver name");
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option " + arg);
    } else if (request.directory.empty()) {
      request.directory = arg;
    } else {
      return UsageError("one directory only");
    }
  }
  const corvant::SettingsSource& settings = corvant::SystemSettings();
  // The data source fills in only what the command line left empty, so a given DIR or --driver
  // wins. Its Driver value is looked up even when --driver is given, because an empty one is how
  // an unknown data source is noticed.
  if (!dsn.empty()) {
    const std::string driver = settings.DataSourceValue(dsn, "Driver");
    if (driver.empty()) {
      std::cout << "FAULT   data source " << dsn << ": not found in odbc.ini (or it names no Driver)\n";
      // Status 1 and not 2: the command line was well formed, and the fault lies in the
      // configuration.
      return 1;
    }
    if (request.driverName.empty()) request.driverName = driver;
    if (request.directory.empty()) request.directory = settings.DataSourceValue(dsn, "DataPathname");
    if (request.directory.empty()) {
      std::cout << "FAULT   data source " << dsn << ": no DataPathname (a connection string must give DIR=)\n";
      return 1;
    }
  }
  // Tested only after the data source has had its chance to supply the directory; tested earlier,
  // "--dsn NAME" alone would be refused.
  if (request.directory.empty()) return UsageError("no directory given");
  if (request.driverName.empty()) request.driverName = "Corvant";

  std::cout << "company directory " << request.directory << (dsn.empty() ? "" : " (data source " + dsn + ")") << "\n";
  std::size_t faults = 0, warnings = 0;
  for (const corvant::Finding& finding : corvant::CheckCompany(request, settings)) {
    std::cout << Tag(finding.severity) << " " << finding.text << "\n";
    // The comparison adds 1 or 0. Notes and Ok lines enter neither count.
    faults += finding.severity == corvant::Severity::Fault;
    warnings += finding.severity == corvant::Severity::Warning;
  }
  std::cout << (faults != 0 ? "not usable: " : "usable: ") << faults << (faults == 1 ? " fault, " : " faults, ") << warnings
            << (warnings == 1 ? " warning" : " warnings") << "\n";
  return faults != 0 ? 1 : 0;
}
