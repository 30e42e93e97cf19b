// The audit trail's conventions shared by its computations: amounts are stored without sign
// and take it from the transaction type (the sign classes, SignedAmount, the bank sign), and
// a split stands for one to three lines of a double-entry journal.
//
// Transaction types (the type byte at offset 0 of headers and splits): 1 SI, 2 SC, 3 SR, 4 SA,
// 5 SD, 6 PI, 7 PC, 8 PP, 9 PA, 10 PD, 11 BP, 12 BR, 13 CP, 14 CR, 15 JD, 16 JC, 17 VP, 18 VR,
// 19 CC, 20 CD, 21 CAI, 22 CAO, 23 CO, 24 SP, 25 PR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvant {

namespace tran_type {
inline constexpr std::uint8_t kSI = 1, kSC = 2, kSR = 3, kSA = 4, kSD = 5, kPI = 6, kPC = 7, kPP = 8, kPA = 9,
                              kPD = 10, kBP = 11, kBR = 12, kCP = 13, kCR = 14, kJD = 15, kJC = 16, kVP = 17,
                              kVR = 18, kSP = 24, kPR = 25;
}  // namespace tran_type

// Field offsets of the audit header (HEADER.DTA, HEADERHI.DTH) and split (SPLITS.DTA,
// SPLITSHI.DTH) records.
namespace header_field {
inline constexpr std::size_t kType = 0, kAccountRef = 1, kBankCode = 10, kInvRef = 19, kDetails = 50, kDate = 148,
                             kNet = 152, kTax = 160, kPaid = 168, kForeignNet = 176, kForeignTax = 184,
                             kFirstSplit = 204, kNextHeader = 224;
inline constexpr std::size_t kAccountRefLength = 9, kBankCodeLength = 9, kInvRefLength = 31, kDetailsLength = 61;
}  // namespace header_field
namespace split_field {
inline constexpr std::size_t kType = 0, kNominal = 1, kDate = 107, kNet = 119, kTax = 127, kPaid = 135,
                             kForeignNet = 143, kForeignTax = 151, kHeader = 175, kNextSplit = 179,
                             kTranNumber = 277;
inline constexpr std::size_t kNominalLength = 9;
}  // namespace split_field

enum class SignClass { Debit, Credit, None };

constexpr SignClass SignClassOf(std::uint8_t type) {
  namespace tt = tran_type;
  switch (type) {
    case tt::kSI: case tt::kPC: case tt::kPP: case tt::kPA: case tt::kPD: case tt::kBR: case tt::kCR:
    case tt::kJD: case tt::kVR: case tt::kSP:
      return SignClass::Debit;
    case tt::kSC: case tt::kSR: case tt::kSA: case tt::kSD: case tt::kPI: case tt::kBP: case tt::kCP:
    case tt::kJC: case tt::kVP: case tt::kPR:
      return SignClass::Credit;
    default:
      return SignClass::None;
  }
}

// The types of the credit class, one bit each (every type number is below 32).
inline constexpr std::uint32_t kCreditTypes = [] {
  std::uint32_t types = 0;
  for (std::uint8_t type = 0; type < 32; ++type) {
    if (SignClassOf(type) == SignClass::Credit) types |= std::uint32_t{1} << type;
  }
  return types;
}();

// The amount with its accounting sign: negative for the credit class; on a journal line other
// than line 0 the debit and credit classes change places.
inline double SignedAmount(double amount, std::uint8_t type, std::uint32_t line) {
  SignClass sign = SignClassOf(type);
  if (line != 0) {
    if (sign == SignClass::Debit) sign = SignClass::Credit;
    else if (sign == SignClass::Credit) sign = SignClass::Debit;
  }
  return (sign == SignClass::Credit ? -amount : amount) + 0.0;  // never a -0
}

// The amount as the bank sees it: negated for SI, PC, PP, PA, PD, BP, CP, JC, VP and SP.
double BankSigned(double amount, std::uint8_t type);

// The journal lines a split of the type stands for: 3 for SI, SC, PI, PC, BP, BR, CP, CR, VP
// and VR; 1 for JD and JC; 2 for every other type.
std::uint32_t JournalLineCount(std::uint8_t type);

// The type byte of a record (0 when the record is empty).
inline std::uint8_t RecordType(std::span<const std::byte> record) {
  return record.empty() ? 0 : std::to_integer<std::uint8_t>(record[0]);
}

// A text without its trailing blanks.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Whether two texts are equal without regard to the case of letters.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace corvant
