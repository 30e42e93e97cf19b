// The catalog functions turn their statement into an ordinary result set, read with the
// fetch functions: the tables, the columns of each table, the supported types, and (empty)
// statistics and special columns.
#include "driver/catalog_functions.h"

#include <cstring>
#include <memory>

#include "conversion/client_string.h"
#include "driver/call_frame.h"
#include "driver/catalog_functions_scan.h"
#include "driver/catalog_functions_templates.h"
#include "diag/trace.h"
#include "driver/type_info_rows.h"

namespace corvant {
namespace {

Connection& ConnectionOf(StmtRecord& stmt) {
  if (stmt.dbc == nullptr) Fail(DiagCode::FunctionSequenceError);
  return stmt.dbc->connection;
}

// A new catalog result discards whatever the statement held: a prepared statement, an
// earlier result and its cursor.
std::unique_ptr<CatalogResultSet> SetupCatalogResult(StmtRecord& stmt, std::span<const CatalogColumnTemplate> columns) {
  stmt.result.Discard();
  stmt.files.Reset();
  stmt.rowCount = 0;
  stmt.positionedCount = 0;
  stmt.currentRow = 0;
  stmt.currentBookmark = 0;
  stmt.callerRowStatus = nullptr;
  return std::make_unique<CatalogResultSet>(columns, &stmt.files.work[0].file);
}

SQLRETURN FinishCatalogResult(StmtRecord& stmt, std::unique_ptr<CatalogResultSet> rows) {
  rows->Finish();
  stmt.rowCount = rows->RowCount();
  stmt.result.Install(std::move(rows), ConversionContextFor(ConnectionOf(stmt).codePage));
  return SQL_SUCCESS;
}

bool NullOrEmpty(const SQLCHAR* text, SQLSMALLINT length) {
  const std::optional<std::string_view> given = ClientString(text, length);
  return text == nullptr || (given && given->empty());
}

bool BeginsWithPercent(const SQLCHAR* text, SQLSMALLINT length) {
  return !NullOrEmpty(text, length) && text[0] == '%';
}

bool EmptyText(const SQLCHAR* text, SQLSMALLINT length) { return text != nullptr && NullOrEmpty(text, length); }

bool IsAllTableTypes(const SQLCHAR* text, SQLSMALLINT length) {
  return text != nullptr && ClientString(text, length) == std::string_view("%");
}

}  // namespace

SQLRETURN Tables(StmtRecord& stmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier, SQLCHAR* szTableOwner,
                 SQLSMALLINT cbTableOwner, SQLCHAR* szTableName, SQLSMALLINT cbTableName, SQLCHAR* szTableType,
                 SQLSMALLINT cbTableType) {
  Connection& connection = ConnectionOf(stmt);
  auto rows = SetupCatalogResult(stmt, TablesTemplate());
  // The ODBC requests for the list of qualifiers and the list of owners: the driver has
  // neither.
  if (NullOrEmpty(szTableName, cbTableName)) {
    const bool qualifierList =
        NullOrEmpty(szTableOwner, cbTableOwner) && BeginsWithPercent(szTableQualifier, cbTableQualifier);
    const bool ownerList =
        NullOrEmpty(szTableQualifier, cbTableQualifier) && BeginsWithPercent(szTableOwner, cbTableOwner);
    if (qualifierList || ownerList) return PostError(stmt, DiagCode::DriverNotCapable);
  }
  // The request for the list of table types: the driver has one.
  if (EmptyText(szTableQualifier, cbTableQualifier) && EmptyText(szTableOwner, cbTableOwner) &&
      EmptyText(szTableName, cbTableName) && IsAllTableTypes(szTableType, cbTableType)) {
    rows->NewRow();
    rows->SetText(tables_column::kTableType, "TABLE");
    rows->EndRow();
    return FinishCatalogResult(stmt, std::move(rows));
  }
  const NamePattern table = NamePattern::From(szTableName, cbTableName);
  // Every table is of type TABLE: a type list without it (only views, say) lists nothing.
  if (TableTypeRequested(szTableType, cbTableType)) ScanTables(*rows, connection, table);
  return FinishCatalogResult(stmt, std::move(rows));
}

SQLRETURN Columns(StmtRecord& stmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* szTableName,
                  SQLSMALLINT cbTableName, SQLCHAR* szColumnName, SQLSMALLINT cbColumnName) {
  Connection& connection = ConnectionOf(stmt);
  auto rows = SetupCatalogResult(stmt, ColumnsTemplate());
  const NamePattern table = NamePattern::From(szTableName, cbTableName);
  const NamePattern column = NamePattern::From(szColumnName, cbColumnName);
  ScanColumns(*rows, connection, table, column, CurrentCompanyDecimals(connection));
  return FinishCatalogResult(stmt, std::move(rows));
}

SQLRETURN Statistics(StmtRecord& stmt, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                     SQLUSMALLINT, SQLUSMALLINT) {
  return FinishCatalogResult(stmt, SetupCatalogResult(stmt, StatisticsTemplate()));
}

SQLRETURN SpecialColumns(StmtRecord& stmt, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                         SQLSMALLINT, SQLUSMALLINT, SQLUSMALLINT) {
  return FinishCatalogResult(stmt, SetupCatalogResult(stmt, SpecialColumnsTemplate()));
}

SQLRETURN GetTypeInfo(StmtRecord& stmt, SQLSMALLINT fSqlType) {
  if (Trace().On(TraceCategory::Api)) TracePrintf("%04x, ", static_cast<unsigned>(static_cast<std::uint16_t>(fSqlType)));
  auto rows = SetupCatalogResult(stmt, TypeInfoTemplate());
  AddTypeInfoRows(*rows, fSqlType);
  return FinishCatalogResult(stmt, std::move(rows));
}

}  // namespace corvant
