// Small helpers of the reliability programs' ODBC calls.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace corvant::testing {

inline SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// The SQLSTATE and message of the handles' first diagnostic; empty when there is none.
inline std::string Diagnostic(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
  SQLCHAR state[6] = {};
  SQLCHAR message[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length) != SQL_SUCCESS) return "";
  return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
}

}  // namespace corvant::testing
