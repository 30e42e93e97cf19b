// Flags and simple transforms of a column's stored bytes.
#include <limits>
#include <string>

#include "accounts/computations.h"

namespace corvant {
namespace {

constexpr std::size_t kVatDetailsReconciledOffset = 137;

}  // namespace

void YesNoFlag(FieldComputation& c) { c.SetText(c.SourceByte() != 0 ? "Y" : "N"); }
void YesBlankFlag(FieldComputation& c) { c.SetText(c.SourceByte() != 0 ? "Y" : " "); }

// DEPOSIT_FLAG has no computation of its own: it reads as an empty text.
void NoComputation(FieldComputation& c) { c.SetText({}); }

void WithoutLeadingBlanks(FieldComputation& c) {
  std::string_view text = c.SourceText();
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  c.SetText(text);
}

void FirstCharacter(FieldComputation& c) { c.SetText(c.SourceText().substr(0, 1)); }

void EmuMember(FieldComputation& c) { c.SetNumber(c.SourceByte() & 1); }
void BaseCurrency(FieldComputation& c) { c.SetNumber((c.SourceByte() >> 1) & 1); }

// The text read as a decimal integer: leading blanks and a sign allowed, up to the first
// character that is not a digit, 0 without a number; held to the 32-bit range. The column is
// an INTEGER over a longer text field: the text runs to its terminator.
void LeadingNumber(FieldComputation& c) {
  const auto record = c.Record();
  const std::size_t at = c.Column().offset;
  std::string_view text = FieldText(record, at, record.size() > at ? record.size() - at : 0);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  std::int64_t n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') break;
    n = std::min(n * 10 + (ch - '0'), kMost + 1);
  }
  c.SetNumber(negative ? -std::min(n, kMost + 1) : std::min(n, kMost));
}

void InvertedFlag(FieldComputation& c) { c.SetNumber(c.SourceByte() == 0 ? 1 : 0); }

// The employer reference as the tax office writes it: office number, "/", reference.
void EmployerReference(FieldComputation& c) {
  const std::string_view text = c.SourceText();
  std::string value(text.substr(0, 4));
  value += '/';
  if (text.size() > 4) value += text.substr(4, 11);
  c.SetText(value);
}

void ReconciledFlag(FieldComputation& c) {
  const auto record = c.Record();
  const bool reconciled = kVatDetailsReconciledOffset < record.size() &&
                          std::to_integer<std::uint8_t>(record[kVatDetailsReconciledOffset]) != 0;
  c.SetText(reconciled ? "R" : "N");
}

}  // namespace corvant
