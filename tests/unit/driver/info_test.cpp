// SQLGetInfo: the answers of the information table, their widths and the unsupported types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/info.h"
#include "driver/info_table.h"
#include "unit/driver/info_records_fixture.h"

namespace corvant {
namespace {

// Puts information types to GetInfo on the connection that the base fixture allocates, and checks
// the value, the reported length and the return code. Text and Number hand GetInfo a local buffer
// and give back a string or an integer, while the tests about buffer sizes and refusals call it
// directly. Answers that depend on the connection are prepared by setting its fields before the
// call. A refusal is read from pending on the same connection record.
class GetInfoTest : public testing::DriverRecords {
 protected:
  // size is only what GetInfo is told, so a small one forces a cut while the real buffer stays 256
  // bytes; it must not exceed that. The length starts at -1 so that one left unwritten does not
  // pass for an answer.
  std::string Text(SQLUSMALLINT type, SQLSMALLINT size = 128, SQLRETURN* rc = nullptr, SQLSMALLINT* length = nullptr) {
    char buffer[256] = {};
    SQLSMALLINT len = -1;
    const SQLRETURN r = GetInfo(dbc(), type, buffer, size, &len);
    if (rc) *rc = r;
    if (length) *length = len;
    return buffer;
  }
  // width must not be null, since it is read after the call to choose how many bytes to copy. A
  // two-byte answer fills the low half of the zeroed v, which relies on a little-endian machine.
  std::uint32_t Number(SQLUSMALLINT type, SQLSMALLINT* width) {
    unsigned char buffer[8] = {};
    EXPECT_EQ(GetInfo(dbc(), type, buffer, sizeof buffer, width), SQL_SUCCESS);
    std::uint32_t v = 0;
    std::memcpy(&v, buffer, *width == 2 ? 2 : 4);
    return v;
  }
};

TEST_F(GetInfoTest, TextAnswers) {
  dbc().connection.dataSourceName = "Demo";
  dbc().connection.driverModuleName = "LIBCORVANTODBC.SO";
  const std::pair<SQLUSMALLINT, const char*> cases[] = {
      {SQL_DATA_SOURCE_NAME, "Demo"},
      {SQL_DRIVER_NAME, "LIBCORVANTODBC.SO"},
      {SQL_DRIVER_VER, "2.00.00.1112 Corvant 2010 ODBC Driver"},
      {SQL_DBMS_NAME, "Dunmore"},
      {SQL_DBMS_VER, "01.00.0000 Vorn Dunmore"},
      {SQL_DRIVER_ODBC_VER, "03.00"},  // the Linux library is an ODBC 3 driver
      {SQL_DESCRIBE_PARAMETER, "Y"},
      {SQL_XOPEN_CLI_YEAR, "1995"},
      {SQL_SERVER_NAME, "\\."},
      {SQL_QUALIFIER_NAME_SEPARATOR, "\\"},
      {SQL_IDENTIFIER_QUOTE_CHAR, "'"},
      {SQL_QUALIFIER_TERM, "directory"},
      {SQL_TABLE_TERM, "file"},
      {SQL_DATA_SOURCE_READ_ONLY, "Y"},
      {SQL_NEED_LONG_DATA_LEN, "N"},
      {SQL_SEARCH_PATTERN_ESCAPE, ""},
  };
  for (const auto& [type, text] : cases) {
    SQLRETURN rc = SQL_ERROR;
    SQLSMALLINT length = -1;
    EXPECT_EQ(Text(type, 128, &rc, &length), text) << type;
    EXPECT_EQ(rc, SQL_SUCCESS) << type;
    // The length leaves out the terminator: "Demo" answers 4.
    EXPECT_EQ(length, static_cast<SQLSMALLINT>(std::strlen(text))) << type;
  }
}

TEST_F(GetInfoTest, NumberAnswersAndWidths) {
  struct Case {
    SQLUSMALLINT type;
    std::uint32_t value;
    SQLSMALLINT width;
  };
  const Case cases[] = {
      {SQL_ACTIVE_STATEMENTS, 0, 2},  {SQL_FETCH_DIRECTION, 191, 4}, {SQL_ODBC_API_CONFORMANCE, 1, 2},
      {SQL_SCROLL_OPTIONS, 19, 4},    {SQL_TXN_CAPABLE, 2, 2},       {SQL_DEFAULT_TXN_ISOLATION, 2, 4},
      {SQL_CONVERT_INTEGER, 8639, 4}, {SQL_CONVERT_DATE, 0, 4},      {SQL_MAX_TABLE_NAME_LEN, 58, 2},
      {SQL_GETDATA_EXTENSIONS, 11, 4}, {SQL_GROUP_BY, 2, 2},         {SQL_MAX_USER_NAME_LEN, 32, 2},
      {65003, 25, 4},  // SQL_OJ_CAPABILITIES
  };
  for (const Case& c : cases) {
    SQLSMALLINT width = 0;
    EXPECT_EQ(Number(c.type, &width), c.value) << c.type;
    // Number copies four bytes for any width but 2, so the width needs a check of its own.
    EXPECT_EQ(width, c.width) << c.type;
  }
  dbc().connection.fileUsage = 1;
  SQLSMALLINT width = 0;
  EXPECT_EQ(Number(SQL_FILE_USAGE, &width), 1u);
}

TEST_F(GetInfoTest, EveryRowAnswers) {
  for (const InfoRow& row : InfoTable()) {
    char buffer[128];
    SQLSMALLINT length = -1;
    EXPECT_EQ(GetInfo(dbc(), row.type, buffer, sizeof buffer, &length), SQL_SUCCESS) << row.type;
    EXPECT_EQ(dbc().pending, DiagCode::None) << row.type;
  }
}

// The answer 64 is two bytes wide, 0x40 then 0x00. With room for one, only the low byte is
// written, the length still says 2 and buffer[1] keeps its 0xAA.
TEST_F(GetInfoTest, OneByteBufferTakesOneByte) {
  unsigned char buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  SQLSMALLINT length = 0;
  EXPECT_EQ(GetInfo(dbc(), SQL_MAX_CURSOR_NAME_LEN, buffer, 1, &length), SQL_SUCCESS);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(buffer[0], 64);
  EXPECT_EQ(buffer[1], 0xAA);
}

TEST_F(GetInfoTest, CutTextAndLengthWithoutBuffer) {
  SQLRETURN rc = SQL_SUCCESS;
  SQLSMALLINT length = 0;
  // Six bytes hold five characters and the terminator; the length is that of the whole text, 23.
  EXPECT_EQ(Text(SQL_DBMS_VER, 6, &rc, &length), "01.00");
  EXPECT_EQ(rc, SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(length, 23);
  EXPECT_EQ(dbc().pending, DiagCode::None);  // cut answers post nothing
  // Asking for the length alone is not a cut, so it gives plain success.
  EXPECT_EQ(GetInfo(dbc(), SQL_DBMS_NAME, nullptr, 0, &length), SQL_SUCCESS);
  EXPECT_EQ(length, 7);
}

TEST_F(GetInfoTest, UnsupportedTypes) {
  // 65002 is refused although its neighbour 65003 has an answer.
  for (SQLUSMALLINT type : {3, 4, 5, 76, 170, 10004, 65002, 65535}) {
    char buffer[16];
    EXPECT_EQ(GetInfo(dbc(), type, buffer, sizeof buffer, nullptr), SQL_ERROR) << type;
    EXPECT_EQ(dbc().pending, DiagCode::FunctionNotSupported) << type;
  }
}

}  // namespace
}  // namespace corvant
