// A plain C-style ODBC client for the query benchmark: connects to every connection string
// it is given, then runs each query of the query file against each connection in turn, so
// that the drivers are measured side by side under the same load of the machine.
//
//   bench_queries_client [--runs K] [--warmup W] [--limit S] [--slow S] [--memory]
//                        QUERY_FILE CONNECTION_STRING...
//
// A query file line is NAME<TAB>SQL[<TAB>SQL...]: one statement per connection (the last
// one stands for the connections after it); lines starting with '#' are comments.
// A run is SQLExecDirect, SQLDescribeCol and SQLBindCol for every column, SQLFetch of every
// row and SQLFreeStmt(SQL_CLOSE), timed by the wall clock. The first warm-up run also
// computes an order-independent checksum of the values, so that the drivers' answers can
// be compared without costing the timed runs anything.
//
// A run that takes longer than --limit seconds (default 60) is stopped with SQLCancel from
// a second thread and reported as an error; after a run longer than --slow seconds
// (default 10) that driver is given only the one timed run it needs for a figure.
//
// Output, one line per query and connection, tab-separated:
//   NAME CONNECTION ROWS MEDIAN_MS BEST_MS CHECKSUM STATUS
// With --memory a last line gives the process's peak resident memory in kB, and how much of
// it was anonymous memory (heaps, the driver's result rows) and how much mapped file pages
// (page cache the kernel may take back), sampled every 20 ms from /proc/self/status:
//   #memory PEAK_RSS_KB PEAK_ANON_KB PEAK_FILE_KB
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace corvant::bench {
namespace {

struct Query {
  std::string name;
  std::vector<std::string> sql;  // one per connection; the last stands for the rest
  const std::string& For(std::size_t connection) const { return sql[std::min(connection, sql.size() - 1)]; }
};

struct Outcome {
  long long rows = -1;
  std::vector<double> ms;
  std::uint64_t checksum = 0;
  bool checked = false;
  bool done = false;  // slow: no more runs
  std::string error;
};

std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {0}, text[512] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length))) {
    return "no diagnostic";
  }
  return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

// One bound column: the C type chosen from the described SQL type, its buffer and indicator.
struct BoundColumn {
  SQLSMALLINT cType = SQL_C_CHAR;
  std::vector<std::uint64_t> buffer;  // 8-byte aligned storage for every C type
  SQLLEN indicator = 0;
  SQLLEN Capacity() const { return static_cast<SQLLEN>(buffer.size() * sizeof(std::uint64_t)); }
};

SQLSMALLINT CTypeFor(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIT: return SQL_C_SLONG;
    case SQL_BIGINT: return SQL_C_SBIGINT;
    case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL: case SQL_NUMERIC: case SQL_DECIMAL: return SQL_C_DOUBLE;
    case SQL_DATE: case SQL_TYPE_DATE: return SQL_C_DATE;
    case SQL_TIME: case SQL_TYPE_TIME: return SQL_C_TIME;
    case SQL_TIMESTAMP: case SQL_TYPE_TIMESTAMP: return SQL_C_TIMESTAMP;
    default: return SQL_C_CHAR;
  }
}

// FNV-1a over the canonical form of a value: numbers (of any C type, or texts that read
// as numbers) as hundredths, dates as yyyymmdd, texts without trailing blanks.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::uint64_t NumberHash(double v, std::uint64_t h) {
  const long long hundredths = std::llround(v * 100.0);
  h = Fnv("#", 1, h);
  return Fnv(&hundredths, sizeof hundredths, h);
}

std::uint64_t ValueHash(const BoundColumn& c, std::uint64_t h) {
  if (c.indicator == SQL_NULL_DATA) return Fnv("N", 1, h);
  const void* p = c.buffer.data();
  switch (c.cType) {
    case SQL_C_SLONG: return NumberHash(*static_cast<const SQLINTEGER*>(p), h);
    case SQL_C_SBIGINT: return NumberHash(static_cast<double>(*static_cast<const SQLBIGINT*>(p)), h);
    case SQL_C_DOUBLE: return NumberHash(*static_cast<const double*>(p), h);
    case SQL_C_DATE: {
      const auto* d = static_cast<const SQL_DATE_STRUCT*>(p);
      return NumberHash(d->year * 10000.0 + d->month * 100.0 + d->day, h);
    }
    case SQL_C_TIME: {
      const auto* t = static_cast<const SQL_TIME_STRUCT*>(p);
      return NumberHash(t->hour * 3600.0 + t->minute * 60.0 + t->second, h);
    }
    case SQL_C_TIMESTAMP: {
      const auto* t = static_cast<const SQL_TIMESTAMP_STRUCT*>(p);
      const double day = t->year * 10000.0 + t->month * 100.0 + t->day;
      return NumberHash(day * 100000.0 + t->hour * 3600.0 + t->minute * 60.0 + t->second, h);
    }
    default: {
      const char* text = static_cast<const char*>(p);
      std::size_t n = std::strlen(text);
      while (n > 0 && text[n - 1] == ' ') --n;
      const std::string s(text, n);
      char* end = nullptr;
      const double v = std::strtod(s.c_str(), &end);
      if (n > 0 && end == s.c_str() + n) return NumberHash(v, h);
      h = Fnv("T", 1, h);
      return Fnv(s.data(), s.size(), h);
    }
  }
}

// Cancels the statement from a second thread when a run outlasts its limit.
class Watchdog {
 public:
  Watchdog(SQLHSTMT stmt, double seconds)
      : thread_([this, stmt, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_signal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done_; })) {
            fired_ = true;
            SQLCancel(stmt);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_signal_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_signal_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: it starts once the members above exist
};

// Samples the resident memory of this process until it is destroyed.
class MemorySampler {
 public:
  MemorySampler()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          do Sample();
          while (!stop_signal_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; }));
        }) {}
  ~MemorySampler() { Stop(); }
  MemorySampler(const MemorySampler&) = delete;
  MemorySampler& operator=(const MemorySampler&) = delete;

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      stop_ = true;
    }
    stop_signal_.notify_one();
    thread_.join();
    Sample();
  }
  long peak_anon_kb() const { return anon_; }
  long peak_file_kb() const { return file_; }
  long peak_rss_kb() const { return hwm_; }

 private:
  void Sample() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      const long value = std::atol(line.c_str() + std::min(line.size(), line.find(':') + 1));
      if (line.rfind("RssAnon:", 0) == 0) anon_ = std::max(anon_, value);
      else if (line.rfind("RssFile:", 0) == 0) file_ = std::max(file_, value);
      else if (line.rfind("VmHWM:", 0) == 0) hwm_ = std::max(hwm_, value);
    }
  }

  std::mutex mutex_;
  std::condition_variable stop_signal_;
  bool stop_ = false;
  long anon_ = 0, file_ = 0, hwm_ = 0;
  std::thread thread_;  // last: it starts once the members above exist
};

class Connection {
 public:
  Connection(SQLHENV env, const std::string& text) {
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc_);
    SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      error_ = "connect: " + Diagnostic(SQL_HANDLE_DBC, dbc_);
      return;
    }
    connected_ = true;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_);
  }
  ~Connection() {
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& error() const { return error_; }
  SQLHSTMT statement() const { return stmt_; }

  // One run of a statement; rows, or -1 with the error in `error`.
  long long Run(const std::string& sql, std::uint64_t* checksum, std::string& error) {
    if (!connected_) {
      error = error_;
      return -1;
    }
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
      error = "execute: " + Diagnostic(SQL_HANDLE_STMT, stmt_);
      SQLFreeStmt(stmt_, SQL_CLOSE);
      return -1;
    }
    SQLSMALLINT count = 0;
    SQLNumResultCols(stmt_, &count);
    columns_.resize(static_cast<std::size_t>(count));
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
      SQLCHAR name[128];
      SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
      SQLULEN size = 0;
      SQLDescribeCol(stmt_, i, name, sizeof name, &nameLength, &sqlType, &size, &scale, &nullable);
      BoundColumn& c = columns_[i - 1];
      c.cType = CTypeFor(sqlType);
      const std::size_t bytes = c.cType == SQL_C_CHAR ? (size == 0 || size > 4096 ? 4096 : size) + 1 : 16;
      c.buffer.assign((bytes + 7) / 8, 0);
      if (!SQL_SUCCEEDED(SQLBindCol(stmt_, i, c.cType, c.buffer.data(), c.Capacity(), &c.indicator))) {
        error = "bind column " + std::to_string(i) + ": " + Diagnostic(SQL_HANDLE_STMT, stmt_);
        SQLFreeStmt(stmt_, SQL_CLOSE);
        SQLFreeStmt(stmt_, SQL_UNBIND);
        return -1;
      }
    }
    long long rows = 0;
    SQLRETURN rc;
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt_))) {
      ++rows;
      if (checksum) {
        std::uint64_t h = 1469598103934665603ull;
        for (const BoundColumn& c : columns_) h = ValueHash(c, h);
        *checksum += h;
      }
    }
    if (rc != SQL_NO_DATA) {
      error = "fetch row " + std::to_string(rows + 1) + ": " + Diagnostic(SQL_HANDLE_STMT, stmt_);
      rows = -1;
    }
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_UNBIND);
    return rows;
  }

 private:
  SQLHDBC dbc_ = nullptr;
  SQLHSTMT stmt_ = nullptr;
  bool connected_ = false;
  std::string error_;
  std::vector<BoundColumn> columns_;
};

std::vector<Query> ReadQueries(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<Query> queries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Query q;
    std::getline(fields, q.name, '\t');
    for (std::string sql; std::getline(fields, sql, '\t');) q.sql.push_back(sql);
    if (!q.sql.empty()) queries.push_back(std::move(q));
  }
  return queries;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Main(int argc, char** argv) {
  int runs = 5, warmup = 1, at = 1;
  double limit = 60, slow = 10;
  bool memory = false;
  while (at < argc && !std::strncmp(argv[at], "--", 2)) {
    const std::string option = argv[at++];
    if (option == "--memory") {
      memory = true;
      continue;
    }
    if (at >= argc) break;
    const char* value = argv[at++];
    if (option == "--runs") runs = std::max(1, std::atoi(value));
    else if (option == "--warmup") warmup = std::max(0, std::atoi(value));
    else if (option == "--limit") limit = std::atof(value);
    else if (option == "--slow") slow = std::atof(value);
    else at = argc;  // unknown: the usage below
  }
  if (argc - at < 2) {
    std::cerr << "usage: bench_queries_client [--runs K] [--warmup W] [--limit S] [--slow S] [--memory] QUERY_FILE CONNECTION_STRING...\n";
    return 2;
  }
  const std::vector<Query> queries = ReadQueries(argv[at]);
  std::unique_ptr<MemorySampler> sampler;
  if (memory) sampler = std::make_unique<MemorySampler>();
  SQLHENV env = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  std::vector<std::unique_ptr<Connection>> connections;
  for (int i = at + 1; i < argc; ++i) connections.push_back(std::make_unique<Connection>(env, argv[i]));

  for (const Query& q : queries) {
    std::vector<Outcome> outcomes(connections.size());
    // Runs alternate between the connections, so that a slow moment of the machine falls
    // on both drivers alike.
    for (int run = 0; run < warmup + runs; ++run) {
      for (std::size_t c = 0; c < connections.size(); ++c) {
        Outcome& o = outcomes[c];
        if (!o.error.empty() || o.done) continue;
        if (q.For(c) == "-") {  // a query this connection is not given
          o.error = "not run";
          continue;
        }
        const bool check = run == 0 && warmup > 0;
        std::uint64_t sum = 0;
        std::string error;
        long long rows;
        bool cancelled;
        double ms;
        {
          Watchdog watchdog(connections[c]->statement(), limit);  // its thread starts outside the timing
          const auto start = std::chrono::steady_clock::now();
          rows = connections[c]->Run(q.For(c), check ? &sum : nullptr, error);
          ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
          cancelled = watchdog.fired();
        }
        if (cancelled) {
          char text[96];
          std::snprintf(text, sizeof text, "stopped by SQLCancel after %.0f s (", limit);
          o.error = text + (rows < 0 ? error : std::to_string(rows) + " rows") + ")";
          continue;
        }
        if (rows < 0) {
          o.error = error;
          continue;
        }
        if (check) {
          o.checksum = sum;
          o.checked = true;
        }
        o.rows = rows;
        if (run >= warmup) o.ms.push_back(ms);
        if (ms > slow * 1000 && !o.ms.empty()) o.done = true;
      }
    }
    for (std::size_t c = 0; c < connections.size(); ++c) {
      const Outcome& o = outcomes[c];
      std::printf("%s\t%zu\t%lld\t", q.name.c_str(), c + 1, o.rows);
      if (o.error.empty()) {
        std::printf("%.3f\t%.3f\t", Median(o.ms), *std::min_element(o.ms.begin(), o.ms.end()));
        if (o.checked) std::printf("%016llx\tok\n", static_cast<unsigned long long>(o.checksum));
        else std::printf("-\tok\n");
      } else {
        std::string error = o.error;
        std::replace(error.begin(), error.end(), '\t', ' ');
        std::replace(error.begin(), error.end(), '\n', ' ');
        std::printf("-\t-\t-\terror: %s\n", error.c_str());
      }
      std::fflush(stdout);
    }
  }
  if (sampler) {
    sampler->Stop();
    std::printf("#memory\t%ld\t%ld\t%ld\n", sampler->peak_rss_kb(), sampler->peak_anon_kb(), sampler->peak_file_kb());
  }
  connections.clear();
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}

}  // namespace
}  // namespace corvant::bench

int main(int argc, char** argv) { return corvant::bench::Main(argc, argv); }
