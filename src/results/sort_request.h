// What a sort of a result needs from its caller: the keys, whether bookmarks follow the new
// order, the progress counters it advances, the cancel test and the trace writers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "results/sort_compare.h"

namespace corvant {

enum class SortStatus { Done, Cancelled };

// The two progress counters of the pass being sorted: rows to sort and steps done. The steps
// counter becomes 0xFFFFFFFF when the sort has finished.
struct SortProgress {
  std::atomic<std::uint32_t>* rowsToSort = nullptr;
  std::atomic<std::uint32_t>* stepsDone = nullptr;
  // Runs after every step and at the end: the client's progress callback and the message
  // pump. It may request cancellation, which cancelRequested then reports.
  std::function<void()> afterStep;
};

// Trace writers by category; an empty one means its category is off.
struct SortTrace {
  std::function<void(std::string_view)> sort;
  std::function<void(std::string_view)> execute;
  std::function<void(std::string_view)> cancel;  // to the debugger output
};

struct SortRequest {
  std::span<const SortKey> keys;  // empty: the rows keep their order
  // The rows the progress counter and the trace report as sorted, when the pass that sorts
  // has found its result without sorting every row (the groups of a grouping, the best rows
  // of a TOP): the rows it stands for. The input's rows when not given.
  std::optional<std::uint32_t> rowsShown;
  bool bookmarks = false;         // bookmarks follow positions after the sort
  SortProgress progress;
  std::function<bool()> cancelRequested;  // polled at every step
  SortTrace trace;
};

}  // namespace corvant
