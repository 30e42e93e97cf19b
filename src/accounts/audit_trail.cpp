#include "accounts/audit_trail.h"

namespace corvant {

namespace tt = tran_type;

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
