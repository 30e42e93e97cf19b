// The Windows sharing rules between separate openers: two connections of one process (two
// DataFiles) and two processes.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "file_fixture.h"
#include "files/data_file.h"

namespace corvant {
namespace {

using A = FileAccess;
using S = FileSharing;

// The tests set DataFile objects against each other on one small record file and check which opens
// succeed. One test pairs openers within a single process; the rest fork, so that the rivals are
// real processes. Two of them use a helper whose child opens the file, reports over one pipe and
// waits on another before closing. The last runs several children at once and gathers their counts
// in shared memory.
class ShareLockTest : public test::FileFixture {};

TEST_F(ShareLockTest, SeparateOpenersFollowTheWindowsShareRules) {
  struct Case {
    A first_access;
    S first_sharing;
    A second_access;
    S second_sharing;
    bool both;
  };
  // Both opens succeed only when neither side's sharing denies the other's access. Two Write
  // openers with DenyRead therefore coexist, since neither of them reads.
  const Case cases[] = {
      {A::Read, S::DenyWrite, A::Read, S::DenyWrite, true},
      {A::Read, S::DenyWrite, A::Read, S::DenyNone, true},
      {A::Read, S::DenyNone, A::Read, S::DenyWrite, true},
      {A::ReadWrite, S::DenyNone, A::Read, S::DenyWrite, false},  // the writer is there already
      {A::Read, S::DenyWrite, A::ReadWrite, S::DenyNone, false},
      {A::Read, S::Exclusive, A::Read, S::DenyNone, false},
      {A::Read, S::DenyNone, A::Read, S::Exclusive, false},
      {A::Read, S::DenyRead, A::Read, S::DenyNone, false},
      {A::Read, S::DenyRead, A::Read, S::DenyWrite, false},  // seen by the probe of two bytes
      {A::Read, S::DenyWrite, A::Read, S::Exclusive, false},
      {A::Write, S::DenyRead, A::Write, S::DenyRead, true},
      {A::Read, S::Compatibility, A::ReadWrite, S::Compatibility, true},
  };
  const std::string path = WriteRecords("SHARED.DTA", 8, 2);
  for (const Case& c : cases) {
    DataFile first;
    DataFile second;
    Setup(first, path, 8);
    Setup(second, path, 8);
    ASSERT_TRUE(Open(first, c.first_access, c.first_sharing));
    EXPECT_EQ(Open(second, c.second_access, c.second_sharing), c.both)
        << static_cast<int>(c.first_access) << "/" << static_cast<int>(c.first_sharing) << " then "
        << static_cast<int>(c.second_access) << "/" << static_cast<int>(c.second_sharing);
    Close(first);
    Close(second);
    // Once both are closed nothing is left behind.
    EXPECT_TRUE(Open(second, A::Read, S::Exclusive));
    Close(second);
  }
}

// A child process that holds the file exclusively until told to let go.
class ExclusiveHolder {
 public:
  explicit ExclusiveHolder(const std::string& path) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    // Both pipes exist before the fork so that the child inherits them: ready carries bytes to the
    // parent, release carries them to the child.
    pid_ = fork();
    if (pid_ == 0) {
      DataFile held;
      InitialiseFile(held);
      SetFilePath(held, path);
      SetRecordLength(held, 8);
      const char ok = Open(held, A::Read, S::Exclusive) ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      char go;
      (void)!read(release[0], &go, 1);
      // Closing comes before the second byte, so whoever reads that byte knows the file has been
      // let go.
      Close(held);
      (void)!write(ready[1], &ok, 1);
      // Ends the child without running the exit handlers and destructors it copied from the test
      // program.
      _exit(0);
    }
    // With the parent's copy of the write end closed, the read below returns 0 if the child dies
    // early, instead of blocking.
    close(ready[1]);
    close(release[0]);
    ready_ = ready[0];
    release_ = release[1];
    char ok = 'n';
    held_ = read(ready_, &ok, 1) == 1 && ok == 'y';
  }
  ~ExclusiveHolder() {
    // The child must be released before waitpid, as it sits in a read until then and the wait
    // would not end.
    Release();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    close(ready_);
  }
  bool held() const { return held_; }
  // Tells the child to let go of the file.
  void Release() {
    // Makes a second call do nothing, which happens when a test releases the child and the
    // destructor then does so again.
    if (release_ < 0) return;
    (void)!write(release_, "x", 1);
    close(release_);
    release_ = -1;
  }
  // Takes the child's second byte, the constructor having taken the first. Call it after Release,
  // or it blocks.
  void WaitReleased() {
    char done;
    (void)!read(ready_, &done, 1);
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST_F(ShareLockTest, AnotherProcessHoldingTheFileIsWaitedForWithinTheBound) {
  const std::string path = WriteRecords("HELD.DTA", 8, 3);
  ExclusiveHolder holder(path);
  ASSERT_TRUE(holder.held());

  DataFile file;
  Setup(file, path, 8, 200);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Open(file, A::Read, S::DenyNone));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  std::array<std::byte, 8> buffer{};
  // After the refused open, a read and a count yield 0, and no open is left counted.
  EXPECT_EQ(ReadRec(file, 1, buffer), 0u);
  EXPECT_EQ(RecordCount(file), 0u);
  EXPECT_EQ(file.open_count(), 0);

  // Let go while a longer wait is running: the open then succeeds.
  Setup(file, path, 8, 10000);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    holder.Release();
  });
  EXPECT_TRUE(Open(file, A::Read, S::DenyWrite));
  // Reached even if the open fails, because that check is an EXPECT; destroying a thread not yet
  // joined would end the program.
  release.join();
  EXPECT_EQ(ReadRec(file, 2, buffer), 8u);
  Close(file);
}

TEST_F(ShareLockTest, AProcessThatEndsLeavesNoLocksBehind) {
  const std::string path = WriteRecords("GONE.DTA", 8, 1);
  {
    ExclusiveHolder holder(path);
    ASSERT_TRUE(holder.held());
    holder.Release();
    holder.WaitReleased();
  }
  DataFile file;
  Setup(file, path, 8);
  EXPECT_TRUE(Open(file, A::Read, S::Exclusive));
  Close(file);
}

TEST_F(ShareLockTest, RacingExclusiveOpenersAreNeverBothLetIn) {
  const std::string path = WriteRecords("RACE.DTA", 8, 1);
  struct Shared {
    std::atomic<int> inside;
    std::atomic<int> most;
    std::atomic<int> entries;
  };
  // MAP_SHARED lets the parent and all children update the same counters; private pages would
  // leave the parent's at zero.
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  Shared* shared = new (memory) Shared{};
  constexpr int kProcesses = 6;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      DataFile file;
      Setup(file, path, 8);
      // Every opener reads and both modes deny reading, so any two conflict. A refused open uses
      // up its attempt.
      for (int attempt = 0; attempt < 300; ++attempt) {
        // Half the openers want the file to themselves, half only deny others' reading.
        if (!Open(file, A::Read, p % 2 ? S::Exclusive : S::DenyRead)) continue;
        // Counts this process too, so 1 means alone and 2 means two were let in. The loop below
        // raises the maximum: if another process stores 3 first, the exchange fails, reloads 3 and
        // ends.
        const int now = ++shared->inside;
        int most = shared->most.load();
        while (now > most && !shared->most.compare_exchange_weak(most, now)) {
        }
        ++shared->entries;
        // Leaves the count before closing; otherwise the next opener could enter in between and be
        // counted as a second holder.
        --shared->inside;
        Close(file);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  EXPECT_EQ(shared->most.load(), 1);
  EXPECT_GT(shared->entries.load(), 0);
  munmap(memory, sizeof(Shared));
}

}  // namespace
}  // namespace corvant
