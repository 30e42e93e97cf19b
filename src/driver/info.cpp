/*
 * Answers SQLGetInfo for one connection. The information type is looked up in the row tables, and
 * the kind of the row found decides whether the answer is a number from the row, a value of the
 * connection or a text. Numbers leave through NumberAnswer as raw bytes, while texts are built by
 * TextAnswer and written by TextOut in the caller's unit. A type without a row posts an error on
 * the connection.
 */
#include "driver/info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/call_frame.h"
#include "driver/copy_out.h"
#include "driver/info_table.h"
#include "diag/trace.h"

namespace corvant {
namespace {

// "2.00.00.1112" up to its second '.': the ODBC version the driver conforms to.
std::string OdbcVersionOfDriver() {
  const std::string version = kDriverVersion;
  // In "2.00.00.1112" the first '.' is at 1 and the next at 4, so substr(0, 4) gives "2.00".
  const auto first = version.find('.');
  return version.substr(0, version.find('.', first + 1));
}

std::string TextAnswer(const DbcRecord& dbc, const InfoRow& row) {
  switch (row.kind) {
    case InfoKind::DataSourceName:
      return dbc.connection.dataSourceName;
    case InfoKind::DriverName:
      return dbc.connection.driverModuleName;
    case InfoKind::DriverVersion:
      return std::string(kDriverVersion) + " " + kDriverProduct;
    case InfoKind::DriverOdbcVersion:
      return OdbcVersionOfDriver();
    default:
      // Number kinds do not get here, because GetInfo returns them first; row.text must not be
      // null, since std::string cannot be built from null.
      return row.text;
  }
}

SQLRETURN NumberAnswer(std::uint32_t value, std::size_t width, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
                       SQLSMALLINT* pcbInfoValue) {
  if (pcbInfoValue) *pcbInfoValue = static_cast<SQLSMALLINT>(width);
  if (rgbInfoValue) {
    unsigned char bytes[4];
    if (width == 2) {
      // Narrowing before the copy picks the low 16 bits on machines of either byte order.
      const auto v16 = static_cast<std::uint16_t>(value);
      std::memcpy(bytes, &v16, 2);
    } else {
      std::memcpy(bytes, &value, 4);
    }
    std::size_t n = width;
    // Only a positive size shortens the copy: width 4 with a size of 2 copies 2 bytes, though
    // *pcbInfoValue still says 4.
    if (cbInfoValueMax > 0 && static_cast<std::size_t>(cbInfoValueMax) < n) n = static_cast<std::size_t>(cbInfoValueMax);
    std::memcpy(rgbInfoValue, bytes, n);
  }
  return SQL_SUCCESS;
}

}  // namespace

SQLRETURN GetInfo(DbcRecord& dbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
                  SQLSMALLINT* pcbInfoValue, TextOut::Unit textUnit) {
  const bool traceApi = Trace().On(TraceCategory::Api);
  if (traceApi) {
    // The entry line needs the Trace switch as well as the category.
    char text[32];
    std::snprintf(text, sizeof text, "\r\n{SQLGetInfo %04x, ", fInfoType);
    TraceWriteIfTrace(text);
  }
  const InfoRow* row = FindInfoRow(fInfoType);
  if (row == nullptr) {
    if (traceApi) TraceWrite(" type not supported ");
    return PostError(dbc, DiagCode::FunctionNotSupported);
  }
  if (traceApi && row->traceName) TraceWrite(row->traceName);

  switch (row->kind) {
    case InfoKind::Number16:
      return NumberAnswer(row->number, 2, rgbInfoValue, cbInfoValueMax, pcbInfoValue);
    case InfoKind::Number32:
      return NumberAnswer(row->number, 4, rgbInfoValue, cbInfoValueMax, pcbInfoValue);
    case InfoKind::FileUsage:
      return NumberAnswer(dbc.connection.fileUsage, 4, rgbInfoValue, cbInfoValueMax, pcbInfoValue);
    default:
      break;
  }
  const std::string text = TextAnswer(dbc, *row);
  // This text is composed at run time, so the row's traceName cannot hold it.
  if (row->kind == InfoKind::DriverVersion && traceApi) TraceWrite(text);
  const TextOut out(textUnit, rgbInfoValue, cbInfoValueMax, pcbInfoValue);
  if (!out.HasBuffer()) {
    // Nothing to copy into, but the client may be asking for the length.
    out.ReportLength(SourceText(text.c_str(), SQL_NTS));
    return SQL_SUCCESS;
  }
  return out.Copy(text) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // namespace corvant
