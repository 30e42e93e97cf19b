/*
 * Stops a running statement through two shared atomics, the cancel status and the executing flag.
 * A cancel or a timeout only marks the status; the executing thread finds the mark in
 * ThrowIfCancelled and unwinds by an exception. The end of its ExecutingScope then sets the flag
 * to idle, which is what a waiting RequestCancel polls for.
 */
#include "exec/cancel.h"

#include <chrono>
#include <thread>

#include "diag/debug_settings.h"
#include "diag/error.h"
#include "platform/debug_output.h"

namespace corvant {

void ExecutionSignals::Progress() {
  if (!callback) return;
  state_.executing.store(kInCallback, std::memory_order_release);
  callback();
  state_.executing.store(kExecuting, std::memory_order_release);
  // One counter with any other value is enough to go on; only a block filled throughout asks for a
  // cancel.
  for (const auto& value : counters_) {
    if (value.load(std::memory_order_relaxed) != 0xFFFFFFFFu) return;
  }
  std::uint16_t expected = kCancelNone;
  state_.status.compare_exchange_strong(expected, kCancelPending);
}

void ExecutionSignals::ThrowIfCancelled(const char* where) const {
  if (!CancelPending()) return;
  if (Trace().On(TraceCategory::Cancel) && where != nullptr) platform::WriteDebuggerOutput(where);
  if (state_.status.load(std::memory_order_acquire) == kTimeoutPending) Fail(DiagCode::TimeoutExpired);
  Fail(DiagCode::SQLCancelWasCalledForThisStatement);
}

QueryTimer::QueryTimer(CancelState& state, std::uint64_t seconds) : state_(state) {
  if (seconds == 0) return;
  thread_ = std::thread([this, seconds] {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and an execution that finished before this wait
    // began. A false result means that the time ran out.
    if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) return;
    std::uint16_t expected = kCancelNone;
    state_.status.compare_exchange_strong(expected, kTimeoutPending);
  });
}

QueryTimer::~QueryTimer() {
  if (!thread_.joinable()) return;
  {
    // The flag changes under the mutex, so the notification cannot fall between the timer's test
    // and its sleep.
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

ExecutingScope::ExecutingScope(CancelState& state) : state_(state) {
  // A cancel left from an earlier execution is forgotten before this one can be cancelled.
  state_.status.store(kCancelNone);
  state_.executing.store(kExecuting, std::memory_order_release);
}

ExecutingScope::~ExecutingScope() {
  std::uint16_t expected = kCancelPending;
  // A failed exchange loads the actual status into `expected`, so a timeout is acknowledged too,
  // while kCancelNone stays.
  if (!state_.status.compare_exchange_strong(expected, kCancelAcknowledged) && expected == kTimeoutPending) {
    state_.status.store(kCancelAcknowledged);
  }
  state_.executing.store(kIdle, std::memory_order_release);
}

CancelOutcome RequestCancel(CancelState& state, const std::function<void(const char*)>& trace) {
  if (state.executing.load(std::memory_order_acquire) == kIdle) return CancelOutcome::NotExecuting;
  std::uint16_t expected = kCancelNone;
  if (!state.status.compare_exchange_strong(expected, kCancelPending) && expected == kCancelAcknowledged) {
    state.status.store(kCancelPending);
  }
  if (trace) trace("\r\n setting cancel status to pending....");
  if (state.executing.load(std::memory_order_acquire) == kInCallback) return CancelOutcome::InCallback;
  while (state.executing.load(std::memory_order_acquire) != kIdle) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (trace) trace("\r\n ...found cancel status changed from pending");
  return CancelOutcome::Cancelled;
}

}  // namespace corvant
