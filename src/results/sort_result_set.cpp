#include "results/sort_result_set.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "diag/error.h"
#include "results/sort_key_image.h"

namespace corvant {
namespace {

// Comparisons between two steps while a block is sorted, and output rows between two steps
// while blocks are merged: each step is a few milliseconds of work at most.
constexpr std::uint32_t kCompareStep = 1u << 16;
constexpr std::uint32_t kMergeStepRows = 8192;
// Rows of one block: few enough for the block's images to stay in the processor's cache while
// it is sorted (larger blocks measured slower, even with fewer runs to merge).
constexpr std::uint32_t kMemoryBlockRows = 64 * 1024;
// Rows of one block of an external sort at the least, however small the budget.
constexpr std::size_t kMinRunRows = 1024;
// Bytes of sorted images written to a run at a time.
constexpr std::size_t kRunWriteBytes = std::size_t{256} << 10;
// Largest read buffer of one run while merging.
constexpr std::size_t kMaxRunBuffer = std::size_t{1} << 20;

// Unwinds a block sort when cancellation is requested in the middle of it.
struct SortCancelled {};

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

// A sorted block of key images, in memory or in the scratch file.
struct Run {
  std::uint32_t rows = 0;
  std::uint64_t offset = 0;  // byte offset of its first image in the run storage
};

// Reads one run in sorted order.
class RunCursor {
 public:
  // From memory.
  RunCursor(const Run& run, std::size_t stride, const std::byte* memory)
      : run_(run), stride_(stride), memory_(memory + run.offset) {}
  // From the file, through a buffer of bufferRows images.
  RunCursor(const Run& run, std::size_t stride, ResultFileIo& file, std::size_t bufferRows)
      : run_(run), stride_(stride), file_(&file), buffer_(std::max<std::size_t>(bufferRows, 1) * stride) {}

  bool AtEnd() const { return position_ >= run_.rows; }

  // The current image; nullptr when the run's file cannot be read.
  const std::byte* Current() {
    if (file_ == nullptr) return memory_ + std::size_t{position_} * stride_;
    if (position_ >= bufferFirst_ + bufferRows_ || position_ < bufferFirst_) {
      const std::size_t capacity = buffer_.size() / stride_;
      const std::size_t want = std::min<std::size_t>(capacity, run_.rows - position_);
      const std::size_t got =
          file_->ReadAt(run_.offset + std::uint64_t{position_} * stride_, buffer_.data(), want * stride_);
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
  const std::byte* memory_ = nullptr;
  ResultFileIo* file_ = nullptr;
  std::vector<std::byte> buffer_;
  std::uint32_t position_ = 0;
  std::uint32_t bufferFirst_ = 0;
  std::uint32_t bufferRows_ = 0;
};

// Narrow rows are carried through the sort, and written out in order, as soon as some of them
// are on disk: reading them back by one scattered read each costs more than writing them
// twice more (3M rows of 40 bytes: 1.8 s carried, 2.8 s read by position). Wider rows stay
// where the scan wrote them, so that the disk takes them once and the runs only their keys:
// from about 200 bytes a row the scattered reads cost no more than the writes they save (3M
// rows of 230 bytes: 4.6 s carried, 4.8 s not, 2.1 GB written against 0.7 GB).
constexpr std::uint32_t kLongestCarriedRow = 128;
std::uint32_t CarriedRowLength(const ResultFile& input) {
  return input.Spilled() && input.RowLength() <= kLongestCarriedRow ? input.RowLength() : 0;
}

class Sorter {
 public:
  Sorter(ResultFile& input, RowIndex& index, ResultFile& scratch, MemoryBudget& budget, const SortRequest& request)
      : input_(input), index_(index), scratch_(scratch), budget_(budget), request_(request),
        image_(request.keys, CarriedRowLength(input)), stride_(image_.Stride()), steps_(request) {}

  SortStatus Run() {
    const std::uint32_t n = input_.RowCount();
    const std::uint32_t shown = request_.rowsShown.value_or(n);
    if (request_.trace.sort) {
      request_.trace.sort(Hex16("\r\n{SortResultSet, fIndex.handle = %04x", index_.TraceHandle()));
      request_.trace.sort(Hex16(", hResult = %04x", input_.TraceHandle()));
    }
    steps_.Start(shown);
    if (request_.trace.execute && !request_.keys.empty() && shown >= 2) {
      request_.trace.execute("\r\nPerforming manual sort");
    }
    if (request_.keys.empty() || n < 2) {
      index_.SetIdentity(n);
      steps_.Finish();
      return SortStatus::Done;
    }

    SortStatus status = SortStatus::Cancelled;
    try {
      status = SortWithRuns(n);
    } catch (const SortCancelled&) {
      status = SortStatus::Cancelled;
    }
    if (status == SortStatus::Cancelled) {
      if (request_.trace.cancel) request_.trace.cancel("\r\n**** query cancelled in QuickSort()");
      index_.SetIdentity(n);
      return status;
    }
    steps_.Finish();
    return status;
  }

 private:
  struct Keyed {
    std::uint64_t prefix;
    std::uint32_t position;  // the image's place in its block
  };
  // Working memory per row of a block: its image, its pair and the sort's own buffer of pairs.
  std::size_t BlockBytesPerRow() const { return stride_ + 2 * sizeof(Keyed); }

  // How many leading characters of the first key every row shares, when it is a text: the
  // prefixes then start after them and still tell the rows apart.
  std::size_t CommonTextStart(std::uint32_t n) {
    const SortKey* text = image_.FirstTextKey();
    if (text == nullptr) return 0;
    std::vector<std::byte> reference;
    std::size_t common = text->length;
    for (std::uint32_t r = 0; r < n && common > 0; ++r) {
      const std::byte* row = input_.RowAt(r);
      if (row == nullptr) Fail(DiagCode::CannotOpenResultFile);
      if ((r + 1) % kCompareStep == 0 && !steps_.Step()) throw SortCancelled{};
      if (LoadU32(row + text->indicatorOffset) == kNullIndicator) continue;
      if (reference.empty()) {
        reference.assign(row, row + input_.RowLength());
        common = KeyImageLayout::CommonText(*text, row, row, common);
        continue;
      }
      common = KeyImageLayout::CommonText(*text, row, reference.data(), common);
    }
    return reference.empty() ? 0 : common;
  }

  // Builds the key images of rows first … first + count − 1 into images and sorts their pairs
  // stably; the pairs' prefixes settle most comparisons without touching the images.
  void SortBlock(std::uint32_t first, std::uint32_t count, std::byte* images) {
    keyed_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::byte* row = input_.RowAt(first + i);
      if (row == nullptr) Fail(DiagCode::CannotOpenResultFile);  // a result row that cannot be read back
      std::byte* image = images + std::size_t{i} * stride_;
      image_.Build(row, first + i, image, skip_);
      keyed_[i] = {KeyImageLayout::PrefixOf(image), i};
      if ((i + 1) % kCompareStep == 0 && !steps_.Step()) throw SortCancelled{};
    }
    std::uint32_t compares = 0;
    std::stable_sort(keyed_.begin(), keyed_.end(), [&](const Keyed& a, const Keyed& b) {
      if (++compares == kCompareStep) {
        compares = 0;
        if (!steps_.Step()) throw SortCancelled{};
      }
      const int c = KeyImageLayout::ComparePrefixes(a.prefix, b.prefix);
      if (c != 0) return c < 0;
      return image_.Compare(images + std::size_t{a.position} * stride_, images + std::size_t{b.position} * stride_) < 0;
    });
    if (!steps_.Step()) throw SortCancelled{};
  }

  // Sorts blocks into runs, kept in memory when all of them fit the budget and in the scratch
  // file otherwise, then merges the runs into the index.
  SortStatus SortWithRuns(std::uint32_t n) {
    const std::uint64_t allInMemory =
        std::uint64_t{n} * stride_ + std::uint64_t{std::min<std::uint32_t>(n, kMemoryBlockRows)} * BlockBytesPerRow() +
        std::uint64_t{n} * sizeof(IndexEntry);
    // Rows carried in the images come from disk and go back to disk in their new order.
    bool inMemory = !image_.CarriesRows() && allInMemory <= budget_.available();
    const auto blockRows = inMemory ? kMemoryBlockRows
                                    : static_cast<std::uint32_t>(std::clamp<std::size_t>(
                                          budget_.available() / BlockBytesPerRow(), kMinRunRows, kMemoryBlockRows));
    skip_ = CommonTextStart(n);
    BudgetReservation runMemory;
    std::unique_ptr<std::byte[]> memory;
    ResultFileIo* file = nullptr;
    if (inMemory) {
      runMemory.Take(budget_, std::size_t{n} * stride_);
      try {
        memory = std::make_unique_for_overwrite<std::byte[]>(std::size_t{n} * stride_);
      } catch (const std::bad_alloc&) {
        runMemory.Reset();  // more than the process can get: sort from disk instead
        inMemory = false;
      }
    }
    if (!inMemory) file = &scratch_.LendFile();

    std::vector<corvant::Run> runs;
    {
      const std::uint32_t rows = std::min(blockRows, n);
      BudgetReservation held;
      held.Take(budget_, std::size_t{rows} * BlockBytesPerRow());
      const auto images = std::make_unique_for_overwrite<std::byte[]>(std::size_t{rows} * stride_);
      // A run goes to the file through a small buffer, in sorted order.
      const std::size_t bufferRows = inMemory ? 0 : std::max<std::size_t>(kRunWriteBytes / stride_, 1);
      std::vector<std::byte> buffer(bufferRows * stride_);
      std::uint64_t offset = 0;
      for (std::uint32_t first = 0; first < n; first += blockRows) {
        const std::uint32_t count = std::min(blockRows, n - first);
        SortBlock(first, count, images.get());
        if (inMemory) {
          std::byte* to = memory.get() + offset;
          for (std::uint32_t i = 0; i < count; ++i) {
            std::memcpy(to + std::size_t{i} * stride_, images.get() + std::size_t{keyed_[i].position} * stride_, stride_);
          }
        } else {
          for (std::uint32_t i = 0; i < count; i += static_cast<std::uint32_t>(bufferRows)) {
            const std::uint32_t piece = std::min<std::uint32_t>(static_cast<std::uint32_t>(bufferRows), count - i);
            for (std::uint32_t j = 0; j < piece; ++j) {
              std::memcpy(buffer.data() + std::size_t{j} * stride_,
                          images.get() + std::size_t{keyed_[i + j].position} * stride_, stride_);
            }
            const std::size_t bytes = std::size_t{piece} * stride_;
            if (file->WriteAt(offset + std::uint64_t{i} * stride_, buffer.data(), bytes) != bytes) {
              Fail(DiagCode::DiskFullWritingResultFile);
            }
          }
        }
        runs.push_back({count, offset});
        offset += std::uint64_t{count} * stride_;
      }
      keyed_ = {};
    }
    return Merge(runs, memory.get(), file, n);
  }

  // Merges the runs into the index. Ties go to the earlier run, which holds earlier rows, so
  // equal keys keep their scan order.
  SortStatus Merge(const std::vector<corvant::Run>& runs, const std::byte* memory, ResultFileIo* file,
                   std::uint32_t n) {
    std::vector<RunCursor> cursors;
    cursors.reserve(runs.size());
    BudgetReservation held;
    if (file != nullptr) {
      // Half of what is left for the runs' buffers, the rest for the index.
      const std::size_t share = budget_.available() / 2 / runs.size();
      const std::size_t bufferRows = std::max<std::size_t>(std::min(share, kMaxRunBuffer) / stride_, 1);
      held.Take(budget_, bufferRows * stride_ * runs.size());
      for (const corvant::Run& run : runs) cursors.emplace_back(run, stride_, *file, bufferRows);
    } else {
      for (const corvant::Run& run : runs) cursors.emplace_back(run, stride_, memory);
    }

    // A tournament over the runs' current images: losers_[t] is the run that lost at node t
    // (leaves k … 2k − 1 stand for the runs), losers_[0] the overall winner. A finished run
    // loses to every other.
    const std::size_t k = runs.size();
    // The heads' prefixes sit side by side, so most matches are played without touching the
    // runs' buffers.
    std::vector<const std::byte*> heads(k);
    std::vector<std::uint64_t> prefixes(k);
    auto load = [&](std::size_t r) {
      heads[r] = cursors[r].Current();
      if (heads[r] == nullptr) Fail(DiagCode::CannotOpenResultFile);
      prefixes[r] = KeyImageLayout::PrefixOf(heads[r]);
    };
    for (std::size_t r = 0; r < k; ++r) load(r);
    auto beats = [&](std::size_t a, std::size_t b) {
      if (heads[a] == nullptr) return false;
      if (heads[b] == nullptr) return true;
      int c = KeyImageLayout::ComparePrefixes(prefixes[a], prefixes[b]);
      if (c == 0) c = image_.Compare(heads[a], heads[b]);
      return c < 0 || (c == 0 && a < b);
    };
    std::vector<std::size_t> losers(k);
    {
      std::vector<std::size_t> winners(2 * k);
      for (std::size_t r = 0; r < k; ++r) winners[k + r] = r;
      for (std::size_t t = k - 1; t >= 1; --t) {
        const std::size_t a = winners[2 * t], b = winners[2 * t + 1];
        const bool aWins = beats(a, b);
        winners[t] = aWins ? a : b;
        losers[t] = aWins ? b : a;
      }
      losers[0] = k == 1 ? 0 : winners[1];
    }

    index_.StartEntries(n, image_.CarriesRows() ? input_.RowLength() : 0);
    for (std::uint32_t position = 0; position < n;) {
      std::size_t r = losers[0];
      if (heads[r] == nullptr) break;  // every run is finished
      const std::uint32_t row = KeyImageLayout::RowNumber(heads[r]);
      index_.Append({row, request_.bookmarks ? position : row},
                    image_.CarriesRows() ? image_.CarriedRow(heads[r]) : nullptr);
      ++position;
      cursors[r].Advance();
      if (cursors[r].AtEnd()) {
        heads[r] = nullptr;
      } else {
        load(r);
      }
      // Replay the run's path to the root.
      for (std::size_t t = (r + k) / 2; t >= 1; t /= 2) {
        if (beats(losers[t], r)) std::swap(losers[t], r);
      }
      losers[0] = r;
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
  std::vector<Keyed> keyed_;
  std::size_t skip_ = 0;
};

}  // namespace

SortStatus SortRows(ResultFile& input, RowIndex& index, ResultFile& scratch, MemoryBudget& budget,
                    const SortRequest& request) {
  // Keys outside the rows would read other memory; they are a fault of the caller's plan.
  if (input.RowCount() > 1 && !KeysFitRow(request.keys, input.RowLength())) Fail(DiagCode::GeneralError);
  return Sorter(input, index, scratch, budget, request).Run();
}

}  // namespace corvant
