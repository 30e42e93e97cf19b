#include "accounts/audit_trail.h"

namespace corvant {

namespace tt = tran_type;

SignClass SignClassOf(std::uint8_t type) {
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

double SignedAmount(double amount, std::uint8_t type, std::uint32_t line) {
  SignClass sign = SignClassOf(type);
  if (line != 0) {
    if (sign == SignClass::Debit) sign = SignClass::Credit;
    else if (sign == SignClass::Credit) sign = SignClass::Debit;
  }
  return (sign == SignClass::Credit ? -amount : amount) + 0.0;  // never a -0
}

double BankSigned(double amount, std::uint8_t type) {
  switch (type) {
    case tt::kSI: case tt::kPC: case tt::kPP: case tt::kPA: case tt::kPD: case tt::kBP: case tt::kCP:
    case tt::kJC: case tt::kVP: case tt::kSP:
      return -amount;
    default:
      return amount;
  }
}

std::uint32_t JournalLineCount(std::uint8_t type) {
  switch (type) {
    case tt::kSI: case tt::kSC: case tt::kPI: case tt::kPC: case tt::kBP: case tt::kBR: case tt::kCP:
    case tt::kCR: case tt::kVP: case tt::kVR:
      return 3;
    case tt::kJD: case tt::kJC: return 1;
    default: return 2;
  }
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace corvant
