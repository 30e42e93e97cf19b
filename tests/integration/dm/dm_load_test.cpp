// unixODBC loads the driver from project-local ini files: handles are allocated through the
// Driver Manager, and a connect that cannot succeed fails with the driver's own diagnostic
// (not a load error), read back with SQLGetDiagRec in ODBC 2 and ODBC 3 form.
#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "integration/odbc_env.h"

namespace {

using corvant::testing::OdbcDataSource;
using corvant::testing::Odbc3State;
using corvant::testing::OdbcEnvironment;

const OdbcEnvironment& Env() {
  static const OdbcEnvironment env(CORVANT_IT_DIR, CORVANT_DRIVER_PATH,
                                   {OdbcDataSource{"CorvantTest", {{"DIR", CORVANT_IT_DIR "/no-company"}}}});
  return env;
}

struct Diagnostic {
  std::string state;
  std::string message;
};

Diagnostic FirstDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLCHAR message[512] = {};
  SQLINTEGER native = -1;
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
  if (!SQL_SUCCEEDED(rc)) return {};
  return {reinterpret_cast<char*>(state), reinterpret_cast<char*>(message)};
}

// The Driver Manager prefixes messages with bracketed component names; a message of its own
// names "[Driver Manager]".
bool FromDriver(const Diagnostic& d) {
  return d.message.find("[Driver Manager]") == std::string::npos && !d.message.empty();
}

class DriverManager : public ::testing::TestWithParam<SQLINTEGER> {
 protected:
  void SetUp() override {
    Env();
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_SUCCESS);
    ASSERT_EQ(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(GetParam())), 0),
              SQL_SUCCESS);
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_SUCCESS);
  }
  void TearDown() override {
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  bool Odbc3() const { return GetParam() == SQL_OV_ODBC3; }

  // The state as the driver posted it, from the state the application sees.
  void ExpectDriverDiagnostic(const Diagnostic& d) {
    ASSERT_EQ(d.state.size(), 5u) << d.message;
    EXPECT_TRUE(FromDriver(d)) << d.state << " " << d.message;
    // A library that could not be loaded shows as IM002, IM003 or 01000 from the Driver Manager.
    EXPECT_NE(d.state, "IM002");
    EXPECT_NE(d.state, "IM003");
    if (Odbc3()) {
      EXPECT_EQ(d.state.rfind("S1", 0), std::string::npos) << "ODBC 2 state shown to an ODBC 3 application";
    }
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
};

TEST_P(DriverManager, ConnectByDsnFailsWithTheDriversDiagnostic) {
  const SQLRETURN rc = SQLConnect(dbc_, (SQLCHAR*)"CorvantTest", SQL_NTS, (SQLCHAR*)"", SQL_NTS, (SQLCHAR*)"", SQL_NTS);
  ASSERT_EQ(rc, SQL_ERROR);
  ExpectDriverDiagnostic(FirstDiagnostic(SQL_HANDLE_DBC, dbc_));
}

TEST_P(DriverManager, DriverConnectWithoutDsnReachesTheDriver) {
  const std::string in = Env().DriverConnectionString("DIR=" CORVANT_IT_DIR "/no-company");
  SQLCHAR out[512];
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc =
      SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)in.c_str(), SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  ASSERT_EQ(rc, SQL_ERROR);
  ExpectDriverDiagnostic(FirstDiagnostic(SQL_HANDLE_DBC, dbc_));
}

INSTANTIATE_TEST_SUITE_P(OdbcVersions, DriverManager, ::testing::Values(SQL_OV_ODBC2, SQL_OV_ODBC3),
                         [](const ::testing::TestParamInfo<SQLINTEGER>& p) { return p.param == SQL_OV_ODBC3 ? "Odbc3" : "Odbc2"; });

// The same driver diagnostic in both forms: the ODBC 2 state for an ODBC 2 application, the
// mapped state for an ODBC 3 one.
TEST(DriverManagerStates, Odbc3ApplicationsSeeMappedStates) {
  Env();
  std::map<SQLINTEGER, Diagnostic> seen;
  for (SQLINTEGER version : {SQL_OV_ODBC2, SQL_OV_ODBC3}) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), SQL_SUCCESS);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(version)), 0);
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_SUCCESS);
    SQLConnect(dbc, (SQLCHAR*)"CorvantTest", SQL_NTS, nullptr, 0, nullptr, 0);
    seen[version] = FirstDiagnostic(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
  EXPECT_EQ(seen[SQL_OV_ODBC3].state, Odbc3State(seen[SQL_OV_ODBC2].state));
  EXPECT_EQ(seen[SQL_OV_ODBC3].message, seen[SQL_OV_ODBC2].message);
}

// The mapping the test relies on, checked on the states the driver posts most.
TEST(DriverManagerStates, MappingTable) {
  EXPECT_EQ(Odbc3State("S1092"), "HY092");
  EXPECT_EQ(Odbc3State("S1002"), "07009");
  EXPECT_EQ(Odbc3State("37000"), "42000");
  EXPECT_EQ(Odbc3State("IM001"), "IM001");
  EXPECT_EQ(Odbc3State("08001"), "08001");
}

}  // namespace
