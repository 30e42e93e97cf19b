// What a handle has to report: the diagnostic code posted last and, after it, detail texts
// that name what the code is about (the table or column name, the data path and the missing
// file, the token where a statement went wrong). The code keeps its SQLSTATE and message from
// the diagnostic table; each detail is a record of its own after it, with the same SQLSTATE,
// so that a client that shows every record (isql, pyodbc, pandas) shows the detail too.
//
// Records are numbered from 1: record 1 is the code's row, records 2 ... RecordCount() its
// details in the order posted. SQLError reads them in that order, one per call, and each read
// removes it (ReadNext); an ODBC 3 reader may look at any record without removing it
// (Record). Posting replaces everything that was pending, read or not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diag/diagnostic_code.h"

namespace corvant {

struct DiagnosticRecord {
  std::string_view sqlstate;  // five characters, ODBC 2 form
  std::string message;        // the text alone, no vendor prefix
};

// Record 1 of a code: its row of the diagnostic table.
DiagnosticRecord RecordOfCode(DiagCode code);

class PendingDiagnostic {
 public:
  PendingDiagnostic() = default;
  PendingDiagnostic(DiagCode code, std::vector<std::string> details = {}) { Post(code, std::move(details)); }

  void Post(DiagCode code, std::vector<std::string> details = {});
  // Inline: nearly every call clears, and nearly always there is nothing to clear (an empty
  // diagnostic has no details and nothing read).
  void Clear() noexcept {
    if (code_ != DiagCode::None) Reset();
  }

  bool Empty() const noexcept { return code_ == DiagCode::None; }
  DiagCode Code() const noexcept { return code_; }
  const std::vector<std::string>& Details() const noexcept { return details_; }

  // Whether record 1, the code's, is still to be read.
  bool CodeRecordUnread() const noexcept { return !Empty() && read_ == 0; }
  // Records not yet read by ReadNext; 0 when nothing is pending.
  std::size_t RecordCount() const noexcept;
  // Record `number` (1 ... RecordCount()) counted from the first one not yet read.
  DiagnosticRecord Record(std::size_t number) const;
  // SQLError's reading: the first record not yet read, removed by the reading unless
  // holdCode keeps record 1 (the code's) for another reading. The diagnostic is empty after
  // its last record. Nothing when nothing is pending.
  std::optional<DiagnosticRecord> ReadNext(bool holdCode = false);

  // A code alone is posted and compared as the code (most postings have no detail).
  PendingDiagnostic& operator=(DiagCode code) {
    Post(code);
    return *this;
  }
  friend bool operator==(const PendingDiagnostic& pending, DiagCode code) noexcept { return pending.code_ == code; }

 private:
  void Reset() noexcept;

  DiagCode code_ = DiagCode::None;
  std::vector<std::string> details_;
  std::size_t read_ = 0;  // records already read by ReadNext
};

}  // namespace corvant
