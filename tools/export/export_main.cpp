// corvant-export: a table or a query's result as CSV.
//
//   corvant-export DIR 'SELECT ...' [-o FILE]
//   corvant-export DIR --table NAME [-o FILE]
//   corvant-export --dsn NAME (--table NAME | 'SELECT ...') [-o FILE]
//   options: --user NAME (default MANAGER; the password comes from $CORVANT_PASSWORD),
//            --set KEY=VALUE (a further connection-string attribute), --quiet
//
// The CSV goes to FILE (written beside it and renamed into place once complete) or to
// standard output; a progress line is drawn on standard error when that is a terminal, and
// a summary line ends the run. Exit status: 0 written, 1 the driver or the output failed
// (its diagnostics on standard error), 2 the command line was wrong.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "export/export_session.h"
#include "export/progress_bar.h"

namespace {

constexpr const char* kUsage =
    "usage: corvant-export DIR 'SELECT ...' [-o FILE]\n"
    "       corvant-export DIR --table NAME [-o FILE]\n"
    "       corvant-export --dsn NAME (--table NAME | 'SELECT ...') [-o FILE]\n"
    "  options: --user NAME (default MANAGER; password from $CORVANT_PASSWORD),\n"
    "           --set KEY=VALUE (a further connection-string attribute), --quiet\n";

[[noreturn]] void UsageError(const std::string& what) {
  std::cerr << "corvant-export: " << what << "\n" << kUsage;
  std::exit(2);
}

// A connection-string attribute, braced when its value needs it.
std::string Attribute(const std::string& key, const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos && (value.empty() || value.front() != ' ')) return key + "=" + value + ";";
  std::string braced;
  for (char c : value) braced += c == '}' ? std::string("}}") : std::string(1, c);
  return key + "={" + braced + "};";
}

bool IsTableName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

struct CommandLine {
  std::string directory, dsn, table, sql, output, user = "MANAGER";
  std::vector<std::string> settings;
  bool quiet = false;
};

CommandLine Parse(int argc, char** argv) {
  CommandLine cl;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) UsageError(std::string(name) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--table" || arg == "-t") {
      cl.table = value("--table");
    } else if (arg == "--output" || arg == "-o") {
      cl.output = value("-o");
    } else if (arg == "--dsn") {
      cl.dsn = value("--dsn");
    } else if (arg == "--user" || arg == "-u") {
      cl.user = value("--user");
    } else if (arg == "--set") {
      cl.settings.push_back(value("--set"));
      if (cl.settings.back().find('=') == std::string::npos) UsageError("--set takes KEY=VALUE");
    } else if (arg == "--quiet" || arg == "-q") {
      cl.quiet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      UsageError("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (cl.dsn.empty()) {
    if (positional.empty()) UsageError("no company directory given");
    cl.directory = positional.front();
    positional.erase(positional.begin());
  }
  if (positional.size() > 1) UsageError("one statement only (quote it)");
  if (!positional.empty()) cl.sql = positional.front();
  if (cl.sql.empty() == cl.table.empty()) UsageError("give either a statement or --table NAME");
  if (!cl.table.empty()) {
    if (!IsTableName(cl.table)) UsageError("\"" + cl.table + "\" is no table name");
    cl.sql = "SELECT * FROM " + cl.table;
  }
  return cl;
}

std::string ConnectionString(const CommandLine& cl) {
  std::string text = cl.dsn.empty() ? Attribute("DIR", std::filesystem::absolute(cl.directory).string()) : Attribute("DSN", cl.dsn);
  text += Attribute("UID", cl.user);
  if (const char* password = std::getenv("CORVANT_PASSWORD")) text += Attribute("PWD", password);
  for (const std::string& kv : cl.settings) {
    const std::size_t eq = kv.find('=');
    text += Attribute(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = Parse(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  std::FILE* out = stdout;
  std::string partial;
  if (!cl.output.empty()) {
    partial = cl.output + ".partial";
    out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) {
      std::cerr << "corvant-export: cannot write " << partial << "\n";
      return 1;
    }
  }
  // Drawn only where nobody reads the CSV from the same terminal.
  corvant::ProgressBar progress(!cl.quiet && isatty(STDERR_FILENO) && (out != stdout || !isatty(STDOUT_FILENO)));
  try {
    const corvant::ExportSummary summary = corvant::ExportQuery(ConnectionString(cl), cl.sql, out, progress);
    progress.Finish();
    if (std::fflush(out) != 0 || (out != stdout && std::fclose(out) != 0)) throw corvant::ExportError("writing the output failed");
    out = nullptr;
    if (!partial.empty()) std::filesystem::rename(partial, cl.output);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!cl.quiet) {
      std::fprintf(stderr, "corvant-export: %llu %s of %u %s in %.2f s%s%s\n", static_cast<unsigned long long>(summary.rows),
                   summary.rows == 1 ? "row" : "rows", static_cast<unsigned>(summary.columns),
                   summary.columns == 1 ? "column" : "columns", seconds,
                   cl.output.empty() ? "" : " to ", cl.output.c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    progress.Finish();
    std::cerr << "corvant-export: " << e.what() << "\n";
  }
  if (out != nullptr && out != stdout) std::fclose(out);
  if (!partial.empty()) std::filesystem::remove(partial);
  return 1;
}
