// The connection's state after a connect: where the company's files are, the settings of
// the data source and of the application, the company record, the user's rights and the
// table list. The connection handle holds one by value and every statement of the
// connection reads it; it moves but does not copy (its data files are open handles).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "files/data_file.h"
#include "files/kept_record.h"

namespace corvant {

// Sizes a client can see or the files fix.
inline constexpr std::size_t kMaxDataSourceName = 131;
inline constexpr std::size_t kMaxUserName = 33;
inline constexpr std::size_t kMaxPassword = 31;
inline constexpr std::size_t kMaxPathLength = 259;
inline constexpr std::size_t kMaxLedgerText = 59;
inline constexpr std::size_t kCompanyRecordSize = 13100;
inline constexpr std::size_t kUserRightsSize = 624;
inline constexpr std::uint16_t kDefaultCodePage = 1252;
inline constexpr std::size_t kDefaultResultMemoryMB = 64;

// The four names of transaction kinds the application lets a company rename.
struct LedgerTexts {
  std::string invoice = "Goods/Services";  // InvText
  std::string credit = "Credit";           // CrdText
  std::string discount = "Discount";       // DiscText
  std::string payment = "Payment";         // PayText
};

// Report values from the connection string; each new statement copies them.
struct ReportValues {
  std::uint16_t ufid = 0;      // report work-file number, 0 = none
  std::uint16_t agedDate = 0;  // ageing reference day number, 0 = none
  std::uint16_t bfcfDate = 0;  // brought-forward day number, 0 = none
  std::uint16_t pymtDate = 0;  // payment day number, 0 = none
};

struct Connection {
  std::string dataSourceName;    // as given at connect, at most 131 characters
  std::string driverModuleName;  // the driver's own file name, upper case, no directory
  std::string tempPath;          // where statement files are created
  std::string dataPath;          // company directory, always ending in the path separator
  char separator = '_';          // stands for "_" in table and column names
  bool useIndexes = true;        // off only when the data source says UseIndex=No
  bool bindParamsEarly = false;  // parameter lengths taken at bind time
  bool strictNames = false;      // StrictNames=Yes: an unknown bare word in WHERE is an error, not a text
  std::uint32_t fileUsage = 0;   // 1 when the data source says SqlFileTable=Yes
  std::uint16_t codePage = kDefaultCodePage;  // code page of the company's texts
  std::uint16_t expressionScale = 4;          // scale given to computed expressions

  TableList tables;  // the catalog's table list, copied at connect
  FileTable files;   // one DataFile per file id, paths set at connect
  FileWaitPolicy waitPolicy;  // how long opens wait for files the application holds
  // Memory one statement's result may hold before it goes to the temporary files; 0 = all on disk.
  std::size_t resultMemoryBytes = kDefaultResultMemoryMB << 20;

  std::array<std::uint8_t, kCompanyRecordSize> companyRecord{};  // record 1 of file 0
  // Record 1 of the company file and of ACCOUNT.DTA as last read, for the refresh at every
  // execution while the files are unchanged.
  KeptFirstRecord keptCompanyRecord;
  KeptFirstRecord keptControlRecord;
  std::array<std::uint8_t, 2> dataVersion{};                      // first two bytes of file 0
  LedgerTexts ledgerTexts;
  bool netMessages = false;  // pump window messages during long executions

  // Access rights of the logged-on user (the rights block of the user file); every right
  // granted for the manager.
  std::array<std::uint8_t, kUserRightsSize> rights{};
  ReportValues report;
  std::string userName;    // the user as logged on (never the password)
  bool connected = false;  // true after a connect succeeded
};

}  // namespace corvant
