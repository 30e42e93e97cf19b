// The SIGBUS guard of the driver's file mappings (see mapping_guard.h).
//
// Everything the handler touches is static, lock-free and allocation-free: the table of
// guarded ranges, the page size and the disposition it passes other faults on to. Installing
// takes a lock, which the handler never does.
#include "platform/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace corvant::platform {
namespace {

struct GuardedRange {
  std::atomic<bool> claimed{false};
  std::atomic<std::uintptr_t> begin{0};  // 0 while the slot guards nothing
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cutShort{false};
};

// Mapped files of every connection of the process at once; beyond that files are read
// without a mapping.
constexpr std::size_t kRanges = 4096;
GuardedRange g_ranges[kRanges];
std::atomic<std::size_t> g_rangesInUse{0};  // no slot at or above this was ever claimed
std::atomic<std::size_t> g_claimed{0};      // slots claimed now
std::atomic<std::uintptr_t> g_pageSize{4096};

// The disposition in place before ours, which every SIGBUS that is not ours goes on to;
// written once, before the handler is installed.
struct sigaction g_previous;
std::once_flag g_installed;
bool g_installFailed = false;

void TakeDefaultAction(int signal, const siginfo_t* info) {
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // A fault happens again when the handler returns; a signal that was sent must be raised.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void PassOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = g_previous;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) {
      previous.sa_sigaction(signal, info, context);
      return;
    }
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  TakeDefaultAction(signal, info);
}

// Puts a read-only page of zeros where the faulting page of a guarded range was.
bool ReplaceWithZeros(std::uintptr_t at) {
  const std::size_t inUse = g_rangesInUse.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < inUse; ++i) {
    GuardedRange& range = g_ranges[i];
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= range.end.load(std::memory_order_acquire)) continue;
    const std::uintptr_t page = at & ~(g_pageSize.load(std::memory_order_relaxed) - 1);
    const long mapped = syscall(SYS_mmap, page, g_pageSize.load(std::memory_order_relaxed), PROT_READ,
                                MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0);
    if (mapped == -1) return false;
    range.cutShort.store(true, std::memory_order_release);
    return true;
  }
  return false;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only a fault (not a signal someone sent) names an address.
  const bool ours = info != nullptr && info->si_code > 0 &&
                    ReplaceWithZeros(reinterpret_cast<std::uintptr_t>(info->si_addr));
  if (!ours) PassOn(signal, info, context);
  errno = savedErrno;
}

// Puts the handler in front of the one in place, once for the process. A handler the host
// sets up later stays in charge: it may pass its faults on to ours, and putting ours in front
// of it again could make the two call each other for ever.
bool Install() {
  std::call_once(g_installed, [] {
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0) g_pageSize.store(static_cast<std::uintptr_t>(page), std::memory_order_relaxed);
    struct sigaction ours{};
    ours.sa_sigaction = OnBusError;
    sigemptyset(&ours.sa_mask);
    // SA_NODEFER: a fault while the previous handler runs must reach it, not kill the process.
    ours.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK | SA_RESTART;
    g_installFailed = sigaction(SIGBUS, nullptr, &g_previous) != 0 || sigaction(SIGBUS, &ours, nullptr) != 0;
  });
  return !g_installFailed;
}

}  // namespace

int GuardMapping(const void* begin, std::size_t length) noexcept {
  if (begin == nullptr || length == 0 || !Install()) return -1;
  for (std::size_t i = 0; i < kRanges; ++i) {
    bool expected = false;
    if (!g_ranges[i].claimed.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
    g_claimed.fetch_add(1, std::memory_order_relaxed);
    GuardedRange& range = g_ranges[i];
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    range.cutShort.store(false, std::memory_order_relaxed);
    range.end.store(at + length, std::memory_order_relaxed);
    range.begin.store(at, std::memory_order_release);
    std::size_t inUse = g_rangesInUse.load(std::memory_order_relaxed);
    while (inUse <= i && !g_rangesInUse.compare_exchange_weak(inUse, i + 1, std::memory_order_release)) {
    }
    return static_cast<int>(i);
  }
  return -1;
}

void UnguardMapping(int slot) noexcept {
  if (slot < 0 || static_cast<std::size_t>(slot) >= kRanges) return;
  GuardedRange& range = g_ranges[slot];
  range.begin.store(0, std::memory_order_release);
  range.end.store(0, std::memory_order_relaxed);
  range.cutShort.store(false, std::memory_order_relaxed);
  range.claimed.store(false, std::memory_order_release);
  g_claimed.fetch_sub(1, std::memory_order_relaxed);
}

bool GuardHasRoomToKeep() noexcept { return g_claimed.load(std::memory_order_relaxed) < kRanges / 2; }

const std::atomic<bool>* MappingCutShortFlag(int slot) noexcept {
  if (slot < 0 || static_cast<std::size_t>(slot) >= kRanges) return nullptr;
  return &g_ranges[slot].cutShort;
}

}  // namespace corvant::platform
