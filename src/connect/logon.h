// Logon against the company's own users, and the table access rights that follow from it.
//
// The company record (record 1 of SETUP.DTA) holds the manager's enciphered password at
// byte 397 and, at byte 1056, the access-rights switch: 0 = only the manager account,
// non-zero = the named users of ACCESS.DTA may log on too. ACCESS.DTA holds records of
// 3,974 bytes: user name at 0, a 624-byte rights block at 57, enciphered password at 3829.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "connect/connection.h"
#include "connect/logon_cipher.h"

namespace corvant {

inline constexpr std::size_t kUserRecordLength = 3974;
inline constexpr std::size_t kManagerPasswordOffset = 397;
// The bytes the manager password's field may take: up to the address labels that follow it.
inline constexpr std::size_t kManagerPasswordField = 128;
inline constexpr std::size_t kAccessSwitchOffset = 1056;
inline constexpr std::size_t kUserNameOffset = 0;
inline constexpr std::size_t kUserRightsOffset = 57;
inline constexpr std::size_t kUserPasswordOffset = 3829;
inline constexpr std::uint8_t kTableRightBit = 4;

// Reads the company record into the connection and checks the user: the manager (by name,
// or an empty name while the switch is 0) against the manager password with every right
// granted; any other name against the user file while the switch is on, with the rights
// of the record it matched. The user file must be a whole number of records (at least one)
// and is re-pointed in the connection's file table (record length 0 when malformed).
// False when the user is rejected; the rights are then all withdrawn.
bool DnmLogon(Connection& connection, std::string_view userName, std::string_view password,
              const CipherSettings& cipher);

// The rights byte that guards a table, -1 for a table every user may read.
int TableRightsByte(std::uint16_t tableNumber);

// True when the connection's user may read the table.
bool CheckTableRights(const Connection& connection, std::uint16_t tableNumber);

// CheckTableRights bound to the connection, in the form name binding takes it.
std::function<bool(std::uint16_t)> TableRightsCheck(const Connection& connection);

}  // namespace corvant
