#include "unit/connect/trace_capture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvant::test {
namespace {

// Runs before any test: the configuration directory is a fresh one whose QNWODBC.INI
// turns the Connect category on and sends the trace to a file.
struct TraceSetup {
  std::string directory;
  std::string traceFile;

  TraceSetup() {
    std::string templ = (std::filesystem::temp_directory_path() / "corvant-connect-cfg-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
    directory = templ;
    traceFile = directory + "/trace.log";
    std::ofstream ini(directory + "/qnwodbc.ini");
    ini << "[Debug]\nOutputTo=" << traceFile << "\nConnect=Yes\n";
    ini.close();
    std::ofstream vorn(directory + "/VORN.INI");
    vorn << "[VOKA]\nInvText=Sales\n[QNW3]\nNetMessages=1\n";
    vorn.close();
    setenv("CORVANT_CONFIG_DIR", directory.c_str(), 1);
  }
  ~TraceSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

TraceSetup& Setup() {
  static TraceSetup setup;
  return setup;
}

[[maybe_unused]] const TraceSetup& g_early = Setup();

}  // namespace

std::string TracedText() {
  std::ifstream in(Setup().traceFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace corvant::test
