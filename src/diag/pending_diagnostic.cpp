/*
 * Keeps one code, its details and a count of records read, from which numbering and the remaining
 * count are worked out.
 */
#include "diag/pending_diagnostic.h"

#include "diag/diagnostics.h"

namespace corvant {

DiagnosticRecord RecordOfCode(DiagCode code) {
  const DiagnosticRow& row = LookupDiagnostic(code);
  return {row.sqlstate, std::string(row.message)};
}

void PendingDiagnostic::Post(DiagCode code, std::vector<std::string> details) {
  code_ = code;
  // Clear skips its work when the code is None, so None must never be stored with details.
  details_ = code == DiagCode::None ? std::vector<std::string>{} : std::move(details);
  read_ = 0;
}

void PendingDiagnostic::Reset() noexcept {
  code_ = DiagCode::None;
  details_.clear();
  read_ = 0;
}

std::size_t PendingDiagnostic::RecordCount() const noexcept { return Empty() ? 0 : 1 + details_.size() - read_; }

DiagnosticRecord PendingDiagnostic::Record(std::size_t number) const {
  const std::size_t at = read_ + number;  // 1 is the code's record
  if (Empty() || number == 0 || at > 1 + details_.size()) return {};
  if (at == 1) return RecordOfCode(code_);
  // Record 2 is details_[0], since record 1 is the code's.
  return {LookupDiagnostic(code_).sqlstate, details_[at - 2]};
}

std::optional<DiagnosticRecord> PendingDiagnostic::ReadNext(bool holdCode) {
  if (Empty()) return std::nullopt;
  DiagnosticRecord record = Record(1);
  if (!(holdCode && read_ == 0)) ++read_;
  // With one detail, the second read makes read_ 2 and empties the diagnostic; the record was
  // copied out before that.
  if (read_ > details_.size()) Clear();
  return record;
}

}  // namespace corvant
