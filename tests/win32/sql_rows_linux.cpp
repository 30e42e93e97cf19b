// The Linux half of the SQL comparison: writes the company with the company writer (its
// passwords enciphered with the test installation's key), registers the driver with that key
// and prints the rows of the compared statements through unixODBC.
//
// Usage: sql_rows_linux LIBRARY.so COMPANY_DIR WORK_DIR OUT.txt     Exit 0 when every check passed.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "company_writer/company_builder.h"
#include "company_writer/demo_company.h"
#include "company_writer/password_cipher.h"
#include "sql_compare.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: sql_rows_linux LIBRARY.so COMPANY_DIR WORK_DIR OUT.txt\n");
    return 2;
  }
  const std::filesystem::path work = argv[3];
  std::filesystem::create_directories(work);

  corvant::CompanyBuilder company;
  company.SetPasswordCipher(corvant::MakeLogonCipher(CORVANT_TEST_CIPHER_KEY, CORVANT_TEST_CIPHER_IV));
  corvant::BuildDemoCompany(company);
  company.SetManagerPassword(sql_compare::kManagerPassword);
  company.AddCustomer(sql_compare::kCafeRef, sql_compare::kCafeName1252);
  company.Write(argv[2], corvant::WriteOptions{true});

  std::ofstream(work / "odbcinst.ini") << "[CorvantWine]\nDriver=" << argv[1]
                                       << "\nLogonCipherKey=" CORVANT_TEST_CIPHER_KEY
                                          "\nLogonCipherIV=" CORVANT_TEST_CIPHER_IV "\n";
  std::ofstream(work / "odbc.ini");
  setenv("ODBCSYSINI", work.c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", (work / "odbc.ini").c_str(), 1);
  setenv("CORVANT_CONFIG_DIR", work.c_str(), 1);

  sql_compare::OdbcApi api{SQLAllocEnv,   SQLAllocConnect,  SQLConnect,  SQLDriverConnect, SQLAllocStmt,
                           SQLPrepare,    SQLBindParameter, SQLExecute,  SQLExecDirect,    SQLColumns,
                           SQLNumResultCols, SQLDescribeCol, SQLFetch,  SQLGetData,       SQLFreeStmt,
                           SQLDisconnect, SQLFreeConnect,   SQLFreeEnv,  SQLError,
                           [](const std::string& text) { return text; }};
  FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) return 2;
  int failures = 0;
  {
    sql_compare::Run run(api, out);
    sql_compare::CompareRun(run, std::string("DRIVER={CorvantWine};DIR=") + argv[2] + ";");
    run.Check(run.CafeNameBytes() == "Caf\xC3\xA9 \xC2\xA3" "5 Ltd", "Linux delivers the 1252 text as UTF-8");
    const std::string length = run.SalesLedgerNameLength();
    run.Check(length == "180", "Linux describes a VARCHAR(60) by its UTF-8 bytes: LENGTH " + length);
    failures = run.failures();
  }
  std::fclose(out);
  return failures == 0 ? 0 : 1;
}
