// A query never changes a byte of the company's files, nor their times.
#include <fstream>
#include <iterator>
#include <map>

#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

// Reads the files of a directory into a map from name to content and modification time, so that
// two snapshots compare with ==. The test takes one before and one after a set of queries.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                               std::filesystem::last_write_time(entry.path())};
  }
  return files;
}

TEST_F(ExecTest, QueriesLeaveTheCompanyFilesUntouched) {
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1").Text("NAME", "  padded  ").Number("BALANCE", 5);
  // Bytes of 0xFF are stored NULLs, which the engine must interpret without writing back.
  company.Append("AUDIT_HEADER").Fill(19, 31, 0xFF);
  company.Append("INVOICE_ITEM").Put<char>(0, 'M');  // a message line: amounts made NULL in memory only
  Open();
  // Taken after Open, so that setting up the company does not count as a change.
  const auto before = Snapshot(CompanyDir());
  Run("SELECT NAME FROM SALES_LEDGER ORDER BY NAME");
  Run("SELECT BALANCE, COUNT(*) FROM SALES_LEDGER GROUP BY BALANCE");
  Run("SELECT * FROM AUDIT_HEADER");
  Run("SELECT * FROM INVOICE_ITEM");
  Run("SELECT * FROM COMPANY");
  Run("SELECT * FROM PERIOD");
  // Comparing the maps also catches a file added or removed by a query.
  EXPECT_EQ(Snapshot(CompanyDir()), before);
}

}  // namespace
}  // namespace corvant::exec_test
