/*
 * Runs one statement through ODBC and writes its result as CSV lines. ExportQuery connects,
 * executes and then drives an Exporter, which writes the header first and then one line per
 * fetched row. A Handles object owns the ODBC handles and is shared by reference, so it has to
 * outlive the Exporter. Header must come before Row, because it records how each column is to be
 * read. A failing call ends in an ExportError, and unwinding then releases the handles.
 */
#include "export/export_session.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

#include "export/csv_format.h"
#include "export/progress_bar.h"

namespace corvant {
namespace {

// The driver's statement options for its progress callback and the callback's argument.
constexpr SQLUSMALLINT kProgressCallbackOption = 3156;
constexpr SQLUSMALLINT kProgressValueOption = 3157;

// Every diagnostic the handle holds, one per line.
std::string Diagnostics(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
  std::string text;
  // SQLError removes the record it returns, so repeating the call walks the queue. The loop ends
  // at the first call that yields none, or after 16 records.
  for (int i = 0; i < 16; ++i) {
    SQLCHAR state[6] = {0};
    SQLCHAR message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length))) break;
    text += std::string(text.empty() ? "" : "\n") + "[" + reinterpret_cast<char*>(state) + "] " + reinterpret_cast<char*>(message);
  }
  return text.empty() ? "the driver gave no diagnostic" : text;
}

// The three handles, freed in order whatever happens.
class Handles {
 public:
  Handles() {
    if (SQLAllocEnv(&env) != SQL_SUCCESS || SQLAllocConnect(env, &dbc) != SQL_SUCCESS) {
      throw ExportError("the driver could not allocate its handles");
    }
  }
  // ODBC wants children released before parents: the statement, then the open connection, then its
  // handle, then the environment. The tests let this run after a failure at any later step, when
  // some handles are still null.
  ~Handles() {
    if (stmt != SQL_NULL_HSTMT) SQLFreeStmt(stmt, SQL_DROP);
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeConnect(dbc);
    if (env != SQL_NULL_HENV) SQLFreeEnv(env);
  }
  // A copy would free the same handles a second time.
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // SQL_SUCCESS_WITH_INFO passes as success. SQL_NO_DATA_FOUND does not, so callers that expect it
  // must test for it first. While stmt is still null, the diagnostics come from the connection.
  void Check(SQLRETURN rc, const char* what) const {
    if (!SQL_SUCCEEDED(rc)) throw ExportError(std::string(what) + ":\n" + Diagnostics(env, dbc, stmt));
  }

  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool connected = false;
};

// Decides which C type a column is fetched as and which formatter writes it.
enum class Form { Text, Integer, Double, Date, Time, Timestamp };

Form FormOf(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return Form::Integer;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return Form::Double;
    // Dates and times have ODBC 2 codes (9, 10, 11) and ODBC 3 codes (91, 92, 93); either set
    // leads to the same form.
    case SQL_DATE:
    case SQL_TYPE_DATE: return Form::Date;
    case SQL_TIME:
    case SQL_TYPE_TIME: return Form::Time;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return Form::Timestamp;
    default: return Form::Text;  // texts, memos, and bytes as the driver's hexadecimal text
  }
}

class Exporter {
 public:
  // One 65,536-byte buffer serves all text reads. A piece holds at most 65,535 characters and the
  // terminator, so a text of 100,000 takes two reads: 65,535, then 34,465.
  Exporter(Handles& h, std::FILE* out) : h_(h), out_(out), piece_(64 * 1024) {}

  // Call once, before the first Row: each call appends to forms_, whose size is the number of
  // fields Row writes.
  std::uint16_t Header() {
    SQLSMALLINT count = 0;
    h_.Check(SQLNumResultCols(h_.stmt, &count), "describing the result");
    // A statement without a result set reports 0 columns.
    if (count <= 0) throw ExportError("the statement gives no result columns");
    line_.clear();
    // ODBC numbers columns from 1, so column c has its form at forms_[c - 1].
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); ++c) {
      SQLCHAR name[256] = {0};
      SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
      SQLULEN size = 0;
      h_.Check(SQLDescribeCol(h_.stmt, c, name, sizeof name, &nameLength, &type, &size, &scale, &nullable),
               "describing the result");
      forms_.push_back(FormOf(type));
      if (c > 1) line_ += ',';
      csv::AppendText(line_, reinterpret_cast<char*>(name));
    }
    Emit();
    return static_cast<std::uint16_t>(count);
  }

  bool Row() {
    const SQLRETURN rc = SQLFetch(h_.stmt);
    // The end of the result must be caught before Check, which would throw on it.
    if (rc == SQL_NO_DATA_FOUND) return false;
    h_.Check(rc, "fetching a row");
    line_.clear();
    // Columns are read in rising order, which SQLGetData demands of callers unless a driver offers
    // more.
    for (std::size_t c = 0; c < forms_.size(); ++c) {
      // The separator goes in before the value is read, so a NULL still keeps its place: 1, NULL,
      // 3 becomes 1,,3.
      if (c > 0) line_ += ',';
      Value(static_cast<SQLUSMALLINT>(c + 1), forms_[c]);
    }
    Emit();
    return true;
  }

 private:
  // Returns false for NULL, and the caller then appends nothing. T must be a fixed-size type
  // matching cType, since a single call has to fetch it whole.
  template <typename T>
  bool Get(SQLUSMALLINT column, SQLSMALLINT cType, T& value) {
    SQLLEN indicator = 0;
    h_.Check(SQLGetData(h_.stmt, column, cType, &value, sizeof value, &indicator), "reading a value");
    return indicator != SQL_NULL_DATA;
  }

  void Value(SQLUSMALLINT column, Form form) {
    switch (form) {
      case Form::Integer: {
        SQLINTEGER v = 0;
        if (Get(column, SQL_C_SLONG, v)) csv::AppendPlain(line_, std::to_string(v));
        return;
      }
      case Form::Double: {
        SQLDOUBLE v = 0;
        if (Get(column, SQL_C_DOUBLE, v)) csv::AppendPlain(line_, csv::FormatDouble(v));
        return;
      }
      case Form::Date: {
        SQL_DATE_STRUCT v{};
        if (Get(column, SQL_C_DATE, v)) csv::AppendPlain(line_, csv::FormatDate(v));
        return;
      }
      case Form::Time: {
        SQL_TIME_STRUCT v{};
        if (Get(column, SQL_C_TIME, v)) csv::AppendPlain(line_, csv::FormatTime(v));
        return;
      }
      case Form::Timestamp: {
        SQL_TIMESTAMP_STRUCT v{};
        if (Get(column, SQL_C_TIMESTAMP, v)) csv::AppendPlain(line_, csv::FormatTimestamp(v));
        return;
      }
      case Form::Text: Text(column); return;
    }
  }

  // A text in as many pieces as it takes (memo columns have no bound).
  void Text(SQLUSMALLINT column) {
    text_.clear();
    for (;;) {
      SQLLEN indicator = 0;
      // Each call continues where the previous one stopped in this column.
      const SQLRETURN rc = SQLGetData(h_.stmt, column, SQL_C_CHAR, piece_.data(), static_cast<SQLLEN>(piece_.size()), &indicator);
      if (rc == SQL_NO_DATA_FOUND) break;
      h_.Check(rc, "reading a text");
      if (indicator == SQL_NULL_DATA) return;  // NULL: an empty field
      // The length comes from the terminator, because after a cut piece the indicator tells what
      // was left before the call, or SQL_NO_TOTAL, not what the buffer holds.
      text_.append(piece_.data(), std::strlen(piece_.data()));
      if (rc == SQL_SUCCESS) break;  // else cut, SQL_SUCCESS_WITH_INFO: the rest follows
    }
    // An empty text gets here, while a NULL has already returned without touching the line.
    csv::AppendText(line_, text_);
  }

  // Lines end in CRLF, as RFC 4180 has it. The stream may buffer, so a full disk can show up only
  // when the caller flushes.
  void Emit() {
    line_ += "\r\n";
    if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size()) throw ExportError("writing the output failed");
  }

  Handles& h_;
  std::FILE* out_;
  std::vector<Form> forms_;
  std::vector<char> piece_;
  std::string line_;
  std::string text_;
};

}  // namespace

ExportSummary ExportQuery(const std::string& connectionString, const std::string& sql, std::FILE* out,
                          ProgressBar& progress) {
  Handles h;
  // ODBC takes a non-const, zero-terminated buffer, hence the copy.
  std::vector<SQLCHAR> in(connectionString.begin(), connectionString.end());
  in.push_back(0);
  SQLCHAR outString[1024];
  SQLSMALLINT outLength = 0;
  // With SQL_DRIVER_NOPROMPT a missing attribute is an error rather than a dialog. A completed
  // string too long for outString only gives a warning, which Check accepts.
  h.Check(SQLDriverConnect(h.dbc, nullptr, in.data(), SQL_NTS, outString, sizeof outString, &outLength, SQL_DRIVER_NOPROMPT),
          "connecting");
  // Set at once, so that a throw from any later step still disconnects.
  h.connected = true;
  h.Check(SQLAllocStmt(h.dbc, &h.stmt), "allocating a statement");
  // Both options must be in place before SQLExecDirect, as the callback reports while that call
  // runs. The driver keeps the bar's address, so the bar has to outlive the statement.
  h.Check(SQLSetStmtOption(h.stmt, kProgressCallbackOption, reinterpret_cast<SQLULEN>(&ProgressBar::Callback)),
          "setting the progress callback");
  h.Check(SQLSetStmtOption(h.stmt, kProgressValueOption, reinterpret_cast<SQLULEN>(&progress)), "setting the progress callback");

  std::vector<SQLCHAR> statement(sql.begin(), sql.end());
  statement.push_back(0);
  h.Check(SQLExecDirect(h.stmt, statement.data(), SQL_NTS), "executing the statement");

  Exporter exporter(h, out);
  ExportSummary summary;
  summary.columns = exporter.Header();
  // A driver may report -1 for an unknown count. The loop passes that on as 0, which the bar shows
  // as a plain counter.
  SQLLEN total = 0;
  h.Check(SQLRowCount(h.stmt, &total), "counting the rows");
  while (exporter.Row()) progress.Writing(++summary.rows, static_cast<std::uint64_t>(total < 0 ? 0 : total));
  return summary;
}

}  // namespace corvant
