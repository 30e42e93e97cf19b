// The answers of SQLGetInfo, one row per information type.
#pragma once

#include <cstdint>
#include <span>

#include "driver/odbc_api.h"

namespace corvant {

enum class InfoKind : std::uint8_t {
  Text,            // the row's text
  Number16,        // the row's number, 2 bytes
  Number32,        // the row's number, 4 bytes
  DataSourceName,  // the connection's data source name
  DriverName,      // the driver module's file name
  DriverVersion,   // version and product name
  DriverOdbcVersion,
  FileUsage,       // the connection's file-usage flag, 4 bytes
};

struct InfoRow {
  SQLUSMALLINT type;
  InfoKind kind;
  const char* text;       // Text rows
  std::uint32_t number;   // Number rows
  const char* traceName;  // written with the API category on, or null
};

inline constexpr const char* kDriverVersion = "2.00.00.1112";
inline constexpr const char* kDriverProduct = "Corvant 2010 ODBC Driver";

// Rows in ascending type order.
std::span<const InfoRow> InfoTable();
// The rows the ODBC 3 driver adds or answers differently (the information types of ODBC 3,
// the ODBC version it conforms to), in ascending type order; none in the ODBC 2 driver.
std::span<const InfoRow> Odbc3InfoTable();
// The row of a type: the ODBC 3 driver's own row first.
const InfoRow* FindInfoRow(SQLUSMALLINT type);

}  // namespace corvant
