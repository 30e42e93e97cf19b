// The least an ODBC 2 driver can do for a client: any statement answers ROWS rows (from the
// connection string, default 1,000,000) of the four columns all_rows gives - SPLIT_NUMBER
// integer, NOMINAL_CODE varchar(8), DATE date, AMOUNT_PAID double - with values made from a
// counter. The query benchmark weighs a client's own cost per row over it (see README.md).
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// It has no state to keep, but each allocation still gives the caller a distinct non-null handle
// that SQLFreeEnv can delete.
struct Env {};
// The row count lives on the connection because it comes from the connection string; SQLExecute
// copies it into the statement.
struct Dbc {
  long long rows = 1000000;
};
// One statement and its single cursor. It points at its connection without owning it, so the
// connection must outlive every SQLExecute on the statement.
struct Stmt {
  Dbc* dbc;
  long long rows = 0;
  long long row = -1;  // the current row, -1 before the first fetch
  // Set by SQLExecute and cleared by SQLPrepare, SQL_CLOSE and SQLMoreResults; SQLFetch and
  // SQLGetData give no data without it.
  bool open = false;
  // Column numbers start at 1, so 0 means that no column of this row has been read yet.
  int lastColumn = 0;
  SQLLEN offset = 0;  // what SQLGetData has already returned of a text column
};

struct Column {
  const char* name;
  SQLSMALLINT type;
  SQLULEN size;
  SQLSMALLINT scale;
};
// SQLDescribeCol and SQLColAttributes answer from this table, but SQLGetData makes its values by
// column number, so a change of order or type here has to be repeated there.
constexpr Column columns[] = {
    {"SPLIT_NUMBER", SQL_INTEGER, 10, 0},
    {"NOMINAL_CODE", SQL_VARCHAR, 8, 0},
    {"DATE", SQL_DATE, 10, 0},
    {"AMOUNT_PAID", SQL_DOUBLE, 15, 2},
};
// Must equal the number of entries above: it is the bound for each column number before the table
// is indexed.
constexpr int columnCount = 4;

// Copies as much as fits and always ends it with a zero byte when there is room for one. The
// length reported is that of the whole text, which is how a caller notices truncation:
// "NOMINAL_CODE" into 8 bytes gives "NOMINAL" and length 12.
void copyText(const char* text, SQLPOINTER out, SQLLEN max, SQLLEN* length) {
  auto n = static_cast<SQLLEN>(std::strlen(text));
  if (length) *length = n;
  if (out && max > 0) {
    auto k = n < max - 1 ? n : max - 1;
    std::memcpy(out, text, static_cast<size_t>(k));
    static_cast<char*>(out)[k] = 0;
  }
}

// For the ODBC calls whose length is an SQLSMALLINT. The length goes through a local SQLLEN, since
// writing the wider type straight through the caller's pointer would overrun it.
void copyText16(const char* text, SQLPOINTER out, SQLSMALLINT max, SQLSMALLINT* length) {
  SQLLEN n = 0;
  copyText(text, out, max, &n);
  if (length) *length = static_cast<SQLSMALLINT>(n);
}

// Finds the row count whatever the case of the keyword: "Driver=x;rows=500;" gives 500, as atoll
// stops at the semicolon. Without the keyword the default holds; a keyword with no digits after it
// gives 0, an empty result.
long long rowsOf(const char* text, SQLSMALLINT length) {
  std::string s = length == SQL_NTS ? std::string(text ? text : "") : std::string(text, static_cast<size_t>(length));
  // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
  // char may hold for bytes above 127.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto at = s.find("ROWS=");
  return at == std::string::npos ? 1000000 : std::atoll(s.c_str() + at + 5);
}

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocEnv(SQLHENV* env) {
  *env = new Env;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLAllocConnect(SQLHENV, SQLHDBC* dbc) {
  *dbc = new Dbc;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC dbc, SQLHSTMT* stmt) {
  *stmt = new Stmt{static_cast<Dbc*>(dbc)};
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLFreeEnv(SQLHENV env) {
  delete static_cast<Env*>(env);
  return SQL_SUCCESS;
}
// Statements are not tracked here, so those of this connection must be dropped or left unexecuted
// once it is gone.
SQLRETURN SQL_API SQLFreeConnect(SQLHDBC dbc) {
  delete static_cast<Dbc*>(dbc);
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) {
  auto* s = static_cast<Stmt*>(stmt);
  // Only SQL_DROP ends the handle. SQL_CLOSE keeps it for another execution, and the other
  // options, such as SQL_UNBIND, succeed with nothing to do because no bindings are stored.
  if (option == SQL_DROP) {
    delete s;
  } else if (option == SQL_CLOSE) {
    s->open = false;
  }
  return SQL_SUCCESS;
}

// There is no connection string here, so the connection keeps the row count it already has, by
// default 1,000,000.
SQLRETURN SQL_API SQLConnect(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                   SQLSMALLINT outMax, SQLSMALLINT* outLength, SQLUSMALLINT) {
  static_cast<Dbc*>(dbc)->rows = rowsOf(reinterpret_cast<const char*>(in), inLength);
  std::string text = inLength == SQL_NTS ? std::string(reinterpret_cast<const char*>(in))
                                         : std::string(reinterpret_cast<const char*>(in), static_cast<size_t>(inLength));
  // The input is handed back unchanged as the completed connection string, cut to the caller's
  // buffer if need be.
  copyText16(text.c_str(), out, outMax, outLength);
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

// Answers in two stages: the first switch picks out the text answers, and whatever leaves text
// null goes on to the numeric ones. An empty string is still a text answer, because the test is on
// the pointer.
SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT max, SQLSMALLINT* length) {
  const char* text = nullptr;
  switch (type) {
    case SQL_DRIVER_ODBC_VER: text = "02.50"; break;
    case SQL_ODBC_VER: text = "02.50.0000"; break;
    case SQL_DRIVER_NAME: text = "bench_trivial_driver.so"; break;
    case SQL_DRIVER_VER: text = "01.00.0000"; break;
    case SQL_DBMS_NAME: text = "Trivial"; break;
    case SQL_DBMS_VER: text = "01.00.0000"; break;
    case SQL_DATA_SOURCE_NAME: case SQL_SERVER_NAME: case SQL_USER_NAME: case SQL_DATABASE_NAME: text = ""; break;
    case SQL_DATA_SOURCE_READ_ONLY: case SQL_NEED_LONG_DATA_LEN: case SQL_ACCESSIBLE_TABLES:
    case SQL_ACCESSIBLE_PROCEDURES: case SQL_MULT_RESULT_SETS: case SQL_PROCEDURES: case SQL_ROW_UPDATES:
    case SQL_EXPRESSIONS_IN_ORDERBY: case SQL_ORDER_BY_COLUMNS_IN_SELECT: case SQL_OUTER_JOINS:
    case SQL_LIKE_ESCAPE_CLAUSE: case SQL_COLUMN_ALIAS: case SQL_MAX_ROW_SIZE_INCLUDES_LONG:
    case SQL_MULTIPLE_ACTIVE_TXN: case SQL_INTEGRITY:
      text = type == SQL_DATA_SOURCE_READ_ONLY ? "Y" : "N"; break;
    case SQL_IDENTIFIER_QUOTE_CHAR: text = "\""; break;
    case SQL_SEARCH_PATTERN_ESCAPE: text = "\\"; break;
    case SQL_CATALOG_NAME_SEPARATOR: case SQL_CATALOG_TERM: case SQL_SCHEMA_TERM: case SQL_TABLE_TERM:
    case SQL_PROCEDURE_TERM: case SQL_SPECIAL_CHARACTERS: case SQL_KEYWORDS: text = ""; break;
    default: break;
  }
  if (text) {
    copyText16(text, value, max, length);
    return SQL_SUCCESS;
  }
  switch (type) {  // the answers of two bytes; every other one is four
    case SQL_CURSOR_COMMIT_BEHAVIOR: case SQL_CURSOR_ROLLBACK_BEHAVIOR: case SQL_TXN_CAPABLE:
    case SQL_MAX_CONCURRENT_ACTIVITIES: case SQL_MAX_DRIVER_CONNECTIONS: case SQL_MAX_COLUMN_NAME_LEN:
    case SQL_MAX_TABLE_NAME_LEN: case SQL_MAX_SCHEMA_NAME_LEN: case SQL_MAX_CATALOG_NAME_LEN:
    case SQL_MAX_COLUMNS_IN_SELECT: case SQL_IDENTIFIER_CASE: case SQL_QUOTED_IDENTIFIER_CASE:
    case SQL_NULL_COLLATION: case SQL_CONCAT_NULL_BEHAVIOR: case SQL_CORRELATION_NAME:
    case SQL_NON_NULLABLE_COLUMNS: case SQL_ODBC_API_CONFORMANCE: case SQL_ODBC_SQL_CONFORMANCE:
    case SQL_ODBC_SAG_CLI_CONFORMANCE: case SQL_FILE_USAGE: case SQL_GROUP_BY: case SQL_CATALOG_LOCATION:
      // Width matters more than value here: a four-byte zero written into a caller's two-byte
      // variable would overwrite what lies next to it. A new two-byte information type therefore
      // belongs in the list above.
      if (value) *static_cast<SQLUSMALLINT*>(value) = 0;
      if (length) *length = 2;
      return SQL_SUCCESS;
    default:
      if (value) *static_cast<SQLUINTEGER*>(value) = 0;
      if (length) *length = 4;
      return SQL_SUCCESS;
  }
}

SQLRETURN SQL_API SQLGetFunctions(SQLHDBC, SQLUSMALLINT function, SQLUSMALLINT* supported) {
  // Kept by hand: an entry point added to or removed from this driver has to be added or removed
  // here too, or callers are told the wrong thing.
  static constexpr SQLUSMALLINT implemented[] = {
      SQL_API_SQLALLOCCONNECT, SQL_API_SQLALLOCENV, SQL_API_SQLALLOCSTMT, SQL_API_SQLCOLATTRIBUTES,
      SQL_API_SQLCONNECT, SQL_API_SQLDESCRIBECOL, SQL_API_SQLDISCONNECT, SQL_API_SQLERROR,
      SQL_API_SQLEXECDIRECT, SQL_API_SQLEXECUTE, SQL_API_SQLFETCH, SQL_API_SQLFREECONNECT,
      SQL_API_SQLFREEENV, SQL_API_SQLFREESTMT, SQL_API_SQLNUMRESULTCOLS, SQL_API_SQLPREPARE,
      SQL_API_SQLROWCOUNT, SQL_API_SQLTRANSACT, SQL_API_SQLCANCEL, SQL_API_SQLDRIVERCONNECT,
      SQL_API_SQLGETDATA, SQL_API_SQLGETFUNCTIONS, SQL_API_SQLGETINFO, SQL_API_SQLMORERESULTS,
      SQL_API_SQLSETCONNECTOPTION, SQL_API_SQLGETCONNECTOPTION, SQL_API_SQLSETSTMTOPTION,
      SQL_API_SQLGETSTMTOPTION, SQL_API_SQLNUMPARAMS};
  auto has = [](SQLUSMALLINT f) {
    for (auto i : implemented)
      if (i == f) return true;
    return false;
  };
  if (function == SQL_API_ALL_FUNCTIONS) {
    // For this request the caller must supply an array of 100 entries, indexed by function number;
    // for a single function it supplies just one.
    for (int f = 0; f < 100; ++f) supported[f] = has(static_cast<SQLUSMALLINT>(f)) ? SQL_TRUE : SQL_FALSE;
  } else {
    *supported = has(function) ? SQL_TRUE : SQL_FALSE;
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetConnectOption(SQLHDBC, SQLUSMALLINT, SQLULEN) { return SQL_SUCCESS; }
// Options are not stored, so the answer is the same whatever was set before: autocommit on, and
// zero for the rest.
SQLRETURN SQL_API SQLGetConnectOption(SQLHDBC, SQLUSMALLINT option, SQLPOINTER value) {
  if (value) *static_cast<SQLUINTEGER*>(value) = option == SQL_AUTOCOMMIT ? SQL_AUTOCOMMIT_ON : 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLSetStmtOption(SQLHSTMT, SQLUSMALLINT, SQLULEN) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLGetStmtOption(SQLHSTMT, SQLUSMALLINT, SQLPOINTER value) {
  if (value) *static_cast<SQLUINTEGER*>(value) = 0;
  return SQL_SUCCESS;
}
// Nothing is ever changed by a statement, so commit and rollback alike have nothing to do.
SQLRETURN SQL_API SQLTransact(SQLHENV, SQLHDBC, SQLUSMALLINT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCancel(SQLHSTMT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLError(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*) {
  return SQL_NO_DATA;  // nothing here ever fails
}

// The SQL text is ignored. Closing the old result means that a fetch before the next SQLExecute
// finds no rows.
SQLRETURN SQL_API SQLPrepare(SQLHSTMT stmt, SQLCHAR*, SQLINTEGER) {
  static_cast<Stmt*>(stmt)->open = false;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLExecute(SQLHSTMT stmt) {
  auto* s = static_cast<Stmt*>(stmt);
  // The count is fixed for this execution, and the row goes back to before the first, so a
  // statement can be executed again without being closed.
  s->rows = s->dbc->rows;
  s->row = -1;
  s->open = true;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR*, SQLINTEGER) { return SQLExecute(stmt); }
SQLRETURN SQL_API SQLNumParams(SQLHSTMT, SQLSMALLINT* count) {
  *count = 0;
  return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT* count) {
  *count = columnCount;
  return SQL_SUCCESS;
}
// -1 is ODBC's way of saying that the number of rows is not known.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count) {
  *count = -1;
  return SQL_SUCCESS;
}
// Each execution has one result, so asking for the next one ends the current one as well.
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT stmt) {
  static_cast<Stmt*>(stmt)->open = false;
  return SQL_NO_DATA;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT icol, SQLCHAR* name, SQLSMALLINT nameMax, SQLSMALLINT* nameLength,
                                 SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* scale, SQLSMALLINT* nullable) {
  // Columns count from 1; this also refuses column 0, which ODBC uses for bookmarks.
  if (icol < 1 || icol > columnCount) return SQL_ERROR;
  const Column& c = columns[icol - 1];
  copyText16(c.name, name, nameMax, nameLength);
  if (type) *type = c.type;
  if (size) *size = c.size;
  if (scale) *scale = c.scale;
  if (nullable) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}

// Text fields are answered through the text buffer and return at once, leaving number untouched;
// numeric ones are gathered in n and stored at the end.
SQLRETURN SQL_API SQLColAttributes(SQLHSTMT, SQLUSMALLINT icol, SQLUSMALLINT field, SQLPOINTER text, SQLSMALLINT textMax,
                                   SQLSMALLINT* textLength, SQLLEN* number) {
  if (icol < 1 || icol > columnCount) return SQL_ERROR;
  const Column& c = columns[icol - 1];
  SQLLEN n = 0;
  switch (field) {
    case SQL_COLUMN_NAME: case SQL_COLUMN_LABEL: copyText16(c.name, text, textMax, textLength); return SQL_SUCCESS;
    case SQL_COLUMN_TYPE_NAME: copyText16("", text, textMax, textLength); return SQL_SUCCESS;
    case SQL_COLUMN_TYPE: n = c.type; break;
    case SQL_COLUMN_LENGTH: case SQL_COLUMN_PRECISION: case SQL_COLUMN_DISPLAY_SIZE: n = static_cast<SQLLEN>(c.size); break;
    case SQL_COLUMN_SCALE: n = c.scale; break;
    case SQL_COLUMN_NULLABLE: n = SQL_NULLABLE; break;
    // ODBC counts non-numeric columns as unsigned, hence the text and the date.
    case SQL_COLUMN_UNSIGNED: n = c.type == SQL_VARCHAR || c.type == SQL_DATE; break;
    case SQL_COLUMN_COUNT: n = columnCount; break;
    default: break;
  }
  if (number) *number = n;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT stmt) {
  auto* s = static_cast<Stmt*>(stmt);
  // With 3 rows the row runs 0, 1, 2 and the fourth fetch stops here without moving it, so further
  // fetches give the same answer. A count of zero or less ends at the first fetch.
  if (!s->open || s->row + 1 >= s->rows) return SQL_NO_DATA;
  ++s->row;
  // The new row's text must be read from its start, even if the same column was left half read in
  // the row before.
  s->lastColumn = 0;
  s->offset = 0;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT stmt, SQLUSMALLINT icol, SQLSMALLINT ctype, SQLPOINTER value, SQLLEN max,
                             SQLLEN* length) {
  auto* s = static_cast<Stmt*>(stmt);
  if (!s->open || s->row < 0 || icol < 1 || icol > columnCount) return SQL_ERROR;
  // Reading the same column again continues its text; moving to another column starts afresh.
  if (icol != s->lastColumn) s->offset = 0;
  s->lastColumn = icol;
  // Every value follows from the row number alone, so each execution gives the same data. Row 20
  // gives 21, 5004, 2021-04-21 and 0.20.
  long long r = s->row;
  if (ctype == SQL_C_DEFAULT) {
    // One entry per column, in the order of the columns table.
    static constexpr SQLSMALLINT defaults[] = {SQL_C_LONG, SQL_C_CHAR, SQL_C_DATE, SQL_C_DOUBLE};
    ctype = defaults[icol - 1];
  }
  // The values as numbers; a text is made only when one is asked for.
  long long number = icol == 1 ? r + 1 : icol == 2 ? 5000 + r % 16 : 0;
  // Amounts run from 0.00 to 999.99 and then repeat: row 123456 gives 234.56.
  double amount = static_cast<double>(r % 100000) / 100;
  // Staying within 1 to 28 keeps the date valid without any calendar arithmetic.
  auto day = static_cast<SQLUSMALLINT>(1 + r % 28);
  // Called only for SQL_C_CHAR, so that numeric and date reads do not pay for formatting. The
  // buffer passed in must hold the 32 bytes that snprintf is given.
  auto textOf = [&](char* text) {
    if (icol == 3)
      std::snprintf(text, 32, "2021-04-%02d", day);
    else if (icol == 4)
      std::snprintf(text, 32, "%.2f", amount);
    else
      std::snprintf(text, 32, "%lld", number);
  };
  switch (ctype) {
    case SQL_C_LONG: case SQL_C_SLONG:
      *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(icol == 4 ? amount : number);
      if (length) *length = sizeof(SQLINTEGER);
      return SQL_SUCCESS;
    case SQL_C_SBIGINT:
      *static_cast<SQLBIGINT*>(value) = icol == 4 ? static_cast<SQLBIGINT>(amount) : number;
      if (length) *length = sizeof(SQLBIGINT);
      return SQL_SUCCESS;
    case SQL_C_DOUBLE:
      *static_cast<SQLDOUBLE*>(value) = icol == 4 ? amount : static_cast<double>(number);
      if (length) *length = sizeof(SQLDOUBLE);
      return SQL_SUCCESS;
    case SQL_C_DATE: case SQL_C_TYPE_DATE: {
      auto* d = static_cast<DATE_STRUCT*>(value);
      d->year = 2021;
      d->month = 4;
      d->day = day;
      if (length) *length = sizeof(DATE_STRUCT);
      return SQL_SUCCESS;
    }
    case SQL_C_TIMESTAMP: case SQL_C_TYPE_TIMESTAMP: {
      // The zeroed structure leaves the time of day at midnight and the fraction at 0.
      TIMESTAMP_STRUCT t{};
      t.year = 2021;
      t.month = 4;
      t.day = day;
      *static_cast<TIMESTAMP_STRUCT*>(value) = t;
      if (length) *length = sizeof(TIMESTAMP_STRUCT);
      return SQL_SUCCESS;
    }
    case SQL_C_CHAR: {
      char text[32];
      textOf(text);
      auto n = static_cast<SQLLEN>(std::strlen(text));
      // The text was already handed over in full, and this tells a client that reads in a loop to
      // stop.
      if (s->offset >= n && s->offset > 0) return SQL_NO_DATA;
      copyText(text + s->offset, value, max, length);
      auto rest = n - s->offset;
      // The piece did not fit, so the offset moves past the characters copied, one less than max
      // for the zero byte. "2021-04-05" read with max 5 comes as "2021", "-04-" and "05", with
      // lengths 10, 6 and 2; the first two return SQL_SUCCESS_WITH_INFO, the third SQL_SUCCESS,
      // and a fourth call SQL_NO_DATA.
      if (max > 0 && rest > max - 1) {
        s->offset += max - 1;
        return SQL_SUCCESS_WITH_INFO;
      }
      s->offset = n;
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

}  // extern "C"
