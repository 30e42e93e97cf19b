/*
 * Keeps one terminal line current by redrawing it in place. During execution the driver reaches
 * Executing through Callback; afterwards Writing is called with the rows written. Both go through
 * Draw, which limits the rate, and Finish wipes the line.
 */
#include "export/progress_bar.h"

#include <cstdio>

namespace corvant {
namespace {
constexpr std::uint32_t kFinished = 0xFFFFFFFFu;  // a sort's steps once it is done
// Must equal the number of # characters in Draw's format argument, which is cut to the filled
// part.
constexpr int kWidth = 30;
}  // namespace

void SQL_API ProgressBar::Callback(void* block, SQLULEN value) {
  reinterpret_cast<ProgressBar*>(value)->Executing(static_cast<const std::uint32_t*>(block));
}

void ProgressBar::Executing(const std::uint32_t* block) {
  if (!enabled_) return;
  const std::uint32_t records = block[0], read = block[1];
  const std::uint32_t groupRows = block[2], groupSteps = block[3], orderRows = block[4], orderSteps = block[5];
  // A finished sort is passed over, so the line falls back to grouping or reading.
  if (orderRows != 0 && orderSteps != kFinished) {
    Draw("sorting", orderSteps, 0);
  } else if (groupRows != 0 && groupSteps != kFinished) {
    Draw("grouping", groupSteps, 0);
  } else {
    Draw("reading", read, records);
  }
}

void ProgressBar::Writing(std::uint64_t written, std::uint64_t total) {
  // The last row is drawn even within the 100 ms pause.
  if (enabled_) Draw("writing", written, total, written == total);
}

void ProgressBar::Draw(const std::string& what, std::uint64_t done, std::uint64_t total, bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  drawn_ = true;
  if (total == 0) {  // a sort's steps have no known end
    std::fprintf(stderr, "\r%-8s %llu steps\033[K", what.c_str(), static_cast<unsigned long long>(done));
  } else {
    // Clamped so the bar cannot overrun. For 50 of 200, filled is 50 * 30 / 200 = 7 and the
    // percentage 25.
    const std::uint64_t shown = done > total ? total : done;
    const int filled = static_cast<int>(shown * kWidth / total);
    std::fprintf(stderr, "\r%-8s [%.*s%*s] %3d%% %llu/%llu\033[K", what.c_str(), filled,
                 "##############################", kWidth - filled, "", static_cast<int>(shown * 100 / total),
                 static_cast<unsigned long long>(shown), static_cast<unsigned long long>(total));
  }
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace corvant
