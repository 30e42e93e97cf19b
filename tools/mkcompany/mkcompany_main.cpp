// corvant-mkcompany: the command line of the company writer.
//
//   corvant-mkcompany demo DIR [--force] [--cipher-key HEX --cipher-iv HEX]
//   corvant-mkcompany synthetic DIR --splits N [--invoices N] [--assemblies N] [--seed S] [--force]
//   corvant-mkcompany from-json FILE DIR [--force] [--cipher-key HEX --cipher-iv HEX]
//
// Exit status: 0 written, 1 the input was refused or a file could not be written (nothing is
// left behind), 2 the command line was wrong.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "company_writer/company_builder.h"
#if CORVANT_WRITER_JSON
#include "company_writer/company_json.h"
#endif
#include "company_writer/demo_company.h"
#include "company_writer/password_cipher.h"
#include "company_writer/synthetic_company.h"
#include "company_writer/writer_error.h"

namespace {

constexpr const char* kUsage =
    "usage: corvant-mkcompany demo DIR [--force] [--cipher-key HEX --cipher-iv HEX]\n"
    "       corvant-mkcompany synthetic DIR --splits N [--invoices N] [--assemblies N] [--seed S] [--force]\n"
    "       corvant-mkcompany from-json FILE DIR [--force] [--cipher-key HEX --cipher-iv HEX]\n";

// Numbers stay as text here, so an empty string means the option was not given; Run converts them.
struct CommandLine {
  std::string command;
  std::vector<std::string> positional;
  bool force = false;
  std::string splits;
  std::string invoices;
  std::string assemblies;
  std::string seed;
  std::string cipherKey;
  std::string cipherIv;
};

// Leaves through std::exit, so callers need no return after it, but destructors of their local
// objects do not run.
[[noreturn]] void UsageError(const std::string& what) {
  std::cerr << "corvant-mkcompany: " << what << "\n" << kUsage;
  std::exit(2);
}

CommandLine Parse(int argc, char** argv) {
  CommandLine cl;
  if (argc < 2) UsageError("no command given");
  cl.command = argv[1];
  // argv[1] has been taken as the command, so options and positionals start at 2.
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // Captures i by reference and moves it on, so the loop does not see the value as an argument
    // of its own. The next argument is taken whatever it looks like, even with leading dashes.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) UsageError(std::string(name) + " needs a value");
      return argv[++i];
    };
    if (arg == "--force") cl.force = true;
    else if (arg == "--splits") cl.splits = value("--splits");
    else if (arg == "--seed") cl.seed = value("--seed");
    else if (arg == "--invoices") cl.invoices = value("--invoices");
    else if (arg == "--assemblies") cl.assemblies = value("--assemblies");
    else if (arg == "--cipher-key") cl.cipherKey = value("--cipher-key");
    else if (arg == "--cipher-iv") cl.cipherIv = value("--cipher-iv");
    else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg.rfind("--", 0) == 0) UsageError("unknown option " + arg);
    else cl.positional.push_back(arg);
  }
  return cl;
}

// Takes digits only, since std::stoull would also accept spaces and a sign and would wrap "-1" to
// a huge value. Nineteen digits reach at most 9,999,999,999,999,999,999, below the 64-bit limit of
// about 1.8e19, so the conversion cannot overflow. Longer input is refused, leading zeros
// included.
std::uint64_t Number(const std::string& text, const char* name) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) {
    UsageError(std::string(name) + " needs a whole number, not \"" + text + "\"");
  }
  return std::stoull(text);
}

// A count of records: at most 9,999,999 (the invoice index keys a number by seven digits).
std::uint32_t Count(const std::string& text, const char* name) {
  const std::uint64_t n = Number(text, name);
  // The limit is far below 2^32, so the narrowing cast loses nothing.
  if (n > 9999999) UsageError(std::string(name) + " takes at most 9999999");
  return static_cast<std::uint32_t>(n);
}

// With neither option the builder keeps the cipher it has. One without the other is a command-line
// error and exits with 2.
void ApplyCipher(const CommandLine& cl, corvant::CompanyBuilder& company) {
  if (cl.cipherKey.empty() && cl.cipherIv.empty()) return;
  if (cl.cipherKey.empty() || cl.cipherIv.empty()) UsageError("--cipher-key and --cipher-iv go together");
  company.SetPasswordCipher(corvant::MakeLogonCipher(cl.cipherKey, cl.cipherIv));
}

// Carries out one command and returns 0 once it is written. A wrong command line leaves through
// UsageError with status 2; other failures leave as exceptions, which main turns into 1. Each
// branch checks its positionals before it writes anything.
int Run(const CommandLine& cl) {
  using namespace corvant;
  const WriteOptions write{cl.force};
  if (cl.command == "demo") {
    if (cl.positional.size() != 1) UsageError("demo takes one directory");
    CompanyBuilder company;
    ApplyCipher(cl, company);
    BuildDemoCompany(company);
    company.Write(cl.positional[0], write);
    std::cout << "demo company written to " << cl.positional[0] << "\n";
    return 0;
  }
  if (cl.command == "synthetic") {
    if (cl.positional.size() != 1) UsageError("synthetic takes one directory");
    if (cl.splits.empty()) UsageError("synthetic needs --splits N");
    // Options not given keep the defaults of SyntheticOptions; only splits has to be named.
    SyntheticOptions options;
    options.splits = Number(cl.splits, "--splits");
    if (!cl.seed.empty()) options.seed = Number(cl.seed, "--seed");
    if (!cl.invoices.empty()) options.invoices = Count(cl.invoices, "--invoices");
    if (!cl.assemblies.empty()) options.assemblies = Count(cl.assemblies, "--assemblies");
    // The steady clock keeps the elapsed time right if the system time is changed during the run.
    const auto start = std::chrono::steady_clock::now();
    SyntheticSummary s = WriteSyntheticCompany(cl.positional[0], options, write);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Megabytes are decimal here: 2,500,000 bytes print as 2.5 MB.
    std::printf("synthetic company written to %s: %u headers, %u splits, %u usages, %u customers, %u suppliers, "
                "%u invoices with %u lines, %u stock items, %.1f MB of audit and document files in %.2f s\n",
                cl.positional[0].c_str(), s.headers, s.splits, s.usages, s.customers, s.suppliers, s.invoices, s.items,
                s.stockItems, static_cast<double>(s.bytes) / 1e6, seconds);
    return 0;
  }
  if (cl.command == "from-json") {
    // Checked ahead of the #if, so a wrong command line gives the same answer in a build without
    // JSON support.
    if (cl.positional.size() != 2) UsageError("from-json takes a file and a directory");
#if !CORVANT_WRITER_JSON
    throw WriterError("this corvant-mkcompany was built without nlohmann-json, which from-json needs");
#else
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(cl.positional[0], std::ios::binary);
    if (!in) throw WriterError("cannot read " + cl.positional[0]);
    std::stringstream text;
    text << in.rdbuf();
    CompanyBuilder company;
    ApplyCipher(cl, company);
    // Puts the input file's name before the message. Errors from Write below are outside this
    // block and keep their own text.
    try {
      BuildCompanyFromJsonText(company, text.str());
    } catch (const WriterError& e) {
      throw WriterError(cl.positional[0] + ": " + e.what());
    }
    company.Write(cl.positional[1], write);
    std::cout << "company written to " << cl.positional[1] << "\n";
    return 0;
#endif
  }
  // Does not return, so the function needs no return value here.
  UsageError("unknown command " + cl.command);
}

}  // namespace

// Parse stands outside the try block because it reports its own errors and exits with 2.
int main(int argc, char** argv) {
  CommandLine cl = Parse(argc, argv);
  try {
    return Run(cl);
  } catch (const corvant::WriterError& e) {
    std::cerr << "corvant-mkcompany: " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "corvant-mkcompany: " << e.what() << "\n";
  }
  // Reached only after a handler has printed its message.
  return 1;
}
