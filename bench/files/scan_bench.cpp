// Record scans and index searches over a 100,000-record file in the temporary directory.
//   bench_files --benchmark_filter=Scan
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/data_file.h"
#include "files/index_file.h"

namespace corvant {
namespace {

// Times three ways of reading through the file layer: a full scan and keyed index searches on
// files opened once, and single record reads on a file left unopened. Directory builds the test
// files on its first call, and Prepare points a DataFile at one of them. Prepare runs before each
// timing loop, so building the files is not measured.
constexpr std::uint32_t kRecords = 100000;
constexpr std::uint32_t kRecordLength = 388;
constexpr std::uint32_t kEntryLength = 13;

// The initialiser of a function-local static runs once per process, so the benchmarks share the
// same two files: 38.8 MB of records and 1.3 MB of index entries.
const std::string& Directory() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvant-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::ofstream data(pattern + "/DATA.DTA", std::ios::binary);
    std::string record(kRecordLength, 'r');
    for (std::uint32_t n = 1; n <= kRecords; ++n) data.write(record.data(), record.size());
    std::ofstream index(pattern + "/INDEX.DTA", std::ios::binary);
    for (std::uint32_t n = 1; n <= kRecords; ++n) {
      std::array<std::byte, kEntryLength - 4> key{};
      char text[16];
      // Zero padding makes text order equal numeric order, 00000009 before 00000010, so the
      // entries are written in ascending key order.
      std::snprintf(text, sizeof text, "%08u", n);
      EncodeTextKey(text, key);
      const auto entry = EncodeIndexEntry(key, n, kEntryLength);
      index.write(reinterpret_cast<const char*>(entry.data()), entry.size());
    }
    // Both streams are closed as the lambda returns, which flushes their last bytes before a
    // benchmark opens the files.
    return pattern;
  }();
  return dir;
}

void Prepare(DataFile& file, const char* name, std::uint32_t length, IndexKeyType type = IndexKeyType::Text) {
  InitialiseFile(file);
  SetFilePath(file, Directory() + "/" + name);
  SetFileLayout(file, length, type, false);
}

// A statement's scan: the file is held by the group open, every record is read.
void ScanHeldFile(benchmark::State& state) {
  DataFile file;
  Prepare(file, "DATA.DTA", kRecordLength);
  Open(file, FileAccess::Read, FileSharing::DenyWrite);
  std::array<std::byte, kRecordLength> buffer{};
  for (auto _ : state) {
    const std::uint32_t count = RecordCount(file);
    for (std::uint32_t n = 1; n <= count; ++n) benchmark::DoNotOptimize(ReadRec(file, n, buffer));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  Close(file);
}
BENCHMARK(ScanHeldFile)->Unit(benchmark::kMillisecond);

// Single look-ups with nobody holding the file: an open and a close each.
void ReadUnheldRecord(benchmark::State& state) {
  DataFile file;
  Prepare(file, "DATA.DTA", kRecordLength);
  std::array<std::byte, kRecordLength> buffer{};
  std::uint32_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadRec(file, n, buffer));
    n = n % kRecords + 1;
  }
}
BENCHMARK(ReadUnheldRecord);

void FindInHeldIndex(benchmark::State& state) {
  DataFile index;
  Prepare(index, "INDEX.DTA", kEntryLength);
  Open(index, FileAccess::Read, FileSharing::DenyWrite);
  std::array<std::byte, kEntryLength - 4> key{};
  std::uint32_t n = 1;
  for (auto _ : state) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", n);
    EncodeTextKey(text, key);
    benchmark::DoNotOptimize(IndexFind(index, key));
    // Jumps through the keys instead of walking them: 1, 7920, 18481 and so on. The result stays
    // within 1 to 100,000, and the product is at most 791,900,000, which fits 32 bits.
    n = n * 7919 % kRecords + 1;
  }
  Close(index);
}
BENCHMARK(FindInHeldIndex);

}  // namespace
}  // namespace corvant

BENCHMARK_MAIN();
