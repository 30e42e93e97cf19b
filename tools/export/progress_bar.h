// The progress line corvant-export draws on a terminal: the scan of the first table (records
// read of records there are), the sorts, then the rows written. It is drawn on standard
// error at most ten times a second and only when that is a terminal; Finish() clears it.
#pragma once

#include <sql.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace corvant {

class ProgressBar {
 public:
  explicit ProgressBar(bool enabled) : enabled_(enabled) {}
  ~ProgressBar() { Finish(); }

  // The driver's progress block: six 32-bit counters (records of the first table, records
  // read from it, rows to group, grouping steps, rows to order, ordering steps).
  void Executing(const std::uint32_t* block);
  void Writing(std::uint64_t written, std::uint64_t total);
  void Finish();

  // The callback the driver calls (statement option 3156) with the bar as its value (3157).
  static void SQL_API Callback(void* block, SQLULEN value);

 private:
  void Draw(const std::string& what, std::uint64_t done, std::uint64_t total, bool force = false);

  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace corvant
