#!/usr/bin/env bash
# The driver exports exactly its ODBC functions (the ODBC 2 ones, then the ODBC 3 and wide
# ones of the Linux library) and does not depend on the Driver Manager library (its own calls
# must never reach the Driver Manager's functions of the same names).
#   exported_symbols_test.sh LIBRARY
set -euo pipefail
lib=$1
expected="SQLAllocConnect SQLAllocEnv SQLAllocStmt SQLBindCol SQLBindParameter SQLCancel SQLColAttributes
SQLColumns SQLConnect SQLDescribeCol SQLDisconnect SQLDriverConnect SQLError SQLExecDirect SQLExecute
SQLExtendedFetch SQLFetch SQLFreeConnect SQLFreeEnv SQLFreeStmt SQLGetConnectOption SQLGetData SQLGetInfo
SQLGetStmtOption SQLGetTypeInfo SQLMoreResults SQLNumParams SQLNumResultCols SQLPrepare SQLRowCount
SQLSetConnectOption SQLSetStmtOption SQLSpecialColumns SQLStatistics SQLTables SQLTransact
SQLAllocHandle SQLFreeHandle SQLSetEnvAttr SQLGetEnvAttr SQLGetDiagRec SQLGetDiagField SQLSetConnectAttr
SQLGetConnectAttr SQLSetStmtAttr SQLGetStmtAttr SQLEndTran SQLColAttribute SQLFetchScroll SQLCloseCursor
SQLDescribeParam SQLParamData SQLPutData
SQLConnectW SQLDriverConnectW SQLExecDirectW SQLPrepareW SQLDescribeColW SQLColAttributeW SQLGetDiagRecW
SQLGetDiagFieldW SQLGetInfoW SQLSetConnectAttrW SQLGetConnectAttrW SQLSetStmtAttrW SQLGetStmtAttrW SQLTablesW
SQLColumnsW SQLStatisticsW SQLSpecialColumnsW"
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWDBRVi]$/ {print $3}' | sort | tr '\n' ' ')
want=$(tr ' \n' '\n\n' <<<"$expected" | grep -v '^$' | sort | tr '\n' ' ')
if [ "$actual" != "$want" ]; then
  echo "exported: $actual"
  echo "expected: $want"
  diff <(tr ' ' '\n' <<<"$want") <(tr ' ' '\n' <<<"$actual") || true
  exit 1
fi
if readelf -d "$lib" | grep -q 'NEEDED.*libodbc\.so'; then
  echo "the driver links the Driver Manager library"
  exit 1
fi
if ! readelf -d "$lib" | grep -q 'SYMBOLIC\|FLAGS.*SYMBOLIC'; then
  echo "the driver is not linked with -Bsymbolic"
  exit 1
fi
echo "exports and links as expected"
