// Loads stored columns of company tables into an SQLite database for the query benchmark,
// reading the records through the file layer and the fields by the catalog's offsets, so
// that the load does not depend on the query engine it is compared with.
//
//   bench_queries_loader COMPANY_DIR DATABASE TABLE=COL,COL,... [TABLE=...] [--index TABLE=COL]...
//
// Each table gets the same name and column names in SQLite. A record-number column (such as
// SPLIT_NUMBER) becomes the INTEGER PRIMARY KEY; other computed columns are refused unless
// written COL:stored (the bytes at the column's offset by its type, such as the unsigned
// NET_AMOUNT) or COL:byte (the byte at its offset as an INTEGER, such as the TYPE code), so
// that SQLite can be given the computation in SQL. Stored
// NULLs follow the driver's rule: a DATE of day 0, and any other DOUBLE or text column whose
// bytes are all 0xFF. Dates are stored as 'yyyy-mm-dd' texts in columns declared DATE.
// Everything is inserted in one transaction; the indexes are built after the rows.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"
#include "files/data_file.h"
#include "files/record_field.h"

namespace corvant::bench {
namespace {

// Copies chosen columns of fixed-length records into a fresh SQLite file. Main parses the table
// arguments into TableLoad values before it touches the database, then Load creates and fills one
// table for each of them, and the indexes follow. Within Load, the order of TableLoad::columns
// ties everything together: the declared columns, the placeholders and the parameters bound by
// BindField all follow it. Errors go through Fail, which ends the process, so the helpers return
// no status.
constexpr std::uint16_t kRecordNumberCode = 2;  // the computation that gives the record number

struct TableLoad {
  const CatalogTable* table = nullptr;
  std::vector<const CatalogColumn*> columns;
  std::vector<std::unique_ptr<CatalogColumn>> raw;  // the stored forms of computed columns loaded as COL:stored or COL:byte
};

// Callers carry on as if their check had passed, so this must not return. The attribute also lets
// Declaration end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_queries_loader: %s\n", message.c_str());
  std::exit(1);
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    Fail(sql + ": " + (error ? error : "?"));
  }
}

bool IsRecordNumber(const CatalogColumn& c) { return c.code == kRecordNumberCode; }

// Load calls this for each column before it reads a record, so an unsupported type stops the load
// before any row of that table is inserted.
std::string Declaration(const CatalogColumn& c) {
  if (IsRecordNumber(c)) return "INTEGER PRIMARY KEY";
  switch (c.sqlType) {
    case kSqlTinyInt: case kSqlSmallInt: case kSqlInteger: return "INTEGER";
    case kSqlDouble: return "DOUBLE";
    case kSqlDate: return "DATE";
    case kSqlVarChar: case kSqlChar: return "VARCHAR(" + std::to_string(ColumnSize(c)) + ")";
    default: Fail(std::string(c.name) + ": type " + std::to_string(c.sqlType) + " is not loaded");
  }
}

// The test for an empty span is needed because all_of is true for an empty range, which would turn
// a field without bytes into NULL.
bool AllFF(std::span<const std::byte> bytes) {
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0xFF}; });
}

// Day 1 is 1970-01-01, so day 32 gives 1970-02-01. Day 0 means NULL and is handled by the caller.
// The largest 16-bit day falls in 2149, so the text is always ten characters long and sorts in
// date order.
std::string IsoDate(std::uint16_t day) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days{days{day - 1}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

// Every path binds the parameter, if only to NULL. That matters because sqlite3_reset keeps old
// bindings, and a skipped one would repeat the value of the previous record.
void BindField(sqlite3_stmt* insert, int at, const CatalogColumn& c, std::span<const std::byte> record,
               std::uint32_t number) {
  if (IsRecordNumber(c)) {
    sqlite3_bind_int64(insert, at, number);
    return;
  }
  const std::span<const std::byte> bytes = FieldBytes(record, c.offset, c.length);
  switch (c.sqlType) {
    // The byte is taken as unsigned, so 0xFF is stored as 255 and not as -1.
    case kSqlTinyInt: sqlite3_bind_int(insert, at, bytes.empty() ? 0 : static_cast<int>(bytes[0])); return;
    case kSqlSmallInt:
      // The catalog length decides the width, not the SQL type: a field of four or more bytes is
      // read as 32 bits. In the two-byte case the cast restores the sign, so 0xFFFF becomes -1.
      if (c.length >= 4) sqlite3_bind_int(insert, at, static_cast<std::int32_t>(FieldU32(record, c.offset)));
      else sqlite3_bind_int(insert, at, static_cast<std::int16_t>(FieldU16(record, c.offset)));
      return;
    case kSqlInteger: sqlite3_bind_int64(insert, at, static_cast<std::int32_t>(FieldU32(record, c.offset))); return;
    case kSqlDouble: {
      if (AllFF(bytes) || bytes.size() < 8) {
        sqlite3_bind_null(insert, at);
        return;
      }
      double v;
      // The field may lie at any offset in the record, so it is copied out instead of being read
      // through a double pointer that could be misaligned.
      std::memcpy(&v, bytes.data(), sizeof v);
      sqlite3_bind_double(insert, at, v);
      return;
    }
    case kSqlDate: {
      const std::uint16_t day = FieldU16(record, c.offset);
      if (day == 0) sqlite3_bind_null(insert, at);
      else sqlite3_bind_text(insert, at, IsoDate(day).c_str(), -1, SQLITE_TRANSIENT);
      return;
    }
    // Only the two character types get here, since Declaration has refused the types not listed
    // above.
    default: {
      if (AllFF(bytes)) {
        sqlite3_bind_null(insert, at);
        return;
      }
      const std::string_view text = FieldText(record, c.offset, c.length);
      // The length is passed explicitly because a string_view need not end in a NUL.
      sqlite3_bind_text(insert, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      return;
    }
  }
}

TableLoad ParseTable(const std::string& spec) {
  const std::size_t eq = spec.find('=');
  if (eq == std::string::npos) Fail("expected TABLE=COL,...: " + spec);
  TableLoad load;
  load.table = FindCatalogTable(spec.substr(0, eq));
  if (!load.table) Fail("no table " + spec.substr(0, eq));
  std::size_t from = eq + 1;
  while (from <= spec.size()) {
    const std::size_t comma = std::min(spec.find(',', from), spec.size());
    const std::string item = spec.substr(from, comma - from);
    const std::size_t colon = item.find(':');
    const std::string name = item.substr(0, colon), form = colon == std::string::npos ? "" : item.substr(colon + 1);
    const CatalogColumn* c = FindColumn(*load.table, name);
    if (!c) Fail(std::string(load.table->name) + " has no column " + name);
    if (form == "stored" || form == "byte") {
      CatalogColumn stored = *c;
      stored.code = 0;
      if (form == "byte") {
        stored.sqlType = kSqlTinyInt;
        stored.length = 1;
      }
      load.raw.push_back(std::make_unique<CatalogColumn>(stored));
      c = load.raw.back().get();
    } else if (!form.empty()) {
      Fail(item + ": the forms are COL:stored and COL:byte");
    }
    if (c->IsComputed() && !IsRecordNumber(*c)) Fail(std::string(load.table->name) + "." + name + " is computed");
    load.columns.push_back(c);
    from = comma + 1;
  }
  return load;
}

std::size_t Load(sqlite3* db, const std::string& dir, const TableLoad& load) {
  const std::string table(load.table->name);
  const FileRegistryEntry* entry = FindRegistryEntry(load.table->dataFile);
  if (!entry || !entry->HasFile()) Fail(table + " has no data file");
  std::string create = "CREATE TABLE " + table + " (", insert = "INSERT INTO " + table + " VALUES (";
  for (std::size_t i = 0; i < load.columns.size(); ++i) {
    create += (i ? ", " : "") + std::string(load.columns[i]->name) + " " + Declaration(*load.columns[i]);
    insert += i ? ", ?" : "?";
  }
  Exec(db, "DROP TABLE IF EXISTS " + table);
  Exec(db, create + ")");
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));

  DataFile file;
  InitialiseFile(file);
  SetFilePath(file, dir + "/" + std::string(entry->name));
  SetFileLayout(file, entry->recordLength, IndexKeyType::Text, false);
  // The hold lasts until Load returns, so the count and all the reads below happen under one open
  // that denies writers.
  FileHold hold(file, FileAccess::Read, FileSharing::DenyWrite);
  if (!hold) Fail("cannot open " + file.path());
  const std::uint32_t count = RecordCount(file);
  for (std::uint32_t n = 1; n <= count; ++n) {
    const std::span<const std::byte> record = ReadRecView(file, n);
    for (std::size_t i = 0; i < load.columns.size(); ++i) BindField(statement, static_cast<int>(i + 1), *load.columns[i], record, n);
    if (sqlite3_step(statement) != SQLITE_DONE) Fail(table + ": " + sqlite3_errmsg(db));
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  return count;
}

int Main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_queries_loader COMPANY_DIR DATABASE TABLE=COL,... [--index TABLE=COL]...\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<TableLoad> tables;
  std::vector<std::string> indexes;
  for (int i = 3; i < argc; ++i) {
    // A final --index without a value falls through to ParseTable, which rejects it for want of an
    // equals sign.
    if (!std::strcmp(argv[i], "--index") && i + 1 < argc) indexes.push_back(argv[++i]);
    else tables.push_back(ParseTable(argv[i]));
  }
  // The old database goes only after all table arguments have parsed, so a mistyped column name
  // leaves it in place. A file that does not exist yet is no error here.
  std::remove(argv[2]);
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[2], &db) != SQLITE_OK) Fail(std::string("cannot create ") + argv[2]);
  Exec(db, "PRAGMA journal_mode = OFF");
  // This has to precede BEGIN, as SQLite does not change the synchronous setting inside a
  // transaction.
  Exec(db, "PRAGMA synchronous = OFF");
  Exec(db, "BEGIN");
  for (const TableLoad& t : tables) {
    std::printf("%s: %zu rows\n", std::string(t.table->name).c_str(), Load(db, dir, t));
  }
  for (const std::string& spec : indexes) {
    const std::size_t eq = spec.find('=');
    if (eq == std::string::npos) Fail("expected --index TABLE=COL: " + spec);
    const std::string table = spec.substr(0, eq), column = spec.substr(eq + 1);
    Exec(db, "CREATE INDEX " + table + "_" + column + " ON " + table + " (" + column + ")");
  }
  Exec(db, "COMMIT");
  // Runs last so that the statistics for SQLite's query planner cover the filled tables and their
  // indexes.
  Exec(db, "ANALYZE");
  sqlite3_close(db);
  return 0;
}

}  // namespace
}  // namespace corvant::bench

int main(int argc, char** argv) { return corvant::bench::Main(argc, argv); }
