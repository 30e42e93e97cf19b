// The damaged-company battery: copies of the demo company, each with one file damaged the way
// crashes, bad disks and bad writers damage them, queried through the unixODBC Driver Manager.
//
//   it_damaged_companies [--cases N] [--seed S] [--work DIR] [--driver LIBRARY]
//
// Every case damages one file of a fresh copy in one of these ways, chosen by the seed:
//   cut        the file cut short at any byte (inside a record, or to nothing)
//   flip       a few bytes anywhere set to other values
//   zero-tail  an index file followed by a stretch of zero-filled entries (a crash's leftover)
//   zero-body  a stretch inside a data or index file overwritten with zeros
//   cycle      a record's link to the next record of its chain pointed back at itself or at
//              an earlier record (splits, usages, items, stock movements, a customer's headers)
//   swap       two index entries exchanged, so the index is out of key order
// and then connects and runs a fixed set of queries (scans, chain joins, key look-ups, IN
// lists, sorts, groups). Each case must hold to:
//   - no crash and no hang (a case that takes longer than the watchdog allows fails the run);
//   - every call answers a defined code, and a failure leaves a diagnostic;
//   - the company's files are not changed by a byte;
//   - queries that give record numbers of every table they join give no row twice (a chain
//     that points back into itself ends before the repeat);
//   - an index with a zero-filled tail gives exactly the rows of the undamaged company.
// The run prints one line per failing case (its number, the damage and what failed) and ends
// with status 1 when there is any. ctest runs a few hundred cases; docs/reliability.md has
// the longer runs.
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"
#include "company_writer/company_builder.h"
#include "company_writer/demo_company.h"
#include "integration/odbc_env.h"
#include "integration/reliability/odbc_calls.h"

namespace corvant::testing {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;  // each row as its values joined by '|'

// The queries, and whether each gives record numbers of every table it joins (no row twice).
struct Query {
  const char* sql;
  bool uniqueRows;
};
const Query kQueries[] = {
    {"SELECT * FROM COMPANY", false},
    {"SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER", false},
    {"SELECT * FROM PURCHASE_LEDGER ORDER BY NAME", false},
    {"SELECT ACCOUNT_REF, NAME FROM NOMINAL_LEDGER WHERE ACCOUNT_REF >= '4000'", false},
    {"SELECT HEADER_NUMBER, TYPE, ACCOUNT_REF, DETAILS FROM AUDIT_HEADER", true},
    {"SELECT * FROM AUDIT_SPLIT", false},
    {"SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_HEADER H, AUDIT_SPLIT S WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
     true},
    {"SELECT S.SPLIT_NUMBER, U.USAGE_NUMBER FROM AUDIT_SPLIT S, AUDIT_USAGE U WHERE U.SPLIT_NUMBER = S.SPLIT_NUMBER",
     true},
    {"SELECT K.THIS_RECORD, T.TRAN_NUMBER FROM STOCK K, STOCK_TRAN T WHERE T.STOCK_CODE = K.STOCK_CODE", true},
    {"SELECT C.ACCOUNT_REF, H.INV_REF, H.DETAILS FROM SALES_LEDGER C, AUDIT_HEADER H WHERE H.ACCOUNT_REF = C.ACCOUNT_REF",
     false},
    {"SELECT N.ACCOUNT_REF, S.SPLIT_NUMBER FROM NOMINAL_LEDGER N, AUDIT_SPLIT S WHERE S.NOMINAL_CODE = N.ACCOUNT_REF",
     false},
    {"SELECT I.INVOICE_NUMBER, T.DESCRIPTION, T.TEXT FROM INVOICE I, INVOICE_ITEM T WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER",
     false},
    {"SELECT O.ORDER_NUMBER, T.THIS_RECORD, T.STOCK_CODE FROM SALES_ORDER O, SOP_ITEM T WHERE T.ORDER_NUMBER = O.ORDER_NUMBER",
     false},
    {"SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF IN ('ABB001', 'CAS003', 'ZZZ999')", false},
    {"SELECT STOCK_CODE, DESCRIPTION FROM STOCK WHERE STOCK_CODE LIKE 'B%'", false},
    {"SELECT NOMINAL_CODE, COUNT(*), SUM(AMOUNT_PAID) FROM AUDIT_SPLIT GROUP BY NOMINAL_CODE", false},
    {"SELECT TOP 5 SPLIT_NUMBER, AMOUNT_PAID FROM AUDIT_SPLIT ORDER BY AMOUNT_PAID DESC, SPLIT_NUMBER", false},
    {"SELECT COUNT(*) FROM AUDIT_USAGE", false},
};

// What a query gave: its rows, or how it failed.
struct Outcome {
  bool ok = false;
  Rows rows;
  std::string failure;  // the SQLSTATE and message, or what was wrong with the answer
};

class Session {
 public:
  explicit Session(const std::string& connect) {
    SQLAllocEnv(&env_);
    SQLAllocConnect(env_, &dbc_);
    const SQLRETURN rc =
        SQLDriverConnect(dbc_, nullptr, Text(connect), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    connected_ = SQL_SUCCEEDED(rc);
    // A damaged company may refuse the connect, but only with a diagnostic of its own.
    if (!connected_ && (rc != SQL_ERROR || Diagnostic(env_, dbc_, SQL_NULL_HSTMT).empty())) {
      connectFailure_ = "the connect answered " + std::to_string(rc) + " without a diagnostic";
    }
  }
  ~Session() {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeConnect(dbc_);
    SQLFreeEnv(env_);
  }
  bool connected() const { return connected_; }
  // Empty, or why the connect failed badly (no diagnostic, an undefined code).
  const std::string& connectFailure() const { return connectFailure_; }

  Outcome Run(const std::string& sql) {
    Outcome out;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocStmt(dbc_, &stmt) != SQL_SUCCESS) {
      out.failure = "SQLAllocStmt " + Diagnostic(env_, dbc_, SQL_NULL_HSTMT);
      return out;
    }
    const SQLRETURN executed = SQLExecDirect(stmt, Text(sql), SQL_NTS);
    if (executed == SQL_SUCCESS || executed == SQL_SUCCESS_WITH_INFO) {
      SQLSMALLINT columns = 0;
      SQLNumResultCols(stmt, &columns);
      SQLRETURN rc;
      while ((rc = SQLFetch(stmt)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        std::string row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
          char value[1024];
          SQLLEN length = 0;
          const SQLRETURN got = SQLGetData(stmt, c, SQL_C_CHAR, value, sizeof value, &length);
          if (got == SQL_ERROR) {
            row += "<" + Diagnostic(env_, dbc_, stmt) + ">";
          } else {
            row += length == SQL_NULL_DATA ? std::string("NULL") : std::string(value);
          }
          row += '|';
        }
        out.rows.push_back(std::move(row));
      }
      out.ok = rc == SQL_NO_DATA_FOUND;
      if (!out.ok) out.failure = "SQLFetch answered " + std::to_string(rc) + " " + Diagnostic(env_, dbc_, stmt);
    } else {
      out.failure = Diagnostic(env_, dbc_, stmt);
      if (executed != SQL_ERROR || out.failure.empty()) {
        out.failure = "SQLExecDirect answered " + std::to_string(executed) + " without a diagnostic " + out.failure;
      }
    }
    SQLFreeStmt(stmt, SQL_DROP);
    return out;
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  std::string connectFailure_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint64_t Checksum(const fs::path& dir) {
  std::uint64_t sum = 1469598103934665603ull;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    for (const char c : file.filename().string() + ReadAll(file)) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return sum;
}

// A chain link: the file and the byte of each record that holds the next record's number.
struct ChainLink {
  const char* table;
  std::uint32_t next;
};
const ChainLink kChains[] = {
    {"AUDIT_SPLIT", 179}, {"AUDIT_USAGE", 168}, {"STOCK_TRAN", 167},
    {"INVOICE_ITEM", 398}, {"SOP_ITEM", 398},   {"AUDIT_HEADER", 216},
};

enum class Damage { Cut, Flip, ZeroTail, ZeroBody, Cycle, Swap };
const char* NameOf(Damage d) {
  switch (d) {
    case Damage::Cut: return "cut";
    case Damage::Flip: return "flip";
    case Damage::ZeroTail: return "zero-tail";
    case Damage::ZeroBody: return "zero-body";
    case Damage::Cycle: return "cycle";
    case Damage::Swap: return "swap";
  }
  return "?";
}

struct CompanyFile {
  std::string name;  // as on disk
  std::uint32_t recordLength = 0;
  bool index = false;
};

class Battery {
 public:
  Battery(fs::path work, std::uint64_t seed, const std::string& driver) : work_(std::move(work)), seed_(seed) {
    fs::remove_all(work_);
    fs::create_directories(work_ / "config");
    setenv("CORVANT_CONFIG_DIR", (work_ / "config").c_str(), 1);
    CompanyBuilder company;
    BuildDemoCompany(company);
    company.Write(pristine_, {.force = true});
    fs::copy(pristine_, damaged_, fs::copy_options::recursive);
    odbc_ = std::make_unique<OdbcEnvironment>(work_ / "odbc", driver, std::vector<OdbcDataSource>{});
    connect_ = odbc_->DriverConnectionString("DIR=" + damaged_.string() + ";UID=MANAGER;PWD=");
    FindFiles();
    Session session(connect_);
    if (!session.connected()) throw std::runtime_error("the undamaged company does not connect");
    for (const Query& q : kQueries) {
      baseline_.push_back(session.Run(q.sql));
      if (!baseline_.back().ok) throw std::runtime_error(std::string("undamaged: ") + q.sql + ": " + baseline_.back().failure);
      baselineRows_ += baseline_.back().rows.size();
    }
  }
  std::size_t baselineRows() const { return baselineRows_; }
  ~Battery() {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  // Runs case n; the failures it found, none when it held.
  std::vector<std::string> RunCase(std::uint64_t n) {
    std::mt19937_64 random(seed_ * 1000003u + n);
    const std::string description = Damage(random);
    std::vector<std::string> failures;
    const std::uint64_t before = Checksum(damaged_);
    {
      Session session(connect_);
      if (!session.connectFailure().empty()) failures.push_back(session.connectFailure());
      for (std::size_t q = 0; session.connected() && q < std::size(kQueries); ++q) {
        const Outcome got = session.Run(kQueries[q].sql);
        if (!got.ok && got.failure.rfind("SQLExecDirect answered", 0) != 0 && got.failure.rfind("SQLFetch answered", 0) != 0 &&
            !got.failure.empty()) {
          continue;  // a diagnostic of its own: damaged data may refuse a query
        }
        if (!got.ok) {
          failures.push_back(std::string(kQueries[q].sql) + ": " + got.failure);
          continue;
        }
        if (kQueries[q].uniqueRows && std::set<std::string>(got.rows.begin(), got.rows.end()).size() != got.rows.size()) {
          failures.push_back(std::string(kQueries[q].sql) + ": a row given twice (" + std::to_string(got.rows.size()) + " rows)");
        }
        if (exact_ && got.rows != baseline_[q].rows) {
          failures.push_back(std::string(kQueries[q].sql) + ": " + std::to_string(got.rows.size()) + " rows instead of the " +
                             std::to_string(baseline_[q].rows.size()) + " of the undamaged company");
        }
      }
    }
    if (Checksum(damaged_) != before) failures.push_back("the company's files were changed");
    for (std::string& f : failures) f = "case " + std::to_string(n) + " (" + description + "): " + f;
    Restore();
    return failures;
  }

 private:
  void FindFiles() {
    std::set<std::uint16_t> indexes;
    for (const CatalogTable& table : CatalogTables()) {
      if (table.indexFile != 0 && !table.IsRecordNumberKeyed()) indexes.insert(table.indexFile);
    }
    std::map<std::string, CompanyFile> byUpperName;
    for (const FileRegistryEntry& e : FileRegistry()) {
      if (e.name.empty() || e.recordLength <= 4) continue;
      byUpperName[std::string(e.name)] = {std::string(e.name), e.recordLength, indexes.count(e.id) != 0};
    }
    for (const auto& entry : fs::directory_iterator(pristine_)) {
      std::string upper = entry.path().filename().string();
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const auto found = byUpperName.find(upper);
      if (found == byUpperName.end() || fs::file_size(entry.path()) == 0) continue;
      CompanyFile file = found->second;
      file.name = entry.path().filename().string();
      files_.push_back(file);
    }
    std::sort(files_.begin(), files_.end(), [](const CompanyFile& a, const CompanyFile& b) { return a.name < b.name; });
  }

  const CompanyFile& Pick(std::mt19937_64& random, bool index) {
    std::vector<const CompanyFile*> choices;
    for (const CompanyFile& f : files_) {
      if (!index || f.index) choices.push_back(&f);
    }
    return *choices[random() % choices.size()];
  }

  const CompanyFile* FileOfTable(const char* table) {
    const CatalogTable* t = FindCatalogTable(table);
    const FileRegistryEntry* e = t ? FindRegistryEntry(t->dataFile) : nullptr;
    if (e == nullptr) return nullptr;
    for (const CompanyFile& f : files_) {
      if (strcasecmp(f.name.c_str(), std::string(e->name).c_str()) == 0) return &f;
    }
    return nullptr;
  }

  // Damages one file of the copy; returns what it did.
  std::string Damage(std::mt19937_64& random) {
    exact_ = false;
    const auto kind = static_cast<enum Damage>(random() % 6);
    const CompanyFile* file = &Pick(random, kind == Damage::ZeroTail || kind == Damage::Swap);
    std::uint32_t record = 0;
    if (kind == Damage::Cycle) {
      const ChainLink& link = kChains[random() % std::size(kChains)];
      if (const CompanyFile* chained = FileOfTable(link.table)) file = chained;
      record = link.next;  // the link's offset, for the description below
    }
    touched_ = file->name;
    std::string bytes = ReadAll(damaged_ / file->name);
    const std::uint32_t length = file->recordLength;
    const std::uint64_t records = bytes.size() / length;
    std::string what = std::string(NameOf(kind)) + " " + file->name;
    switch (kind) {
      case Damage::Cut: {
        const std::size_t at = random() % (bytes.size() + 1);
        bytes.resize(at);
        what += " at " + std::to_string(at);
        break;
      }
      case Damage::Flip: {
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
        what += " x" + std::to_string(flips);
        break;
      }
      case Damage::ZeroTail: {
        const std::size_t entries = 1 + random() % 3000;
        bytes.append(entries * length, '\0');
        what += " +" + std::to_string(entries) + " entries";
        exact_ = true;
        break;
      }
      case Damage::ZeroBody: {
        const std::size_t from = random() % bytes.size();
        const std::size_t count = std::min<std::size_t>(bytes.size() - from, 1 + random() % (4 * length));
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, '\0');
        what += " " + std::to_string(count) + " bytes at " + std::to_string(from);
        break;
      }
      case Damage::Cycle: {
        if (records < 2) break;
        const std::uint64_t n = 1 + random() % records;      // the record whose link goes wrong
        const std::uint32_t to = static_cast<std::uint32_t>(1 + random() % n);  // itself or earlier
        std::memcpy(bytes.data() + (n - 1) * length + record, &to, sizeof to);
        what += " record " + std::to_string(n) + " -> " + std::to_string(to);
        break;
      }
      case Damage::Swap: {
        if (records < 2) break;
        const std::uint64_t a = random() % records;
        const std::uint64_t b = random() % records;
        std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(a * length),
                         bytes.begin() + static_cast<std::ptrdiff_t>((a + 1) * length),
                         bytes.begin() + static_cast<std::ptrdiff_t>(b * length));
        what += " entries " + std::to_string(a + 1) + " and " + std::to_string(b + 1);
        break;
      }
    }
    WriteAll(damaged_ / file->name, bytes);
    return what;
  }

  void Restore() {
    if (!touched_.empty()) fs::copy_file(pristine_ / touched_, damaged_ / touched_, fs::copy_options::overwrite_existing);
    touched_.clear();
  }

  fs::path work_;
  std::uint64_t seed_;
  fs::path pristine_ = work_ / "pristine";
  fs::path damaged_ = work_ / "damaged";
  std::unique_ptr<OdbcEnvironment> odbc_;
  std::string connect_;
  std::vector<CompanyFile> files_;
  std::vector<Outcome> baseline_;
  std::size_t baselineRows_ = 0;
  std::string touched_;
  bool exact_ = false;  // the damage hides nothing: every query must give the undamaged rows
};

int Main(int argc, char** argv) {
  std::uint64_t cases = 300;
  std::uint64_t seed = 1;
  fs::path work = fs::path(CORVANT_IT_DIR) / ("damaged-" + std::to_string(getpid()));
  std::string driver = CORVANT_DRIVER_PATH;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--cases") cases = std::strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--work") work = argv[i + 1];
    else if (option == "--driver") driver = argv[i + 1];
  }
  Battery battery(work, seed, driver);
  std::printf("%zu queries give %zu rows on the undamaged company\n", std::size(kQueries), battery.baselineRows());
  // A case that runs this long hangs: the run ends with it as a failure.
  constexpr auto kWatchdog = std::chrono::seconds(60);
  std::atomic<std::uint64_t> current{0};
  std::atomic<std::int64_t> deadline{0};
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
      if (deadline != 0 && now > deadline) {
        std::printf("case %llu: no answer within %lld s (a hang)\n", static_cast<unsigned long long>(current.load()),
                    static_cast<long long>(kWatchdog.count()));
        std::fflush(stdout);
        std::_Exit(1);
      }
    }
  });
  std::size_t failed = 0;
  const auto started = std::chrono::steady_clock::now();
  for (std::uint64_t n = 0; n < cases; ++n) {
    current = n;
    deadline = (std::chrono::steady_clock::now() + kWatchdog).time_since_epoch().count();
    for (const std::string& failure : battery.RunCase(n)) {
      std::printf("%s\n", failure.c_str());
      ++failed;
    }
  }
  done = true;
  watchdog.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%llu damaged companies (seed %llu), %zu failures, %.1f s\n", static_cast<unsigned long long>(cases),
              static_cast<unsigned long long>(seed), failed, seconds);
  return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace corvant::testing

int main(int argc, char** argv) { return corvant::testing::Main(argc, argv); }
