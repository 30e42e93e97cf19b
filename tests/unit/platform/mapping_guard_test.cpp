// The SIGBUS guard of the file mappings: a fault in a guarded range reads zeros, and every
// other SIGBUS still reaches the handler the program had before.
#include "platform/mapping_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace corvant::platform {
namespace {

sigjmp_buf g_escape;
volatile sig_atomic_t g_hostHandlerRan = 0;

void HostHandler(int) {
  g_hostHandlerRan = 1;
  siglongjmp(g_escape, 1);
}

// A file of two pages, mapped shared and read-only.
class MappedPages {
 public:
  explicit MappedPages(const std::string& path) : path_(path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::string bytes(2 * page_, 'x');
    EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    map_ = static_cast<const char*>(mmap(nullptr, 2 * page_, PROT_READ, MAP_SHARED, fd_, 0));
  }
  ~MappedPages() {
    munmap(const_cast<char*>(map_), 2 * page_);
    close(fd_);
    unlink(path_.c_str());
  }
  // Cuts the file to nothing and reads a byte of its second page.
  char CutAndRead() {
    EXPECT_EQ(ftruncate(fd_, 0), 0);
    return *static_cast<const volatile char*>(map_ + page_ + 7);
  }
  const char* map() const { return map_; }
  std::size_t bytes() const { return 2 * page_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::size_t page_ = 4096;
  const char* map_ = nullptr;
};

std::string PathFor(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))).string();
}

TEST(MappingGuard, AGuardedRangeCutShortReadsZeros) {
  MappedPages pages(PathFor("corvant-guard-"));
  const int slot = GuardMapping(pages.map(), pages.bytes());
  ASSERT_GE(slot, 0);
  const std::atomic<bool>* cutShort = MappingCutShortFlag(slot);
  ASSERT_NE(cutShort, nullptr);
  EXPECT_FALSE(cutShort->load());
  EXPECT_EQ(pages.CutAndRead(), '\0');
  EXPECT_TRUE(cutShort->load());
  UnguardMapping(slot);
}

TEST(MappingGuard, OtherFaultsStillReachTheProgramsOwnHandler) {
  struct sigaction host{};
  host.sa_handler = HostHandler;
  sigemptyset(&host.sa_mask);
  host.sa_flags = SA_NODEFER;
  struct sigaction before{};
  ASSERT_EQ(sigaction(SIGBUS, &host, &before), 0);
  // The guard goes in front of the program's handler when it first guards a range: in a
  // process of its own (the threadsafe style runs the test afresh), whatever ran before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MappedPages guarded(PathFor("corvant-guarded-"));
        const int slot = GuardMapping(guarded.map(), guarded.bytes());
        MappedPages unguarded(PathFor("corvant-unguarded-"));
        if (sigsetjmp(g_escape, 1) == 0) (void)unguarded.CutAndRead();
        const bool passedOn = g_hostHandlerRan == 1;
        g_hostHandlerRan = 0;
        const bool zeros = guarded.CutAndRead() == '\0' && g_hostHandlerRan == 0;
        UnguardMapping(slot);
        std::_Exit(slot >= 0 && passedOn && zeros ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  sigaction(SIGBUS, &before, nullptr);
}

}  // namespace
}  // namespace corvant::platform
