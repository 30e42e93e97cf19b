// The memory a statement's results may hold: result rows, row index entries and sort work
// areas all draw on one budget, and whatever does not fit goes to the statement's files.
// Result rows may take three quarters of it at most, so that a sort always has a quarter to
// work in. A budget belongs to one statement and is used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>

namespace corvant {

// Default bound of the memory a statement's results hold before they spill to disk.
inline constexpr std::size_t kDefaultResultMemoryBytes = std::size_t{64} << 20;

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit = kDefaultResultMemoryBytes) : limit_(limit) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  std::size_t limit() const { return limit_; }
  std::size_t used() const { return used_; }
  std::size_t available() const { return used_ < limit_ ? limit_ - used_ : 0; }

  bool TryReserve(std::size_t bytes) {
    if (bytes > available()) return false;
    used_ += bytes;
    return true;
  }
  void Release(std::size_t bytes) { used_ = bytes < used_ ? used_ - bytes : 0; }

  // Memory for result rows, within their share of the budget.
  bool TryReserveRows(std::size_t bytes) {
    if (bytes > limit_ / 4 * 3 - std::min(rows_, limit_ / 4 * 3) || !TryReserve(bytes)) return false;
    rows_ += bytes;
    return true;
  }
  void ReleaseRows(std::size_t bytes) {
    rows_ = bytes < rows_ ? rows_ - bytes : 0;
    Release(bytes);
  }

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  std::size_t rows_ = 0;  // the part of used_ that holds result rows
};

// A share of a budget held for a scope.
class BudgetReservation {
 public:
  BudgetReservation() = default;
  BudgetReservation(const BudgetReservation&) = delete;
  BudgetReservation& operator=(const BudgetReservation&) = delete;
  ~BudgetReservation() { Reset(); }

  // Holds bytes of the budget when they are available; false (holding nothing) otherwise.
  bool Take(MemoryBudget& budget, std::size_t bytes) {
    Reset();
    if (!budget.TryReserve(bytes)) return false;
    budget_ = &budget;
    bytes_ = bytes;
    return true;
  }
  void Reset() {
    if (budget_ != nullptr) budget_->Release(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
  }

 private:
  MemoryBudget* budget_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace corvant
