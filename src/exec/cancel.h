// Cancellation and progress of a running execution. SQLCancel is the one call that may come
// from another thread while a statement executes; it shares with the executing thread only
// the executing flag, the cancel status and the progress block, all read and written
// atomically. The executing thread looks at the cancel status at every record of the scan
// and every step of a sort.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace corvant {

// Cancel status values.
inline constexpr std::uint16_t kCancelNone = 0;
inline constexpr std::uint16_t kCancelPending = 1;
inline constexpr std::uint16_t kCancelAcknowledged = 2;
inline constexpr std::uint16_t kTimeoutPending = 3;  // a cancel asked for by the query timeout

using ProgressCounters = std::array<std::atomic<std::uint32_t>, 6>;

// The progress block positions (from 0).
namespace progress {
inline constexpr std::size_t kFirstTableRecords = 0;
inline constexpr std::size_t kFirstTableRead = 1;
inline constexpr std::size_t kGroupRows = 2;
inline constexpr std::size_t kGroupSteps = 3;
inline constexpr std::size_t kOrderRows = 4;
inline constexpr std::size_t kOrderSteps = 5;
}  // namespace progress

// The executing flag's values.
inline constexpr std::uint16_t kIdle = 0;
inline constexpr std::uint16_t kExecuting = 1;
inline constexpr std::uint16_t kInCallback = 2;  // executing, and inside the client's progress callback

// The shared state of one statement: its cancel status and executing flag. The statement
// handle owns the two values (so that SQLCancel never reads anything that a prepare may
// replace); a CancelState made without them owns its own.
class CancelState {
 public:
  CancelState() : status(ownStatus_), executing(ownExecuting_) {}
  CancelState(std::atomic<std::uint16_t>& statusValue, std::atomic<std::uint16_t>& executingValue)
      : status(statusValue), executing(executingValue) {}
  CancelState(const CancelState&) = delete;
  CancelState& operator=(const CancelState&) = delete;

 private:
  std::atomic<std::uint16_t> ownStatus_{kCancelNone};
  std::atomic<std::uint16_t> ownExecuting_{kIdle};

 public:
  std::atomic<std::uint16_t>& status;
  std::atomic<std::uint16_t>& executing;
};

// What the executing thread uses: the cancel test, the progress block and the client's
// callback (which may ask for cancellation by filling the block with 0xFF).
class ExecutionSignals {
 public:
  ExecutionSignals(CancelState& state, ProgressCounters& counters) : state_(state), counters_(counters) {}

  bool CancelPending() const {
    const std::uint16_t status = state_.status.load(std::memory_order_acquire);
    return status == kCancelPending || status == kTimeoutPending;
  }
  ProgressCounters& Counters() { return counters_; }
  void Set(std::size_t position, std::uint32_t value) { counters_[position].store(value, std::memory_order_relaxed); }
  void Add(std::size_t position) { counters_[position].fetch_add(1, std::memory_order_relaxed); }
  // Adds n to a count that only the executing thread writes, so it needs no locked add.
  void Count(std::size_t position, std::uint32_t n) {
    std::atomic<std::uint32_t>& count = counters_[position];
    count.store(count.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }

  // The client's callback, run by Progress(); none by default.
  std::function<void()> callback;
  // Runs while a callback is set (the message pump).
  std::function<void()> pump;

  bool HasCallback() const { return static_cast<bool>(callback); }
  // Calls the callback; a block left all 0xFF turns into a pending cancel.
  void Progress();
  void Pump() {
    if (callback && pump) pump();
  }
  // Throws the HY008 error when a cancel is pending, HYT00 when the query timeout asked for it;
  // `where` (when given) is traced to the debugger output under the Cancel trace.
  void ThrowIfCancelled(const char* where) const;

 private:
  CancelState& state_;
  ProgressCounters& counters_;
};

// Marks a statement as executing for a scope: on leaving, a pending cancel becomes
// acknowledged and the executing flag is cleared, the flag last of all, so that a waiting
// SQLCancel touches the statement only after this thread has left it.
class ExecutingScope {
 public:
  explicit ExecutingScope(CancelState& state);
  ~ExecutingScope();
  ExecutingScope(const ExecutingScope&) = delete;
  ExecutingScope& operator=(const ExecutingScope&) = delete;

 private:
  CancelState& state_;
};

// The query timeout of one execution: once the execution has run for the given seconds it is
// cancelled the way SQLCancel cancels it, and ends with "Timeout expired". A timer thread
// waits meanwhile, and is woken and joined when the execution ends first; 0 seconds means no
// limit and no thread.
class QueryTimer {
 public:
  QueryTimer(CancelState& state, std::uint64_t seconds);
  ~QueryTimer();
  QueryTimer(const QueryTimer&) = delete;
  QueryTimer& operator=(const QueryTimer&) = delete;

 private:
  CancelState& state_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread thread_;
};

enum class CancelOutcome {
  NotExecuting,  // nothing to cancel: the caller closes the cursor
  Cancelled,     // the execution was cancelled and has left the statement
  InCallback,    // the execution is inside its progress callback (perhaps the caller itself)
};

// SQLCancel's part. When the statement executes: marks the cancel pending and waits, polling
// every 10 ms, until the executing thread has left the statement. While the execution is
// inside its progress callback it only marks the cancel: the caller may be that callback, and
// a thread must not wait for itself; the execution ends with HY008 when the callback returns.
CancelOutcome RequestCancel(CancelState& state, const std::function<void(const char*)>& trace);

}  // namespace corvant
