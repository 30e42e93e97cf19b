#include "exec/sort_result_set.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "driver/error.h"
#include "exec/sort_key_image.h"

namespace corvant {
namespace {

// Rows sorted as one block: small enough that a cancel is seen within a few hundredths of a
// second, large enough that merging stays cheap.
constexpr std::uint32_t kBlockRows = 128 * 1024;
// Merged rows between two steps.
constexpr std::uint32_t kMergeStepRows = 8192;
// Largest read buffer of one run while merging.
constexpr std::size_t kMaxRunBuffer = std::size_t{1} << 20;

constexpr std::uint32_t kFinished = 0xFFFFFFFF;

std::string Hex16(const char* format, std::uint16_t value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// The progress counters, the callback and the cancel test of one sort.
class Steps {
 public:
  explicit Steps(const SortRequest& request) : request_(request) {}

  void Start(std::uint32_t rows) {
    if (request_.progress.rowsToSort != nullptr) request_.progress.rowsToSort->store(rows);
    if (request_.progress.stepsDone != nullptr) request_.progress.stepsDone->store(0);
  }

  // One step done; false when cancellation was requested.
  bool Step() {
    if (std::atomic<std::uint32_t>* steps = request_.progress.stepsDone) {
      const std::uint32_t v = steps->load();
      if (v < kFinished - 1) steps->store(v + 1);  // never reaches the "finished" mark early
    }
    if (request_.progress.afterStep) request_.progress.afterStep();
    return !Cancelled();
  }

  bool Cancelled() const { return request_.cancelRequested && request_.cancelRequested(); }

  void Finish() {
    if (request_.progress.stepsDone != nullptr) request_.progress.stepsDone->store(kFinished);
    if (request_.progress.afterStep) request_.progress.afterStep();
  }

 private:
  const SortRequest& request_;
};

// A sorted block of key images: images in memory in scan order plus the permutation that
// orders them, or images written to the scratch file in sorted order.
struct Run {
  std::uint32_t rows = 0;
  // In memory:
  const std::byte* images = nullptr;
  const std::uint32_t* order = nullptr;
  // On file:
  std::uint64_t fileOffset = 0;
};

// Reads one run in sorted order.
class RunCursor {
 public:
  RunCursor(const Run& run, std::size_t stride, ResultFileIo* file, std::size_t bufferRows)
      : run_(run), stride_(stride), file_(file) {
    if (file_ != nullptr) buffer_.resize(std::max<std::size_t>(bufferRows, 1) * stride_);
  }

  bool AtEnd() const { return position_ >= run_.rows; }

  // The current image; nullptr when the run's file cannot be read.
  const std::byte* Current() {
    if (file_ == nullptr) return run_.images + std::size_t{run_.order[position_]} * stride_;
    if (position_ >= bufferFirst_ + bufferRows_ || position_ < bufferFirst_) {
      const std::size_t capacity = buffer_.size() / stride_;
      const std::size_t want = std::min<std::size_t>(capacity, run_.rows - position_);
      const std::size_t got = file_->ReadAt(run_.fileOffset + std::uint64_t{position_} * stride_, buffer_.data(),
                                            want * stride_);
      bufferFirst_ = position_;
      bufferRows_ = static_cast<std::uint32_t>(got / stride_);
      if (bufferRows_ == 0) return nullptr;
    }
    return buffer_.data() + std::size_t{position_ - bufferFirst_} * stride_;
  }

  void Advance() { ++position_; }

 private:
  const Run& run_;
  std::size_t stride_;
  ResultFileIo* file_;
  std::vector<std::byte> buffer_;
  std::uint32_t position_ = 0;
  std::uint32_t bufferFirst_ = 0;
  std::uint32_t bufferRows_ = 0;
};

class Sorter {
 public:
  Sorter(ResultFile& input, RowIndex& index, ResultFile& scratch, MemoryBudget& budget, const SortRequest& request)
      : input_(input), index_(index), scratch_(scratch), budget_(budget), request_(request),
        image_(request.keys), stride_(image_.Stride()), steps_(request) {}

  SortStatus Run() {
    const std::uint32_t n = input_.RowCount();
    if (request_.trace.sort) {
      request_.trace.sort(Hex16("\r\n{SortResultSet, fIndex.handle = %04x", index_.TraceHandle()));
      request_.trace.sort(Hex16(", hResult = %04x", input_.TraceHandle()));
    }
    steps_.Start(n);
    if (request_.keys.empty() || n < 2) {
      index_.SetIdentity(n);
      steps_.Finish();
      return SortStatus::Done;
    }
    if (request_.trace.execute) request_.trace.execute("\r\nPerforming manual sort");

    const SortStatus status = SortAll(n);
    if (status == SortStatus::Cancelled) {
      if (request_.trace.cancel) request_.trace.cancel("\r\n**** query cancelled in QuickSort()");
      index_.SetIdentity(n);
      return status;
    }
    steps_.Finish();
    return status;
  }

 private:
  SortStatus SortAll(std::uint32_t n) {
    const std::uint64_t imageBytes = std::uint64_t{n} * stride_;
    const std::uint64_t orderBytes = std::uint64_t{n} * 4;
    const std::uint64_t indexBytes = std::uint64_t{n} * sizeof(IndexEntry);
    if (imageBytes + orderBytes + indexBytes <= budget_.available()) return SortInMemory(n);
    return SortWithRuns(n);
  }

  // Fills images with the key images of rows first … first + count − 1 and orders them.
  bool SortBlock(std::uint32_t first, std::uint32_t count, std::byte* images, std::uint32_t* order) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::byte* row = input_.RowAt(first + i);
      if (row == nullptr) Fail(DiagCode::CannotOpenResultFile);  // a result row that cannot be read back
      image_.Build(row, first + i, images + std::size_t{i} * stride_);
    }
    std::iota(order, order + count, 0u);
    std::stable_sort(order, order + count, [&](std::uint32_t a, std::uint32_t b) {
      return image_.Compare(images + std::size_t{a} * stride_, images + std::size_t{b} * stride_) < 0;
    });
    return steps_.Step();
  }

  SortStatus SortInMemory(std::uint32_t n) {
    BudgetReservation held;
    held.Take(budget_, std::size_t{n} * (stride_ + 4));
    const auto images = std::make_unique_for_overwrite<std::byte[]>(std::size_t{n} * stride_);
    const auto order = std::make_unique_for_overwrite<std::uint32_t[]>(n);
    std::vector<corvant::Run> runs;
    for (std::uint32_t first = 0; first < n; first += kBlockRows) {
      const std::uint32_t count = std::min(kBlockRows, n - first);
      std::byte* blockImages = images.get() + std::size_t{first} * stride_;
      if (!SortBlock(first, count, blockImages, order.get() + first)) return SortStatus::Cancelled;
      runs.push_back({count, blockImages, order.get() + first, 0});
    }
    return Merge(runs, nullptr, n);
  }

  SortStatus SortWithRuns(std::uint32_t n) {
    // Blocks as large as the budget allows (the index may have to go to its file then).
    const std::size_t perRow = 2 * stride_ + 4;  // images, their order, the sorted copy
    const std::uint32_t blockRows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(budget_.available() / perRow, 1024, kBlockRows));
    ResultFileIo& file = scratch_.LendFile();
    std::vector<corvant::Run> runs;
    {
      BudgetReservation held;
      held.Take(budget_, std::size_t{blockRows} * perRow);
      const auto images = std::make_unique_for_overwrite<std::byte[]>(std::size_t{blockRows} * stride_);
      const auto order = std::make_unique_for_overwrite<std::uint32_t[]>(blockRows);
      std::vector<std::byte> sorted(std::size_t{blockRows} * stride_);
      std::uint64_t offset = 0;
      for (std::uint32_t first = 0; first < n; first += blockRows) {
        const std::uint32_t count = std::min(blockRows, n - first);
        if (!SortBlock(first, count, images.get(), order.get())) return SortStatus::Cancelled;
        for (std::uint32_t i = 0; i < count; ++i) {
          std::memcpy(sorted.data() + std::size_t{i} * stride_, images.get() + std::size_t{order[i]} * stride_, stride_);
        }
        const std::size_t bytes = std::size_t{count} * stride_;
        if (file.WriteAt(offset, sorted.data(), bytes) != bytes) Fail(DiagCode::DiskFullWritingResultFile);
        runs.push_back({count, nullptr, nullptr, offset});
        offset += bytes;
      }
    }
    return Merge(runs, &file, n);
  }

  // Merges the runs into the index. Ties go to the earlier run, which holds earlier rows, so
  // equal keys keep their scan order.
  SortStatus Merge(const std::vector<corvant::Run>& runs, ResultFileIo* file, std::uint32_t n) {
    std::size_t bufferRows = 1;
    BudgetReservation held;
    if (file != nullptr) {
      const std::size_t share = budget_.available() / 2 / runs.size();
      bufferRows = std::max<std::size_t>(std::min(share, kMaxRunBuffer) / stride_, 1);
      held.Take(budget_, bufferRows * stride_ * runs.size());
    }
    std::vector<RunCursor> cursors;
    cursors.reserve(runs.size());
    for (const corvant::Run& run : runs) cursors.emplace_back(run, stride_, file, bufferRows);

    // Current image of each live run and a binary heap of run numbers over them.
    std::vector<const std::byte*> heads(runs.size());
    std::vector<std::uint32_t> heap;
    auto before = [&](std::uint32_t a, std::uint32_t b) {
      const int c = image_.Compare(heads[a], heads[b]);
      return c < 0 || (c == 0 && a < b);
    };
    auto siftDown = [&](std::size_t at) {
      const std::size_t size = heap.size();
      for (;;) {
        std::size_t best = at;
        const std::size_t left = 2 * at + 1;
        if (left < size && before(heap[left], heap[best])) best = left;
        if (left + 1 < size && before(heap[left + 1], heap[best])) best = left + 1;
        if (best == at) return;
        std::swap(heap[at], heap[best]);
        at = best;
      }
    };
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
      heads[r] = cursors[r].Current();
      if (heads[r] == nullptr) Fail(DiagCode::CannotOpenResultFile);
      heap.push_back(r);
    }
    for (std::size_t i = heap.size() / 2; i-- > 0;) siftDown(i);

    index_.StartEntries(n);
    std::uint32_t position = 0;
    while (!heap.empty()) {
      const std::uint32_t r = heap.front();
      const std::uint32_t row = KeyImageLayout::RowNumber(heads[r]);
      index_.Append({row, request_.bookmarks ? position : row});
      ++position;
      cursors[r].Advance();
      if (cursors[r].AtEnd()) {
        heap.front() = heap.back();
        heap.pop_back();
      } else {
        heads[r] = cursors[r].Current();
        if (heads[r] == nullptr) Fail(DiagCode::CannotOpenResultFile);
      }
      if (!heap.empty()) siftDown(0);
      if (position % kMergeStepRows == 0 && !steps_.Step()) return SortStatus::Cancelled;
    }
    index_.FinishEntries();
    return SortStatus::Done;
  }

  ResultFile& input_;
  RowIndex& index_;
  ResultFile& scratch_;
  MemoryBudget& budget_;
  const SortRequest& request_;
  KeyImageLayout image_;
  std::size_t stride_;
  Steps steps_;
};

}  // namespace

SortStatus SortRows(ResultFile& input, RowIndex& index, ResultFile& scratch, MemoryBudget& budget,
                    const SortRequest& request) {
  return Sorter(input, index, scratch, budget, request).Run();
}

}  // namespace corvant
