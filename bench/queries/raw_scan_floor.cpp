// The floor of the query benchmark: the time to add up one double field over every record
// of a table's data file with nothing in between, once over a memory mapping and once with a
// read call per record (as a naive file layer would do). The field's offset, the record
// length and the file name come from the catalog and the file registry.
//
//   bench_queries_floor [--runs K] COMPANY_DIR TABLE COLUMN
//
// Output, one line per method, tab-separated: METHOD RECORDS MEDIAN_MS BEST_MS SUM
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/file_registry.h"

namespace corvant::bench {
namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename Pass>
void Measure(const char* method, int runs, std::size_t records, Pass pass) {
  std::vector<double> ms;
  double sum = pass();  // warm-up: the file comes into the page cache
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sum = pass();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%s\t%zu\t%.3f\t%.3f\t%.2f\n", method, records, Median(ms), *std::min_element(ms.begin(), ms.end()), sum);
}

int Main(int argc, char** argv) {
  int runs = 5, at = 1;
  if (argc > 2 && !std::strcmp(argv[1], "--runs")) {
    runs = std::max(1, std::atoi(argv[2]));
    at = 3;
  }
  if (argc - at != 3) {
    std::fprintf(stderr, "usage: bench_queries_floor [--runs K] COMPANY_DIR TABLE COLUMN\n");
    return 2;
  }
  const CatalogTable* table = FindCatalogTable(argv[at + 1]);
  const CatalogColumn* column = table ? FindColumn(*table, argv[at + 2]) : nullptr;
  const FileRegistryEntry* file = table ? FindRegistryEntry(table->dataFile) : nullptr;
  if (!column || column->IsComputed() || column->sqlType != kSqlDouble || !file || !file->HasFile()) {
    std::fprintf(stderr, "bench_queries_floor: %s.%s is not a stored DOUBLE column of a data file\n", argv[at + 1],
                 argv[at + 2]);
    return 2;
  }
  const std::string path = std::string(argv[at]) + "/" + std::string(file->name);
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  const std::size_t length = file->recordLength, offset = column->offset;
  const std::size_t records = static_cast<std::size_t>(st.st_size) / length;
  if (records == 0) {
    std::fprintf(stderr, "bench_queries_floor: %s holds no records\n", path.c_str());
    return 1;
  }
  void* map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    std::perror("mmap");
    return 1;
  }
  const auto* bytes = static_cast<const unsigned char*>(map);

  Measure("mmap", runs, records, [&] {
    double sum = 0;
    for (std::size_t n = 0; n < records; ++n) {
      double v;
      std::memcpy(&v, bytes + n * length + offset, sizeof v);
      sum += v;
    }
    return sum;
  });
  std::vector<unsigned char> record(length);
  Measure("pread", runs, records, [&] {
    double sum = 0;
    for (std::size_t n = 0; n < records; ++n) {
      if (pread(fd, record.data(), length, static_cast<off_t>(n * length)) != static_cast<ssize_t>(length)) break;
      double v;
      std::memcpy(&v, record.data() + offset, sizeof v);
      sum += v;
    }
    return sum;
  });
  munmap(map, static_cast<std::size_t>(st.st_size));
  close(fd);
  return 0;
}

}  // namespace
}  // namespace corvant::bench

int main(int argc, char** argv) { return corvant::bench::Main(argc, argv); }
