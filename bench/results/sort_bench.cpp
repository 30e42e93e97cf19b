// Writes synthetic result rows, sorts them and reads them back in order through the row
// index, timing each phase and reporting the process's peak memory.
//
//   bench_results [rows] [memory MB] [key: name|amount|id|none] [temp dir] [extra row bytes]
#include <stdlib.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "results/result_row.h"
#include "results/result_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock is not moved by changes to the system time, so the difference is always elapsed
// time.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The figure is the process's high-water mark and never falls, so one reading after the last phase
// covers writing, sorting and fetching together. Linux reports it in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace corvant;
  // Text that is not a number parses as 0, which leaves the row loop with nothing to write.
  const std::uint32_t rows = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000;
  const std::size_t memoryMb = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  const std::string key = argc > 3 ? argv[3] : "name";
  // An empty fourth argument also selects the system's temporary directory, so the extra row bytes
  // can be given without naming one.
  const std::filesystem::path tempRoot =
      argc > 4 && argv[4][0] != '\0' ? std::filesystem::path(argv[4]) : std::filesystem::temp_directory_path();
  // The cast keeps the low 16 bits: 70000 becomes 4464.
  const auto extra = static_cast<std::uint16_t>(argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 0);

  // mkdtemp overwrites the X's in place, so the string must be writable, and the path is built
  // from it only afterwards.
  std::string dir = (tempRoot / "corv-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path base(dir);
  std::array<platform::TempFile, 4> temp;
  const char* names[] = {"DNM1.TMP", "DNM1.000", "DNM1.001", "DNM1.002"};
  for (std::size_t k = 0; k < temp.size(); ++k) temp[k] = *platform::TempFile::Create((base / names[k]).string());
  // These are pointers into temp, so temp has to outlive the store that uses them.
  const ResultFiles paths{&temp[0], &temp[1], &temp[2], &temp[3]};

  // INTEGER id, VARCHAR(32) name, DOUBLE amount, DATE posted: 46 data bytes and 4 indicators;
  // then a VARCHAR of `extra` bytes standing for the other columns of a wide row.
  const std::uint16_t lengths[] = {4, 32, 8, 2, extra};
  const ResultRowLayout layout(lengths);
  const SortKey keyName{12, 32, layout.ValueOffset(1), layout.IndicatorOffset(1), false};
  const SortKey keyAmount{8, 8, layout.ValueOffset(2), layout.IndicatorOffset(2), true};
  const SortKey keyId{4, 4, layout.ValueOffset(0), layout.IndicatorOffset(0), true};
  // "none", like any unknown word, leaves the list empty, and the sort request then carries no
  // keys.
  std::vector<SortKey> keys;
  if (key == "name") keys = {keyName, keyAmount};
  if (key == "amount") keys = {keyAmount};
  if (key == "id") keys = {keyId};

  {
    ResultStore store(paths, memoryMb << 20);
    auto start = Clock::now();
    ResultFile& out = store.Output();
    out.StartRows(layout.RowLength());
    std::vector<std::byte> row(layout.RowLength());
    // An xorshift generator with a fixed seed gives every run the same rows. The seed must not be
    // 0, since shifts and xors would keep it 0 for ever.
    std::uint64_t seed = 88172645463325252ull;
    char name[32];
    for (std::uint32_t i = 0; i < rows; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      const auto id = static_cast<std::int32_t>(i);
      std::snprintf(name, sizeof name, "Customer %06u", static_cast<unsigned>(seed % 50000));
      // Name and amount come from the same number, and 50000 divides 1000000, so a name has at
      // most 20 different amounts. A remainder of 123456 gives 1234.56 and "Customer 023456".
      const double amount = static_cast<double>(seed % 1000000) / 100.0;
      const auto posted = static_cast<std::uint16_t>(18000 + seed % 3000);
      StoreValue(row.data(), layout, 0, std::as_bytes(std::span(&id, 1)));
      // The length includes the terminating zero byte.
      StoreValue(row.data(), layout, 1, std::as_bytes(std::span(name, std::strlen(name) + 1)));
      StoreValue(row.data(), layout, 2, std::as_bytes(std::span(&amount, 1)));
      StoreValue(row.data(), layout, 3, std::as_bytes(std::span(&posted, 1)));
      if (extra > 0) StoreValue(row.data(), layout, 4, std::as_bytes(std::span(name, std::strlen(name) + 1)));
      out.WriteResultRow(row.data());
    }
    // Done before the clock is read, so its cost counts as writing.
    out.TruncateResultFile();
    const double writeTime = Seconds(start);

    start = Clock::now();
    SortRequest request;
    request.keys = keys;
    if (store.SortResultSet(request) != SortStatus::Done) return 1;
    const double sortTime = Seconds(start);

    start = Clock::now();
    // Addition ignores order, so the same rows give the same checksum under any key; it shows
    // which rows came back, not that they are sorted.
    std::uint64_t check = 0;
    for (std::uint32_t p = 0; p < store.Index().Count(); ++p) {
      const std::byte* r = store.ResultRowAt(p);
      if (r == nullptr) return 1;
      check += LoadU32(r);
    }
    const double fetchTime = Seconds(start);

    std::printf("rows %u, row length %u, memory bound %zu MB, key %s\n", rows, layout.RowLength(), memoryMb, key.c_str());
    std::printf("  write %.3f s (spilled: %s, %u rows in memory)\n", writeTime, out.Spilled() ? "yes" : "no",
                out.RowsInMemory());
    std::printf("  sort  %.3f s (index on file: %s)\n", sortTime, store.Index().OnFile() ? "yes" : "no");
    std::printf("  fetch %.3f s (checksum %llu)\n", fetchTime, static_cast<unsigned long long>(check));
    std::printf("  peak memory %.1f MB\n", PeakKilobytes() / 1024.0);
  }
  // The inner block has ended, so the store is already destroyed when its directory is deleted.
  std::filesystem::remove_all(base);
  return 0;
}
