// The catalog functions: SQLTables, SQLColumns, SQLStatistics, SQLSpecialColumns, SQLGetTypeInfo.
#pragma once

#include "driver/handles.h"

namespace corvant {

// Qualifier and owner do not filter the rows; they only help recognise the special list requests.
// A "%" in one of them, with the other and the table name empty, is answered with
// DriverNotCapable.
SQLRETURN Tables(StmtRecord& stmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier, SQLCHAR* szTableOwner,
                 SQLSMALLINT cbTableOwner, SQLCHAR* szTableName, SQLSMALLINT cbTableName, SQLCHAR* szTableType,
                 SQLSMALLINT cbTableType);
// Qualifier and owner are ignored. A null or empty table or column name matches every name.
SQLRETURN Columns(StmtRecord& stmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier, SQLCHAR* szTableOwner,
                  SQLSMALLINT cbTableOwner, SQLCHAR* szTableName, SQLSMALLINT cbTableName, SQLCHAR* szColumnName,
                  SQLSMALLINT cbColumnName);
// No argument is looked at: the result has its columns but no rows.
SQLRETURN Statistics(StmtRecord& stmt, SQLCHAR* szTableQualifier, SQLSMALLINT cbTableQualifier,
                     SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner, SQLCHAR* szTableName,
                     SQLSMALLINT cbTableName, SQLUSMALLINT fUnique, SQLUSMALLINT fAccuracy);
// Answers like Statistics, with columns and no rows, whatever the arguments.
SQLRETURN SpecialColumns(StmtRecord& stmt, SQLUSMALLINT fColType, SQLCHAR* szTableQualifier,
                         SQLSMALLINT cbTableQualifier, SQLCHAR* szTableOwner, SQLSMALLINT cbTableOwner,
                         SQLCHAR* szTableName, SQLSMALLINT cbTableName, SQLUSMALLINT fScope, SQLUSMALLINT fNullable);
// Like the other functions here, it first discards the result the statement held.
SQLRETURN GetTypeInfo(StmtRecord& stmt, SQLSMALLINT fSqlType);

}  // namespace corvant
