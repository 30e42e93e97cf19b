// Logon and table rights.
#include "connect/logon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"
#include "files/record_field.h"
#include "platform/ini_file.h"

namespace corvant {
namespace {

// Decides who may log on to a company and which tables that user may read. DnmLogon loads the
// company record, whose switch selects between the manager's password and a search of the user
// file, and leaves the outcome in the connection's rights block. CheckTableRights later maps a
// table number to one byte of that block through a fixed list and tests a single bit. The rights
// are therefore meaningful after DnmLogon has run, and all zero after a rejection.
struct TableRight {
  std::uint16_t tableNumber;
  std::uint16_t rightsByte;
};

// Tables not listed are open to every user. STOCK_COMP shows stock records and is
// guarded as STOCK is.
constexpr std::array<TableRight, 13> kTableRights = {{
    {table_number::kSalesLedger, 17},
    {table_number::kPurchaseLedger, 91},
    {table_number::kNominalLedger, 139},
    {32, 169},  // BANK
    {table_number::kStock, 195},
    {table_number::kStockComp, 195},
    {table_number::kInvoice, 31},
    {table_number::kSalesOrder, 58},
    {table_number::kPurchaseOrder, 111},
    {62, 290},  // FIXED_ASSET
    {table_number::kChartList, 138},
    {table_number::kCatTitle, 138},
    {table_number::kCategory, 138},
}};

// NUL-terminated text within bytes [offset, end) of a record.
std::string_view TextAt(std::span<const std::byte> record, std::size_t offset, std::size_t end) {
  return FieldText(record, offset, end - offset);
}

// Lets a padded name field such as "ANN   " equal the entered "ANN". Stored passwords are compared
// without this step.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool ReadCompanyRecord(Connection& connection) {
  DataFile& setup = connection.files[file_id::kSetup];
  // Cleared before the file is opened, so a failed open does not leave the record of an earlier
  // logon behind.
  connection.companyRecord.fill(0);
  FileHold hold(setup, FileAccess::Read, FileSharing::DenyWrite);
  if (!hold) return false;
  const auto buffer = std::as_writable_bytes(std::span(connection.companyRecord));
  // A short read counts as failure, since the fields lie at fixed offsets up to the record's end.
  return ReadRec(setup, 1, buffer) == buffer.size();
}

// The user file is usable when it exists and holds at least one whole record and nothing
// else; its record length says so to later readers.
bool PrepareUserFile(DataFile& access) {
  std::error_code error;
  // With the error_code argument a missing file is reported in error and does not throw.
  const auto size = std::filesystem::file_size(access.path(), error);
  // Two records make 7,948 bytes and pass; 7,949 bytes leave a remainder of 1 and fail.
  const bool usable = !error && size != 0 && size % kUserRecordLength == 0;
  SetRecordLength(access, usable ? kUserRecordLength : 0);
  return usable;
}

// The first record with this name and a matching password; its rights become the user's.
bool LogonNamedUser(Connection& connection, std::string_view userName, std::string_view password,
                    const CipherSettings& cipher) {
  // An empty name would match blank or deleted slots of the file.
  if (userName.empty()) return false;
  DataFile& access = connection.files[file_id::kAccess];
  if (!PrepareUserFile(access)) return false;
  FileHold hold(access, FileAccess::Read, FileSharing::DenyWrite);
  if (!hold) return false;
  const std::uint32_t count = RecordCount(access);
  // Record numbers start at 1, so the last one equals the count.
  for (std::uint32_t n = 1; n <= count; ++n) {
    const std::span<const std::byte> record = ReadRecView(access, n);
    if (record.size() < kUserRecordLength) break;
    const std::string_view name = WithoutTrailingBlanks(TextAt(record, kUserNameOffset, kUserRightsOffset));
    if (!platform::EqualsNoCase(name, userName)) continue;
    const std::string_view stored = TextAt(record, kUserPasswordOffset, kUserRecordLength);
    // A wrong password does not end the search, because a later record may carry the same name.
    if (!PasswordMatches(cipher, password, stored)) continue;
    // The rights are copied while the hold is still in place, as record is a view and not a copy.
    std::memcpy(connection.rights.data(), record.data() + kUserRightsOffset, kUserRightsSize);
    return true;
  }
  return false;
}

}  // namespace

bool DnmLogon(Connection& connection, std::string_view userName, std::string_view password,
              const CipherSettings& cipher) {
  connection.rights.fill(0xFF);
  bool accepted = false;
  if (ReadCompanyRecord(connection)) {
    const auto company = std::as_bytes(std::span(connection.companyRecord));
    const std::uint16_t accessSwitch = FieldU16(company, kAccessSwitchOffset);
    if (platform::EqualsNoCase(userName, "MANAGER") || (userName.empty() && accessSwitch == 0)) {
      const std::string_view managerPassword = TextAt(company, kManagerPasswordOffset, kCompanyRecordSize);
      accepted = PasswordMatches(cipher, password, managerPassword);
    } else if (accessSwitch != 0) {
      accepted = LogonNamedUser(connection, userName, password, cipher);
    }
  }
  if (!accepted) connection.rights.fill(0);
  return accepted;
}

int TableRightsByte(std::uint16_t tableNumber) {
  for (const TableRight& right : kTableRights) {
    if (right.tableNumber == tableNumber) return right.rightsByte;
  }
  // Lies outside the range of the 16-bit entries, so it cannot be mistaken for a rights byte.
  return -1;
}

bool CheckTableRights(const Connection& connection, std::uint16_t tableNumber) {
  const int byte = TableRightsByte(tableNumber);
  if (byte < 0) return true;
  // A rights byte of 0x06 has bit value 4 set and grants reading; 0x03 does not.
  return (connection.rights[static_cast<std::size_t>(byte)] & kTableRightBit) != 0;
}

std::function<bool(std::uint16_t)> TableRightsCheck(const Connection& connection) {
  // Captures a reference, so the connection must outlive the returned function. Each call sees the
  // rights of that moment, including those of a later logon.
  return [&connection](std::uint16_t tableNumber) { return CheckTableRights(connection, tableNumber); };
}

}  // namespace corvant
